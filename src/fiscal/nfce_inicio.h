#pragma once
// The NFC-e item list: the lines of one note before emission, its total and approximate tax and
// the consumer's lines. Its fillers write `lista` and call mostraLista(); the consumer form and
// the chain form work on `lista` too.
#include "fiscal/nfce_itens.h"
#include "fiscal/nfce_tela.h"

#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class nfce_inicio : public JanelaNfce {
    Q_OBJECT
public:
    nfce_inicio();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    nfce::ListaItens lista;
    // Shows `lista` in the grid, the totals and the consumer boxes.
    void mostraLista();

    nfce::BarraTitulo* Image7;
    Grade* Grid1;
    Figura* Image2;  // "CPF na NFc-e"
    Figura* Image4;  // "Avança"
    QLineEdit* END3;
    QLineEdit* END1;
    QLineEdit* END2;
    QLineEdit* meucpf;
    QLabel* Image8;
    QLabel* VLR;
    QLabel* tt;

    void identifica();  // Image2
    void avanca();      // Image4
};

// The fill of the sale's output form: the item list filled from the saved sale and shown modally,
// after the rights check ("NOTA FISCAL", "ACESSO"). False when the right was refused.
bool entregaVendaNfce(const QString& numeroVenda);

}  // namespace cavoro
