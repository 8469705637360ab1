#pragma once
// The order's client picker "Pesquisa cliente": a part of the name or of the street, left with
// Enter, lists the clients; a double click copies the chosen one into the order editor's client
// boxes and closes.
#include "common/ui/forms.h"
#include "orders/pedido_regras.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace cavoro {

class pedido_grava;

class pedido_cli : public Form {
    Q_OBJECT
public:
    pedido_cli();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The editor that receives the chosen client.
    void defineDestino(pedido_grava* g) { destino_ = g; }
    void pesquisa(bool porNome);
    void escolhe(int linha);  // double click; -1 on an empty grid

    QLabel* Image7;  // header band: a click closes
    QLineEdit *A1, *a2;
    Grade* Grid1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fecha();
    QPointer<pedido_grava> destino_;
};

}  // namespace cavoro
