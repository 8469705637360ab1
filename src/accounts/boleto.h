#pragma once
// "Boleto bancário": a bank slip requested from the outside bank-slip service with the company's
// token; its reply's address opened in the browser. Nothing is stored. The client picker
// "Pesquisa cliente" copies a client's name, CNPJ and address into it. Rules in boleto_regras.h.
#include "common/ui/telafinanceira.h"

namespace cavoro {

class CaixaValor;

class boleto : public TelaFinanceira {
    Q_OBJECT
public:
    boleto();
    void carrega() override;

    void geraBoleto();      // Image12
    void pesquisaCliente(); // Image6

    QLineEdit *X1, *X2, *X3, *X4, *X5, *X6, *X7, *X8, *X9, *X12;
    CaixaData* X10;
    CaixaValor* X11;
    QLineEdit* X15;  // the service token (hidden)
    Figura* Image6;
    Figura* Image12;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Each showing reads the token again and, when there is none, says so at once, before a slip
    // is typed for nothing.
    void showEvent(QShowEvent* e) override;
};

class boleto_cliente : public Form {
    Q_OBJECT
public:
    boleto_cliente();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Searches the clients by a part of the name (A1) or of the street (a2).
    void pesquisa(bool porNome);
    // Double click: the row into the bank-slip form, then closes.
    void escolhe(int linha);
    void fecha();

    QLabel* Image7;
    QLabel* doc;
    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* A1;
    QLabel* Label2;
    QLineEdit* a2;
    Grade* Grid1;
};

}  // namespace cavoro
