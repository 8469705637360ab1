#pragma once
// "Abre Caixa" and "Fecha Caixa": the till's float put into the cash book as a credit, and the
// amount taken out at closing as a debit (the day view proposes its balance). Each confirmation
// writes one row, closes the dialog and has the day view list its date again; the close box
// writes nothing.
#include "common/ui/forms.h"

#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class CaixaValor;

class DialogoCaixa : public Form {
    Q_OBJECT
public:
    void carrega() override;
    // "01- CONFIRMA": posts the amount, closes, refreshes the day view. False when the cash book
    // could not be written (the error is shown and the dialog stays).
    bool confirma();

    QLabel* Label1_1;   // the instruction, Label1(1)
    QLabel* Label1_0;   // above the amount, Label1(0)
    CaixaValor* A1;     // the amount
    QPushButton* Command28;
    QLineEdit* NN;      // the new cash-book code (hidden)

protected:
    DialogoCaixa(const QString& nomeForm, const QString& titulo, const QString& instrucao, const QString& legenda,
                 bool abertura, int larguraTwips, int alturaTwips);
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool abertura_;
};

class caixa_abrecx : public DialogoCaixa {
    Q_OBJECT
public:
    caixa_abrecx();
};

class caixa_fechacx : public DialogoCaixa {
    Q_OBJECT
public:
    caixa_fechacx();
};

}  // namespace cavoro
