#pragma once
// The two windows the editor opens for a saved order: its outputs (print, receipt, e-mail) and
// its payment.
namespace cavoro {

class ordemdeservico_grava;

// The output form of the order on the editor, modal.
void abreSaidasOS(ordemdeservico_grava& editor);
// The payment form of the order on the editor, not modal.
void abrePagamentoOS(ordemdeservico_grava& editor);
// After the editor saved its order: an open payment form of that order takes the total and stamp
// as saved, so its confirmation never takes the editor's own save for a change made elsewhere.
void pagamentoSegueEditorOS(const ordemdeservico_grava& editor);

}  // namespace cavoro
