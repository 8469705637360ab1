#pragma once
// The frame the settings forms share (settings, user list, user editor): a frameless window with
// the dark banner `Image1` (title, company name `nome`, "Esc - volta", the close mark; a click on it
// is the form's to handle through its event filter), then the register side menu on the left and
// the row the form fills right of it.
#include "common/forms.h"
#include "shell/menulateral.h"

#include <QHBoxLayout>
#include <QLabel>

namespace cavoro {

struct MolduraConfiguracao {
    QLabel* Image1;
    QLabel* nome;
    MenuLateral* lado;
    QHBoxLayout* corpo;  // the side menu is its first widget
};
MolduraConfiguracao montaMoldura(Form* form, const QString& titulo, MenuLateral::Variante variante);

}  // namespace cavoro
