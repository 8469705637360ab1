#pragma once
// A box whose text must be one of a fixed list of options (an operation, a status, where an
// instalment is posted). The list is declared once, as a ListaFixa, and both the window's box
// (escolhaDaLista of common/ui/forms.h) and the rule that stores the value take the text through
// it, so a text that names no option is refused on every path and never stored as another option.
#include "common/erro.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace cavoro {

// A text refused by a fixed list: its message names the choices. Nothing was written.
class ForaDaLista : public DbError {
public:
    explicit ForaDaLista(const QString& m) : DbError(m) {}
};

// "A, B ou C".
QString nomeiaOpcoes(const QStringList& opcoes);

struct ListaFixa {
    QString campo;        // how the message names the box: "a operação", "o status"
    QStringList opcoes;   // as the list spells them

    // The option a text names (opcaoDigitada: equal without regard to case and accents, else the
    // beginning of exactly one option); nullopt for any other text, an empty one included.
    std::optional<QString> opcao(const QString& texto) const;
    // "Escolha na lista <campo>: A ou B."
    QString mensagem() const;
    // The option the text names, else ForaDaLista with the message.
    QString exige(const QString& texto) const;
};

}  // namespace cavoro
