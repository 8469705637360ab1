#pragma once
// Posting a saved sale (and a received service order) payment by payment: every amount taken with
// a method credited to "Caixa" becomes a cash-book credit, every amount taken with a method
// credited to "Receber" an open receivable; any other method posts nothing.
//
// How a sale's save uses it. The sale lives in its own files (items, payments), the postings in
// the cash book and the receivables, and a transaction covers one file only. The sound order is:
//   1. open the sale files and begin a Transaction on each; take the number and write the rows;
//   2. open the cash book (arq::cavoro18), the receivables (arq::cavoro7) and the payment methods
//      (arq::cavoro10); begin a Transaction on the cash book, then on the receivables (always
//      in this order, so two copies of the program never wait on each other);
//   3. call lancafina(livro, contas, formas, ...) with the payment rows just written;
//   4. commit the sale files, then the cash book, then the receivables.
// A failure in steps 1 to 3 rolls every file back: nothing is half-written anywhere. Only a
// failure of a commit itself (a full disk) can leave the sale stored with stale postings, and that
// is recoverable: lancafina first removes every earlier posting of the sale, so posting again
// (relancaVenda for the stored sale, or saving the sale again) gives exactly the right postings
// however often it runs.
#include "common/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cavoro::caixa {

// One row of a payment grid: the method's name and the amount text as the grid shows it
// ("###,##0.00"); an empty amount is a method that was not used.
struct Pagamento {
    QString forma;
    QString valor;
};

// What a posting did: the codes it added and how many earlier postings it removed.
struct Postagem {
    QStringList caixa;
    QStringList receber;
    qint64 removidosCaixa = 0;
    qint64 removidosReceber = 0;
};

// The posting of a saved sale. It first removes every earlier posting of the sale (its cash-book
// credits and its open receivables), once, then posts each payment with an amount that is not
// zero. Runs inside the caller's open transactions on `livro` (cash book) and `contas`
// (receivables); where the caller holds none it opens its own and commits the cash book, then the
// receivables. An amount that is not a number refuses the whole posting (DbError) before
// anything is written; so does an empty sale number.
Postagem lancafina(Db& livro, Db& contas, const Db& formas, const QString& numero, const QString& cliente,
                   const std::vector<Pagamento>& pagamentos);
// Opens the three files and posts in transactions of its own.
Postagem lancafina(const QString& numero, const QString& cliente, const std::vector<Pagamento>& pagamentos);

// Posts a stored sale again from its own rows (its payment rows and its client): the repair of a
// sale whose postings could not be committed. A sale without rows posts nothing.
Postagem relancaVenda(const QString& numero);

// The posting of a received service order: the same routing, "Serviço - " + its number, the
// order's client on its receivables. A repeated confirmation first removes, once, what the earlier
// one posted (its cash-book credits and its open receivables); a settled receivable stays.
Postagem lancaServico(Db& livro, Db& contas, const Db& formas, const QString& numeroOS, const QString& cliente,
                      const std::vector<Pagamento>& pagamentos);

}  // namespace cavoro::caixa
