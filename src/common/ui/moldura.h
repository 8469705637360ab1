#pragma once
// The frame the settings forms share (settings, user list, user editor): a frameless window with
// the dark banner `Image1` (title, company name `nome`, "Esc - volta", the close mark; a click on it
// closes the form), then the register side menu `lado` on the left (its keys F1 to F6 and Esc are
// the form's keys) and the row the form fills right of it.
#include "common/ui/forms.h"
#include "common/ui/menulateral.h"

#include <QHBoxLayout>
#include <QLabel>

namespace cavoro {

class FormConfiguracao : public Form {
    Q_OBJECT
public:
    FormConfiguracao(const QString& nomeForm, const QString& titulo, MenuLateral::Variante variante);
    bool teclaForm(QKeyEvent* e) override;

    QLabel* Image1 = nullptr;     // banner: closes the form
    QLabel* nome = nullptr;       // company name
    MenuLateral* lado = nullptr;  // side menu (Image4 ... Image9)

protected:
    QHBoxLayout* corpo = nullptr;  // the side menu is its first widget
};

}  // namespace cavoro
