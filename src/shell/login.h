#pragma once
// The sign-in form: a name from the users table and its password. Only a verified attempt loads
// and shows the main window; F10 turns the sign-in requirement off with the administrator code.
#include "common/ui/forms.h"

class QComboBox;
class QLineEdit;
class QLabel;

namespace cavoro {

class Rotulo;

class login : public Form {
    Q_OBJECT
public:
    login();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    Rotulo* Image1;  // header band: ends the program
    QComboBox* a1;     // name
    QLineEdit* a2;     // password
    Figura* Image2;    // F1 - sign in

    // One sign-in attempt with the two boxes.
    void entra();
    // Turns the sign-in requirement off (administrator code) and ends the program.
    void rese();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool ocupado_ = false;
};

}  // namespace cavoro
