#pragma once
// Pasting and dropping into the money and quantity boxes. Typed keys pass `sonumero` (digits and
// one decimal comma, a point typed becomes the comma); what comes from the clipboard (Ctrl+V,
// Shift+Insert, the context menu's "Colar", the middle button's selection) or from a drop follows
// the same rule, so "2.5" or "10.50" pasted is 2,5 and 10,50, never 25 or 1.050,00.
#include <QString>
#include <optional>

class QLineEdit;

namespace cavoro {

// The text a paste or a drop puts into such a box: the digits, with the one decimal separator
// ("." or ",") made a comma ("2.5" gives "2,5"); a figure grouped in thousands as the program shows
// it keeps its value ("1.234,56" and "1,234.56" give "1234,56", "1.234.567" gives "1234567");
// blanks and a leading "R$" are left out. Anything else (a letter, a sign, a second decimal
// separator, points that do not group thousands) is no number: nullopt, and nothing goes in.
std::optional<QString> sonumeroColado(const QString& colado);

// Puts a pasted or dropped text into the box at its cursor, over its selection, by the rule
// above; refused (nothing changes, false) when it is no number or the box would then hold two
// decimal commas or more than its maximum length.
bool colaNumero(QLineEdit* caixa, const QString& colado);

// Makes every way of pasting into the box and dropping onto it go through colaNumero. The box's
// own key filter stays as it is.
void colagemNumerica(QLineEdit* caixa);

}  // namespace cavoro
