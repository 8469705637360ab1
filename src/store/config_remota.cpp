#include "store/config_remota.h"

#include "common/secrets.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"

namespace cavoro {

namespace {

const char* const kChaves[] = {"remoto_senha", "app_servidor", "app_banco", "app_usuario", "app_endereco",
                               "loja_servidor"};

QString* campo(ConfigRemota& c, int i) {
    QString* cs[] = {&c.senha, &c.appServidor, &c.appBanco, &c.appUsuario, &c.appEndereco, &c.lojaServidor};
    return cs[i];
}

}  // namespace

ConfigRemota leConfigRemota() {
    ConfigRemota c;
    Db db = Db::open(arq::cavoro1());
    for (int i = 0; i < 6; ++i) {
        const QVariant v = db.scalar(QStringLiteral("SELECT valor FROM enderecos WHERE chave = ?"),
                                     {QString::fromLatin1(kChaves[i])});
        *campo(c, i) = lesegredo(v.toString());
    }
    return c;
}

void gravaConfigRemota(const ConfigRemota& novo) {
    ConfigRemota c = novo;
    Db db = Db::open(arq::cavoro1());
    Transaction t(db);
    for (int i = 0; i < 6; ++i) {
        const QString chave = QString::fromLatin1(kChaves[i]);
        const QString valor = campo(c, i)->isEmpty() ? QString() : guardasegredo(*campo(c, i));
        db.exec(QStringLiteral("DELETE FROM enderecos WHERE chave = ?"), {chave});
        db.insert(QStringLiteral("enderecos"), {{QStringLiteral("chave"), chave}, {QStringLiteral("valor"), valor}});
    }
    t.commit();
}

std::optional<remoto::Destino> destinoLoja(QString* motivo) {
    const Registro e = leEmpresa();
    const ConfigRemota c = leConfigRemota();
    const QString host = e[QStringLiteral("x26")];
    const QString banco = e[QStringLiteral("x27")];
    if (banco.isEmpty()) {
        if (motivo) *motivo = kSemLoja;
        return std::nullopt;
    }
    if (c.senha.isEmpty()) {
        if (motivo) *motivo = kSemSenhaRemota;
        return std::nullopt;
    }
    const QString servidor = c.lojaServidor.trimmed().isEmpty() ? remoto::nomeServidorLoja(host.trimmed())
                                                                : c.lojaServidor.trimmed();
    if (host.trimmed().isEmpty() && c.lojaServidor.trimmed().isEmpty()) {
        if (motivo) *motivo = kSemLoja;
        return std::nullopt;
    }
    if (!remoto::hostValido(servidor)) {
        if (motivo) *motivo = QStringLiteral("O endereço do servidor da loja virtual não é válido: ") + servidor;
        return std::nullopt;
    }
    return remoto::Destino{servidor, banco, banco, c.senha};
}

std::optional<remoto::Destino> destinoApp(QString* motivo) {
    const ConfigRemota c = leConfigRemota();
    if (c.senha.isEmpty()) {
        if (motivo) *motivo = kSemSenhaRemota;
        return std::nullopt;
    }
    if (c.appServidor.trimmed().isEmpty() || c.appBanco.isEmpty() || c.appUsuario.isEmpty()) {
        if (motivo) *motivo = kSemApp;
        return std::nullopt;
    }
    if (!remoto::hostValido(c.appServidor.trimmed())) {
        if (motivo) *motivo = QStringLiteral("O endereço do servidor do aplicativo não é válido: ") + c.appServidor;
        return std::nullopt;
    }
    return remoto::Destino{c.appServidor.trimmed(), c.appBanco, c.appUsuario, c.senha};
}

QString mensagemConexaoPerdida(const remoto::ErroRemoto& e) {
    return QStringLiteral("A conexão com o banco de dados remoto foi perdida (") + e.mensagem +
           QStringLiteral("). A operação foi interrompida: o que já foi gravado permanece, o restante não foi "
                          "enviado. Repita a operação.");
}

QString mensagemSemConexao(const remoto::ErroRemoto& e) {
    return QStringLiteral("Não foi possível conectar ao banco de dados remoto: ") + e.mensagem;
}

bool abreConexao(remoto::Conexao& c, std::optional<remoto::Destino> (*destino)(QString* motivo)) {
    QString motivo;
    std::optional<remoto::Destino> d;
    if (!tenta([&] { d = destino(&motivo); })) return false;
    if (!d) {
        cursorNormal();
        dialogs().mensagem(motivo);
        return false;
    }
    try {
        c.abre(*d);
        return true;
    } catch (const remoto::ErroRemoto& e) {
        cursorNormal();
        dialogs().mensagem(mensagemSemConexao(e));
        return false;
    }
}

void recuperaConexaoPerdida(remoto::Conexao& c, const remoto::ErroRemoto& e) {
    try {
        c.reabre(120);
    } catch (const remoto::ErroRemoto&) {
        // Still unreachable: the next action opens it again; the user is told below either way.
    }
    dialogs().mensagem(mensagemConexaoPerdida(e));
}

}  // namespace cavoro
