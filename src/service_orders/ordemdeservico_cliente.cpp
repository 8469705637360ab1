/*
 * Lets the user pick the client of the service order being edited: a double click or Enter on a
 * result row reaches escolheCliente, which reads the client again by the row's code and stamp and
 * fills the editor's boxes. The picker then unloads itself, whether or not the editor is still
 * loaded.
 */
#include "service_orders/ordemdeservico_cliente.h"

#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_regras.h"

#include <QApplication>
#include <QKeyEvent>

namespace cavoro {

ordemdeservico_cliente::ordemdeservico_cliente() {
    setObjectName(QStringLiteral("ordemdeservico_cliente"));
    resize(px(11850), px(6420));
    Label3->setText(QStringLiteral("Digite uma parte do nome e tecle enter"));
    // Connections already made from the grid to this object go first, so a double click runs this
    // choice alone.
    Grid1->disconnect(this);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { escolheCliente(r); });
}

bool ordemdeservico_cliente::teclaForm(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == Grid1 &&
        Grid1->currentRow() >= 0) {
        escolheCliente(Grid1->currentRow());
        return true;
    }
    return venda_cliente::teclaForm(e);
}

void ordemdeservico_cliente::escolheCliente(int linha) {
    const QString cd = Grid1->texto(linha, 4);
    // The editor may have been closed while the picker stayed open: nothing brings it back.
    if (carregado<ordemdeservico_grava>()) {
        ordemdeservico_grava& editor = form<ordemdeservico_grava>();
        tenta(QStringLiteral("Não foi possível ler o cliente."), [&] {
            if (const auto r = os::clienteDeCodigo(cd, Grid1->carimbo(linha).linha())) editor.poeCliente(*r);
        });
        // Also reached when no client was found; the editor's boxes then keep their values.
        descarrega();
        if (editor.isVisible()) {
            editor.SSTab1->setCurrentIndex(0);
            editor.A1->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    descarrega();
}

void abreClienteOS() { mostraNaFrente<ordemdeservico_cliente>(); }

}  // namespace cavoro
