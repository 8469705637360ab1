#pragma once
// "Pesquisa cliente" of the service-order editor: the sale's client picker (part of the name or of
// the street, "Novo" for the client editor), not modal, whose choice copies the client's stored
// record into the editor's client boxes.
#include "sales/venda_pickers.h"

namespace cavoro {

class ordemdeservico_cliente : public venda_cliente {
    Q_OBJECT
public:
    ordemdeservico_cliente();
    bool teclaForm(QKeyEvent* e) override;

    // A double click (or Enter) on a result row: the client of its code goes into the editor.
    void escolheCliente(int linha);
};

// Shows the picker, not modally (the same one again while it is open).
void abreClienteOS();

}  // namespace cavoro
