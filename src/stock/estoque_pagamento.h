#pragma once
// The payment of a stock document "Pagamento", opened modally by the editor's pay picture with the
// document's total: payment lines (where it goes, which day, how much) that "Finalizar" posts, each
// "CAIXA" line as a debit of today in the cash book, each "CONTAS A PAGAR" line as an open payable
// due that day, all of them together. The supplier and the document number are read from the
// editor as they stand at the posting.
#include "common/ui/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class CaixaValor;

class estoque_pagamento : public Form {
    Q_OBJECT
public:
    estoque_pagamento();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Image12 (and leaving a2): the boxes as a new line.
    void adicionaLinha();
    void tiraLinha(int linha);
    // Image2: posts every line and closes.
    void finaliza();

    QLabel* doc = nullptr;      // "Pagamento"
    QComboBox* A1 = nullptr;    // CAIXA / CONTAS A PAGAR
    QLineEdit* A8 = nullptr;    // the line's day
    CaixaValor* a2 = nullptr;   // the line's amount
    Figura* Image12 = nullptr;  // Lança
    Grade* Grid1 = nullptr;
    QLabel* total = nullptr;    // the document's total
    Figura* Image2 = nullptr;   // Finalizar
    QLabel* Image7 = nullptr;   // the heading band: closes without posting
    QLineEdit* nrx = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace cavoro
