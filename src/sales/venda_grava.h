#pragma once
// The save of a finished sale and its posting, without any widget. One save numbers the sale
// (highest number plus one, taken inside the write lock of the sale items file), replaces the
// item rows and the payment rows of that number, posts the payments to the cash book and to the
// receivables by each method's routing, and commits everything together; then the main window's
// sales counter is recomputed. A failure anywhere before the commits leaves every file as it was.
#include "accounts/lancafina.h"
#include "sales/venda_fecha_regras.h"
#include "sales/venda_regras.h"

#include <QString>

namespace cavoro {

struct VendaGravada {
    QString numero;             // six digits
    caixa::Postagem postagem;   // the postings made
};

// Saves the sale on the screen (`v`; v.orca empty for a new sale) with the payment step `f`.
// Throws DbError when a file cannot be opened or written; nothing is then written anywhere.
VendaGravada gravaVenda(const Venda& v, const Fechamento& f);

// The payment rows of a payment grid: the methods with an amount, in grid order.
std::vector<caixa::Pagamento> pagamentosDaGrade(const std::vector<LinhaPagamento>& grade);

}  // namespace cavoro
