#pragma once
// The two windows the editor opens for a saved order: its outputs (print, receipt, e-mail) and
// its payment.
namespace cavoro {

class ordemdeservico_grava;

// The output form of the order on the editor, modal.
void abreSaidasOS(ordemdeservico_grava& editor);
// The payment form of the order on the editor, not modal.
void abrePagamentoOS(ordemdeservico_grava& editor);

}  // namespace cavoro
