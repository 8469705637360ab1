/*
 * Guards one four-digit code of the installation: a file in the program folder holds its hash, and
 * dialogs let the user define, change or prove it. Every question ends in
 * confereCodigoAdministrador, which reads the file afresh, so a changed code counts at once and
 * nothing is cached. Definition and change both end in defineCodigoAdministrador, reached only
 * after the new code has been typed twice alike. The functions that ask give true only when the
 * code was proved or stored, so a caller can stop on false.
 */
#include "settings/administrador.h"

#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "common/secrets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace cavoro {
namespace {

QString arquivoCodigo() { return pastaPrograma() + u'/' + kPastaChave + QStringLiteral("/administrador"); }

// A missing or unreadable file gives an empty text, not an error. Callers put the result through
// ehHashSenha before relying on it.
QString hashGuardado() {
    QFile f(arquivoCodigo());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

// The anchors make the whole text count: "0042" passes with its zeros, "123" and "12a4" do not.
// The code stays text throughout, as a number would lose leading zeros.
bool quatroDigitos(const QString& c) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re.match(c).hasMatch();
}

}  // namespace

bool codigoAdministradorDefinido() { return ehHashSenha(hashGuardado()); }

// The format is checked again here, so a caller without a dialog cannot store another kind of
// code.
bool defineCodigoAdministrador(const QString& codigo) {
    if (!quatroDigitos(codigo)) return false;
    const QString dir = pastaPrograma() + u'/' + kPastaChave;
    // The folder must exist before its permissions are narrowed to the owner and the file is
    // opened in it.
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failed
    // write leaves the previous code in force.
    QSaveFile out(arquivoCodigo());
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(hashSenha(codigo).toLatin1());
    return out.commit();
}

bool confereCodigoAdministrador(const QString& codigo) {
    const QString h = hashGuardado();
    // A file whose content is not a hash counts as no code set, and an empty answer is refused
    // before any hashing.
    if (!ehHashSenha(h) || codigo.isEmpty()) return false;
    return confereSenha(codigo, h);
}

bool garanteCodigoAdministrador(const QString& titulo) {
    if (!codigoAdministradorDefinido()) {
        const auto novo = dialogs().entrada(
            QStringLiteral("O código do administrador ainda não foi definido.\nDigite um código de quatro dígitos:"),
            titulo, {}, true);
        if (!novo || novo->isEmpty()) return false;
        if (!quatroDigitos(*novo)) {
            dialogs().mensagem(QStringLiteral("O código do administrador deve ter quatro dígitos."));
            return false;
        }
        const auto repetido = dialogs().entrada(QStringLiteral("Digite o código do administrador novamente:"), titulo, {}, true);
        // Cancelling the second question is treated like a mismatch and is told, while cancelling
        // the first one ends quietly.
        if (!repetido || *repetido != *novo) {
            dialogs().mensagem(QStringLiteral("Os códigos digitados não conferem. O código do administrador não foi definido."));
            return false;
        }
        if (!defineCodigoAdministrador(*novo)) {
            dialogs().mensagem(QStringLiteral("Não foi possível gravar o código do administrador."));
            return false;
        }
        dialogs().mensagem(QStringLiteral("Código do administrador definido."));
    }
    return true;
}

namespace {

// The answer of the input box: Cancel or nothing typed gives false quietly; another code is
// refused with a word, so the user knows the code was read and was wrong.
bool codigoDigitadoConfere(const std::optional<QString>& digitado) {
    if (!digitado || digitado->isEmpty()) return false;
    if (confereCodigoAdministrador(*digitado)) return true;
    dialogs().mensagem(QStringLiteral("Senha não autorizada."));
    return false;
}

}  // namespace

bool pedeCodigoAdministradorExistente(const QString& pergunta, const QString& titulo) {
    if (!codigoAdministradorDefinido()) {
        dialogs().mensagem(kMsgSemCodigoAdministrador);
        return false;
    }
    return codigoDigitadoConfere(dialogs().entrada(pergunta, titulo, {}, true));
}

bool alteraCodigoAdministrador(const QString& titulo) {
    // Without a code there is no current one to prove, so the change becomes a first definition
    // and gives its result.
    if (!codigoAdministradorDefinido()) return garanteCodigoAdministrador(titulo);
    const auto atual = dialogs().entrada(QStringLiteral("Digite o código atual do administrador:"), titulo, {}, true);
    if (!atual || atual->isEmpty()) return false;
    if (!confereCodigoAdministrador(*atual)) {
        dialogs().mensagem(QStringLiteral("Senha não autorizada."));
        return false;
    }
    const auto novo = dialogs().entrada(QStringLiteral("Digite o novo código de quatro dígitos:"), titulo, {}, true);
    if (!novo || novo->isEmpty()) return false;
    if (!quatroDigitos(*novo)) {
        dialogs().mensagem(QStringLiteral("O código do administrador deve ter quatro dígitos."));
        return false;
    }
    const auto repetido = dialogs().entrada(QStringLiteral("Digite o novo código novamente:"), titulo, {}, true);
    if (!repetido || *repetido != *novo) {
        dialogs().mensagem(QStringLiteral("Os códigos digitados não conferem. O código do administrador não foi alterado."));
        return false;
    }
    if (!defineCodigoAdministrador(*novo)) {
        dialogs().mensagem(QStringLiteral("Não foi possível gravar o código do administrador."));
        return false;
    }
    dialogs().mensagem(QStringLiteral("Código do administrador alterado."));
    return true;
}

bool pedeCodigoAdministrador(const QString& pergunta, const QString& titulo) {
    // On the very first use the user types the new code twice to define it and then a third time
    // to answer `pergunta`.
    if (!garanteCodigoAdministrador(titulo)) return false;
    return codigoDigitadoConfere(dialogs().entrada(pergunta, titulo, {}, true));
}

}  // namespace cavoro
