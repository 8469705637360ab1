#pragma once
// The receivables record: the one unit through which every writer adds a receivable (the editor,
// the sale, the service-order payment, the order's schedule), the rows those writers add, and the
// open totals of the finance menu and the cash flow.
#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>

namespace cavoro::receber {

inline const QString kAberta = QStringLiteral("Receber");    // open
inline const QString kQuitada = QStringLiteral("Recebido");  // settled

struct ContaReceber {
    QDate vencimento;                   // A1, the due date (an invalid date is stored empty)
    QString status = kAberta;           // A2
    QString documento;                  // A3
    QString valor;                      // A4, money text stored unchanged
    QString cliente;                    // A5
    QString obs;                        // A6
    QString grupo;                      // A7
    QDate recebidoEm;                   // A8, written only when it is a date
    QString valorRecebido = QStringLiteral("0");  // A9
    QString boleto;                     // A10
    QString descritivo;                 // A11
};

// The client of a sale's receivable: the sale's client, "Consumidor" when none was named.
QString clienteDaVenda(const QString& cliente);
// A sale's receivable for one method credited to "Receber": due today, open, the sale number,
// the amount, the client, "Venda - " followed by the number.
ContaReceber contaDaVenda(const QString& numero, const QString& cliente, const QString& valor);
// A service order's receivable: due today, the order's number in A3, its client in A5,
// "Serviço - " + number.
ContaReceber contaDoServico(const QString& numeroOS, const QString& cliente, const QString& valor);
// An order's receivable for one schedule line: due on the line's date, "Obra: " + the client.
ContaReceber contaDoPedido(const QString& numeroPedido, const QString& cliente, const QDate& data,
                           const QString& valor);

// Adds a receivable under the next code (caixa::proximaConta: above the receivables' codes and
// those the cash book's settlement credits carry). Runs inside the caller's open transaction on
// `contas` (cavoro7.Mdb), else in one of its own; `livro` is the cash book (cavoro18.Mdb), the
// caller's handle when its write holds it. Returns the code.
QString incluiConta(Db& contas, Db& livro, const ContaReceber& c);
// The same for a write that does not hold the cash book (an order's schedule): the book is read
// beside it; only an account's save writes the codes read there, under the receivables' lock.
QString incluiConta(Db& contas, const ContaReceber& c);
QString incluiConta(const ContaReceber& c);
// Rewrites the receivable `codigo` with every column of `c`: its row `linha` (0: the first row of the
// code), never another row an older file holds under the code; added when the code has no row.
void regravaConta(Db& contas, const QString& codigo, const ContaReceber& c, qint64 linha = 0);

// Removes every earlier open receivable of a sale: its number in A3 and "Venda - " + number in
// A11, whatever the client. A receivable already settled stays: it records money that came in.
// Each receivable removed (here and below) is announced deleted once the caller's write commits.
qint64 removeContasVenda(Db& contas, const QString& numero);
// The receivables of a sale already settled: how many and the amount they cover (their A4).
struct Quitadas {
    int quantas = 0;
    Money valor;
};
Quitadas contasVendaQuitadas(const Db& contas, const QString& numero);
// The due date of a sale's first open receivable; invalid when it has none.
QDate vencimentoContaVenda(const Db& contas, const QString& numero);
// Removes every earlier open receivable of an order's schedule: its number in A3 and a description
// "Obra: ..." (a sale or a service order that happens to share the number keeps its own).
qint64 removeContasPedido(Db& contas, const QString& numeroPedido);
// Removes every earlier open receivable of a service-order payment (its number in A3 and
// "Serviço - " + number in A11); settled ones stay.
qint64 removeContasServico(Db& contas, const QString& numeroOS);
// The receivables of a service-order payment already settled: how many and the amount they cover.
Quitadas contasServicoQuitadas(const Db& contas, const QString& numeroOS);

// The total of the open receivables (the finance menu's n1).
Money totalEmAberto(Db& contas);
Money totalEmAberto();
// The open receivables due between two days, both included (the cash flow).
Money totalEmAberto(const Db& contas, const QDate& de, const QDate& ate);

}  // namespace cavoro::receber
