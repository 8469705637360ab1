#pragma once
// The save of a finished sale and its posting, without any widget. One unit of work over the sale
// items, the sale payments, the cash book and the receivables numbers a new sale (one above every
// number those files use for sales, taken inside the write locks), replaces the item rows and the
// payment rows of that number, posts the payments to the cash book and to the receivables by each
// method's routing (a re-save first removes the sale's earlier postings; a new sale removes
// none), and commits everything at once; then the main window's sales counter is recomputed. A
// saved sale re-saved with nothing edited (lines, client, payments, discount, credit due date)
// writes nothing: its day, its stored amounts and its postings stay as they were.
// A failure, or the process dying at any moment, leaves every file as it was or all written.
#include "accounts/lancafina.h"
#include "sales/venda_fecha_regras.h"
#include "sales/venda_regras.h"

#include <QString>

namespace cavoro {

inline const QString kMsgVendaComQuitadas = QStringLiteral(
    "Esta venda já tem contas recebidas: elas foram mantidas e só o que elas não cobrem foi lançado "
    "a receber.");

struct VendaGravada {
    QString numero;             // six digits
    caixa::Postagem postagem;   // the postings made
    CarimboVenda carimbo;       // the sale as saved
};

// Saves the sale on the screen (`v`; v.orca empty for a new sale) with the payment step `f`.
// A saved sale is replaced only while it is still stored as `v.carimbo` stamped it, and its
// receivables as the payment window read them (`f.contas`): deleted or changed since (another
// window, another copy) is RegistroMudou and nothing is written. Rows stored in another order (an
// earlier version stored the newest line first) are the same sale.
// Throws DbError when a file cannot be opened or written; nothing is then written anywhere.
// A returned sale is stored whole.
VendaGravada gravaVenda(const Venda& v, const Fechamento& f);

// Deletes the item rows of a sale (`itens`: its file's handle in the caller's unit of work) and
// returns how many went. The later rows go first and the sale's first row last, so the totals the
// file keeps per sale, day and client move once per sale rather than once per row.
qint64 apagaItensVenda(Db& itens, const QString& numero);

// The payment rows of a payment grid: the methods with an amount, in grid order.
std::vector<caixa::Pagamento> pagamentosDaGrade(const std::vector<LinhaPagamento>& grade);

}  // namespace cavoro
