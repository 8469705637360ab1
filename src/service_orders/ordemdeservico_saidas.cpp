#include "service_orders/ordemdeservico_saidas.h"

#include "common/ui/dialogs.h"
#include "service_orders/ordemdeservico_fecha.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_impe.h"

namespace cavoro {

void abreSaidasOS(ordemdeservico_grava& editor) {
    ordemdeservico_impe& impe = form<ordemdeservico_impe>();
    impe.defineEditor(&editor);
    dialogs().modal(&impe);
    descarrega<ordemdeservico_impe>();
}

void abrePagamentoOS(ordemdeservico_grava& editor) {
    // A window open for another order starts again for this one; for the same order it keeps its
    // lines and takes the total again.
    if (carregado<ordemdeservico_fecha>() && form<ordemdeservico_fecha>().numero() != editor.NR->text())
        descarrega<ordemdeservico_fecha>();
    const bool novo = !carregado<ordemdeservico_fecha>();
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    if (novo) f.abrePara(editor.NR->text(), editor.VV5->text(), editor.carimbo());
    else f.novoTotal(editor.VV5->text(), &editor.carimbo());
    poeNaFrente(&f);
    f.a1->setFocus(Qt::OtherFocusReason);
    f.entraForma();
}

void pagamentoSegueEditorOS(const ordemdeservico_grava& editor) {
    if (!carregado<ordemdeservico_fecha>()) return;
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    if (!editor.NR->text().isEmpty() && f.numero() == editor.NR->text()) f.novoTotal(editor.VV5->text(), &editor.carimbo());
}

}  // namespace cavoro
