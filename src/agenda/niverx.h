#pragma once
// The birthday list "Aniversariantes" (today's birthdays when it opens, another day through the
// calendar picker) and the greeting screen of one client, which sends the greeting by e-mail
// (through the e-mail form) or opens it as a WhatsApp click-to-chat address.
#include "common/ui/forms.h"

#include <QLabel>
#include <QLineEdit>

namespace cavoro {

// The frame of the two birthday windows: borderless, the title band "Aniversariantes" with
// "Esc - volta" (a click on it closes), Esc closes.
class JanelaNiver : public Form {
    Q_OBJECT
public:
    explicit JanelaNiver(const QString& nome);
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    QLabel* Image7;  // title band
    QLineEdit *d, *m;

protected:
    QLineEdit* caixa(const QString& nome, bool somenteLeitura);
    QWidget* corpo;
};

class niverx : public JanelaNiver {
    Q_OBJECT
public:
    niverx();
    void carrega() override;

    void lista();            // the clients born on the day of d and m
    void outroDia();         // Command25
    void abre(int linha);    // double click

    QLineEdit* D1;           // the date listed
    QPushButton* Command25;
    Grade* Grid1;
    QLabel* NR;              // number listed
};

class niver_indi : public JanelaNiver {
    Q_OBJECT
public:
    niver_indi();

    void email();     // Command1
    void whatsapp();  // Command25

    QLineEdit *A1, *A4, *A3;
    QPushButton *Command1, *Command25;
};

}  // namespace cavoro
