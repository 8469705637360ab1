#pragma once
// Posting a saved sale (and a received service order) payment by payment: every amount taken with
// a method credited to "Caixa" becomes a cash-book credit, every amount taken with a method
// credited to "Receber" an open receivable; any other method posts nothing.
//
// The postings are part of the save that makes them: they are written through the caller's unit
// of work (common/db.h), which holds the cash book (arq::cavoro18) and the receivables
// (arq::cavoro7) beside the document's own files, and they are committed with the document or
// not at all.
#include "common/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace cavoro::caixa {

// One row of a payment grid: the method's name and the amount text as the grid shows it
// ("###,##0.00"); an empty amount is a method that was not used.
struct Pagamento {
    QString forma;
    QString valor;
    QDate vencimento;  // due date of the receivable it makes ("Receber" methods); invalid: today
};

// What a posting did: the codes it added and how many earlier postings it removed.
struct Postagem {
    QStringList caixa;
    QStringList receber;
    qint64 removidosCaixa = 0;
    qint64 removidosReceber = 0;
    int quitadas = 0;  // settled receivables of a re-saved sale, kept
};

// The posting of a saved sale inside `uow` (which holds the cash book and the receivables).
// A re-save of the same sale (`regravacao`) first removes every earlier posting of the sale (its
// cash-book credits and its open receivables), once; a new sale removes nothing. Its settled
// receivables stay, and the "Receber" amounts post only what they do not already cover (the
// client never owes twice). Then each payment with an amount that is not zero is posted. An amount that is not a number refuses the
// whole posting (DbError) before anything is written; so does an empty sale number.
Postagem lancafina(UnidadeDeTrabalho& uow, const Db& formas, const QString& numero, const QString& cliente,
                   const std::vector<Pagamento>& pagamentos, bool regravacao);
// Posts a stored sale again (its earlier postings replaced) in a unit of work of its own.
Postagem lancafina(const QString& numero, const QString& cliente, const std::vector<Pagamento>& pagamentos);

// The posting of a received service order inside `uow`: the same routing, "Serviço - " + its
// number, the order's client on its receivables. A repeated confirmation posts only what changed:
// the credits of earlier days stay with their dates and each method posts the difference today (a
// debit when it now takes less); today's earlier credits are replaced. When the "Receber" amounts
// are those of the last confirmation (`anteriores`) and the open receivables are the client's,
// the receivables stay as they are (an owner's edit of one included). Otherwise settled receivables
// stay and cover the "Receber" amounts first; an open receivable that still stands for an amount
// owed is kept, the others are removed and only what is owed beyond them is added.
Postagem lancaServico(UnidadeDeTrabalho& uow, const Db& formas, const QString& numeroOS, const QString& cliente,
                      const std::vector<Pagamento>& pagamentos, const std::vector<Pagamento>& anteriores = {});

// What the cash book holds for a service order, per method: its credits less its debits, every
// day's, in the order the methods were first posted.
std::vector<std::pair<QString, Money>> caixaDoServico(const Db& livro, const QString& numeroOS);

}  // namespace cavoro::caixa
