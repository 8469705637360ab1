#pragma once
// "Receber": the payment of a saved service order, not modal. The total is split over the payment
// methods; the rest and the change are shown; a receiver is required; F2 confirms. The rules live
// in ordemdeservico_pagamento.h; the form moves their values between its controls.
#include "sales/venda_janelas.h"
#include "service_orders/ordemdeservico_pagamento.h"

#include <QComboBox>

namespace cavoro {

class ordemdeservico_fecha : public JanelaVenda {
    Q_OBJECT
public:
    ordemdeservico_fecha();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The order this payment is for: its number, total and stamp, as the editor hands them over.
    void abrePara(const QString& numero, const QString& total, const Carimbo& ordem);
    const QString& numero() const { return numero_; }
    // The editor's button clicked again for the same order: its total and stamp again, the lines
    // kept (without a stamp: the total alone, the order as the window had it).
    void novoTotal(const QString& total, const Carimbo* ordem = nullptr);

    void entraForma();            // a1 takes the focus: the rest again
    void entraValor();            // a2 takes the focus
    // a2 loses the focus: the amount goes to its method; `paraAForma` false when the user clicked
    // elsewhere (the focus stays there).
    void saiValor(bool paraAForma = true);
    void removeLinha(int linha);  // double click on a method's line
    void confirma();              // F2 and Image2

    QLabel* VLR;
    QComboBox* a1;
    QLineEdit* a2;
    Grade* Grid1;
    QLabel* resta;
    Figura* Image2;
    QComboBox* A7;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra();
    QString numero_;
    Fechamento f_;
    os::OrdemCarregada carregada_;
    // Its order deleted in this program (the list): the window closes, nothing posted.
    ObservacaoApagados apagados_{[this](const QString& arquivo, const QString& tabela, const QString& cd, qint64 linha) {
        if (carregada_.ordem.eh(arquivo, tabela, cd, linha)) descarrega();
    }};
};

}  // namespace cavoro
