/*
 * Keeps six remote-database settings as key/value rows in a local settings file and turns them,
 * for the store also with the company record, into a connection target. A target is built only
 * after the values it needs pass their checks; otherwise the caller gets nullopt and a text for
 * the user. Opening a connection reads the settings again each time, so a saved change applies at
 * the next opening. Failures are turned into Portuguese messages that end with the connector's own
 * text.
 */
#include "store/config_remota.h"

#include "common/secrets.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"

namespace cavoro {

namespace {

// The position in this list ties a key to its field: `campo` must list the fields in the same
// order, and the loops that read and write count to 6. Index 2, for example, is "app_banco" here
// and `appBanco` there. A new setting needs all of these changed together.
const char* const kChaves[] = {"remoto_senha", "app_servidor", "app_banco", "app_usuario", "app_endereco",
                               "loja_servidor"};

// Returns a pointer into `c`, so one loop can read or fill the fields by index; `i` must be 0 to
// 5, as nothing checks it.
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

// Works on a copy of `novo` because `campo` needs a non-const object. Only keys whose stored text
// would change are rewritten, and a single commit after the loop covers them.
void gravaConfigRemota(const ConfigRemota& novo) {
    ConfigRemota c = novo;
    Db db = Db::open(arq::cavoro1());
    Transaction t(db);
    for (int i = 0; i < 6; ++i) {
        const QString chave = QString::fromLatin1(kChaves[i]);
        const std::optional<Row> atual =
            db.first(QStringLiteral("SELECT valor FROM enderecos WHERE chave = ? ORDER BY rowid LIMIT 1"), {chave});
        // A missing row and an empty one both give an empty text here, which is why the test below
        // also asks for `atual`: a key without a row gets one even when its value is empty.
        const QString guardado = atual ? atual->text(QStringLiteral("valor")) : QString();
        // A value saved as it is stored stays as stored, its sealed text included.
        const QString valor = campo(c, i)->isEmpty() ? QString() : selaComoGuardado(guardado, *campo(c, i));
        if (atual && valor == guardado) continue;
        // Deleting by key before inserting also removes duplicate rows of that key, so a rewritten
        // key ends with exactly one row.
        db.exec(QStringLiteral("DELETE FROM enderecos WHERE chave = ?"), {chave});
        db.insert(QStringLiteral("enderecos"), {{QStringLiteral("chave"), chave}, {QStringLiteral("valor"), valor}});
    }
    t.commit();
}

// The checks run in order and the first that fails sets the message, so a company without a store
// database hears of that before any missing password. `motivo` may be null.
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
    // The installation's own server, when filled in, wins over the name derived from the store
    // host. An empty host is therefore refused below only when that setting is blank too.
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

QString nomeBanco(BancoRemoto b) {
    return b == BancoRemoto::Loja ? QStringLiteral("o banco de dados da loja virtual")
                                  : QStringLiteral("o banco de dados do aplicativo");
}

namespace {

// What a connector error means for the user, in a sentence.
QString motivoEmPortugues(const remoto::ErroRemoto& e) {
    // An unlisted code gives an empty text, and `mensagemSemConexao` then leaves the sentence out
    // and shows only the technical reason.
    switch (e.codigo) {
    case 1045: return QStringLiteral("O servidor recusou o usuário ou a senha.");
    case 1044: case 1049: return QStringLiteral("O banco de dados não existe no servidor ou o usuário não tem acesso a ele.");
    case 2005: case 2006: case 2013: return QStringLiteral("O servidor não foi encontrado ou não respondeu.");
    case 2002: case 2003: return QStringLiteral("O servidor não respondeu: verifique a internet e o endereço do servidor.");
    case 2026: return QStringLiteral("A conexão segura (TLS) com o servidor falhou: o certificado do servidor não é de "
                                     "uma autoridade confiável ou não corresponde ao endereço.");
    default: return {};
    }
}

}  // namespace

QString mensagemConexaoPerdida(const remoto::ErroRemoto& e, BancoRemoto banco, const QString& desfeita) {
    QString m = QStringLiteral("A conexão com ") + nomeBanco(banco) +
                QStringLiteral(" foi perdida e a operação foi interrompida: o que já estava confirmado permanece, "
                               "o restante não foi enviado. Repita a operação.");
    if (!desfeita.isEmpty()) m += QStringLiteral("\n") + desfeita;
    return m + QStringLiteral("\n\nMotivo técnico: ") + e.mensagem;
}

QString mensagemSemConexao(const remoto::ErroRemoto& e, BancoRemoto banco, const QString& servidor) {
    // `mid(2)` drops the leading "o " of the name, since "ao" already holds the article: "conectar
    // ao banco de dados da loja virtual". A name in `nomeBanco` that starts otherwise would be cut
    // wrongly here.
    QString m = QStringLiteral("Não foi possível conectar ao ") + nomeBanco(banco).mid(2) +
                QStringLiteral(" (servidor ") + servidor + QStringLiteral(").");
    const QString motivo = motivoEmPortugues(e);
    if (!motivo.isEmpty()) m += u' ' + motivo;
    return m + QStringLiteral("\n\nMotivo técnico: ") + e.mensagem;
}

bool abreConexao(remoto::Conexao& c, BancoRemoto banco) {
    QString motivo;
    std::optional<remoto::Destino> d;
    // The settings are read inside `tenta`, apart from the connection below; when it reports
    // failure, no connection is tried.
    if (!tenta([&] { d = banco == BancoRemoto::Loja ? destinoLoja(&motivo) : destinoApp(&motivo); })) return false;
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
        dialogs().mensagem(mensagemSemConexao(e, banco, d->servidor));
        return false;
    }
}

// Only the connection is restored: the interrupted action is not run again. The message is built
// from the first error `e`, not from a failure to reopen.
void recuperaConexaoPerdida(remoto::Conexao& c, const remoto::ErroRemoto& e, BancoRemoto banco, const QString& desfeita) {
    try {
        c.reabre(120);
    } catch (const remoto::ErroRemoto&) {
        // Still unreachable: the next action opens it again; the user is told below either way.
    }
    cursorNormal();
    dialogs().mensagem(mensagemConexaoPerdida(e, banco, desfeita));
}

}  // namespace cavoro
