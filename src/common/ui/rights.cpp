/*
 * Checks commands against the rights grid of the one shared session. A refusal is shown here, so a
 * caller only tests the result; a deletion passes the same check before its warning and question.
 */
#include "common/ui/rights.h"

#include "common/ui/dialogs.h"

namespace cavoro {

Sessao& Sessao::atual() {
    static Sessao s;
    return s;
}

void Sessao::limpa() {
    usuario_.clear();
    codigo_.clear();
    grade_.clear();
}

bool permitido(const QString& usuario, const std::vector<Direito>& grade, const QString& modulo,
               const QString& operacao) {
    if (usuario.isEmpty()) return true;
    for (const Direito& d : grade) {
        if (d.modulo != modulo || d.operacao != operacao) continue;
        // One NÃO row refuses the pair even after a SIM row for it; a pair without a row runs off
        // the loop and is allowed.
        if (d.permissao == QStringLiteral("NÃO")) return false;
    }
    return true;
}

QString mensagemRecusa(const QString& usuario) {
    return QStringLiteral("Aviso:\r\n") + usuario + QStringLiteral("\r\nSua senha não permite a operação, verifique.");
}

bool direito(const QString& modulo, const QString& operacao) {
    const Sessao& s = Sessao::atual();
    if (permitido(s.usuario(), s.grade(), modulo, operacao)) return true;
    dialogs().mensagem(mensagemRecusa(s.usuario()), Icone::Informacao);
    return false;
}

bool confirmaExclusao(const QString& modulo, const QString& pergunta) {
    if (!direito(modulo, operacao::Apagar)) return false;
    dialogs().mensagem(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."), Icone::Informacao);
    return dialogs().pergunta(pergunta);
}

}  // namespace cavoro
