#pragma once
// The cash book: the one unit through which every writer posts a movement (the sale, the
// service-order payment, settling a receivable or a payable, the stock-document payment, the till
// and the entry editor), the texts of the generated postings, and the totals the finance screens
// show.
#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace cavoro::caixa {

inline const QString kCredito = QStringLiteral("CRÉDITO");
inline const QString kDebito = QStringLiteral("DÉBITO");
// The mark of the rows a sale posts: its re-save removes these and nothing else, so the credit
// of a settled receivable (same description and document as the sale) is never taken with them.
inline const QString kOrigemVenda = QStringLiteral("VENDA");
// The mark of the rows a service-order payment posts, for the same reason.
inline const QString kOrigemServico = QStringLiteral("SERVICO");
// The marks of a settled receivable's credit and a paid payable's debit; the row also carries the
// account's code (`conta`) and row (`contalinha`), so a re-save of the account finds its posting
// and no other row of that code takes it for its own.
inline const QString kOrigemReceber = QStringLiteral("RECEBER");
inline const QString kOrigemPagar = QStringLiteral("PAGAR");

// One movement as a writer hands it over; the code and the date are the posting's.
struct Lancamento {
    QString tp;          // kCredito or kDebito, nothing else
    QString descritivo;
    QString documento;
    QString forma;       // a payment method's name, a bank-slip number or empty
    QString valor;       // the money text of the writer's screen, stored unchanged
    QString origem = {}; // kOrigemVenda, kOrigemServico, kOrigemReceber, kOrigemPagar or empty
    QString conta = {};  // the settled account's code (kOrigemReceber, kOrigemPagar)
    qint64 contaLinha = 0; // and its row in the accounts file
};

// "Venda - " followed by the sale number: the description of a sale's postings.
QString descritivoVenda(const QString& numero);
// "Serviço - " followed by the service-order number.
QString descritivoServico(const QString& numeroOS);

// The generated postings, one per writer.
Lancamento lancamentoVenda(const QString& numero, const QString& forma, const QString& valor);
Lancamento lancamentoServico(const QString& numeroOS, const QString& forma, const QString& valor);
// Till: "Abertura CX " / "Fecha CX " followed by the time of day (hh:mm:ss), no document or method.
Lancamento lancamentoAbertura(const QTime& hora, const QString& valor);
Lancamento lancamentoFechamento(const QTime& hora, const QString& valor);
// A settled receivable (credit) or a paid payable (debit): the account's description, document
// number, bank-slip number and the amount received or paid.
Lancamento lancamentoQuitacao(const QString& descritivo, const QString& documento, const QString& boleto,
                              const QString& valor);
Lancamento lancamentoPagamento(const QString& descritivo, const QString& documento, const QString& boleto,
                               const QString& valor);
// A stock document paid from the till: the supplier's name and the document's number, no method.
Lancamento lancamentoEstoque(const QString& fornecedor, const QString& documento, const QString& valor);

// Posts one movement under the next code (highest plus one, six digits), dated today. Runs inside
// the caller's open transaction on `livro` (cavoro18.Mdb), else in one of its own. Returns the
// code. A kind other than "CRÉDITO" or "DÉBITO" is refused (DbError) and nothing is written.
QString lancacaixa(Db& livro, const Lancamento& l);
// Opens the cash book and posts in a transaction of its own.
QString lancacaixa(const Lancamento& l);

// Rewrites the entry `codigo` (the entry editor's save of an existing entry): the same code and
// the same day (an edit never moves an entry to another day's book), the columns the entry does
// not carry kept; added dated today when no row has the code (deleted meanwhile). Only the row
// `linha` (the entry's row, as the editor loaded it; 0: the first row of the code) is rewritten: an
// old book may hold one code on two rows, each an entry of its own. Only the values that differ
// from the stored row are written (a value left alike keeps its stored form and its Null).
void regravaLancamento(Db& livro, const QString& codigo, const Lancamento& l, qint64 linha = 0);

// The next code of a receivable or payable (`contas`, the accounts file, inside the write that
// stores it): above every code of the accounts and every code given before, and above every
// account code the book's postings of `origem` (kOrigemReceber, kOrigemPagar) carry, so a posting
// left by a deleted account of an older file never answers for a new account.
QString proximaConta(Db& contas, Db& livro, const QString& origem);

// Removes every earlier posting of a sale: the sale's own rows with its number in `DOCUMENTO`
// and "Venda - " + number in `DESCRITIVO`. Returns how many rows went. Each posting removed is
// announced deleted once the caller's write commits (its editor clears); so are those below.
qint64 removeLancamentosVenda(Db& livro, const QString& numero);
// Removes the postings a service-order payment made on `desde` or later: its number in
// `DOCUMENTO`, "Serviço - " + number in `DESCRITIVO`, posted by the payment (a settled
// receivable's credit stays, and so do earlier days' postings). Returns how many rows went.
qint64 removeLancamentosServico(Db& livro, const QString& numeroOS, const QDate& desde);

// The balance of the whole cash book: every credit minus every debit, each total taken as shown
// (two decimals) before subtracting (the finance menu's N3).
Money saldoCaixa(Db& livro);
Money saldoCaixa();

// The credits and debits posted on one day (the day view and the cash flow).
struct MovimentoDia {
    Money creditos;
    Money debitos;
    Money saldo() const { return creditos - debitos; }
};
MovimentoDia movimentoDoDia(const Db& livro, const QDate& dia);

}  // namespace cavoro::caixa
