/*
 * Resolves typed text to the list's own spelling: exige goes through opcao and, finding no option,
 * throws the sentence mensagem builds with nomeiaOpcoes.
 */
#include "common/listafixa.h"

#include "common/textfold.h"

namespace cavoro {

QString nomeiaOpcoes(const QStringList& opcoes) {
    // An empty list leaves here as empty text, since last() below needs an element; one option
    // stands alone, without " ou ".
    if (opcoes.size() < 2) return opcoes.join(QString());
    return opcoes.mid(0, opcoes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") + opcoes.last();
}

std::optional<QString> ListaFixa::opcao(const QString& texto) const {
    const int i = opcaoDigitada(opcoes, texto);
    if (i < 0) return std::nullopt;
    return opcoes[i];
}

QString ListaFixa::mensagem() const {
    return QStringLiteral("Escolha na lista %1: %2.").arg(campo, nomeiaOpcoes(opcoes));
}

QString ListaFixa::exige(const QString& texto) const {
    if (auto o = opcao(texto)) return *o;
    throw ForaDaLista(mensagem());
}

}  // namespace cavoro
