/*
 * Fills receivables, stores them as rows of `cada`, and finds them again by the document that made
 * them. The builders only fill a ContaReceber; incluiConta gives it a code and inserts it,
 * regravaConta rewrites it, and both take their columns from campos. A row belongs to its document
 * through A3, A11 and A2 together, so the description must be built the same way when writing and
 * when searching. The removals touch open rows only; settled rows are counted and summed, so a
 * caller can take them off what is owed.
 */
#include "accounts/receber_regras.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/clock.h"
#include "common/textfold.h"

namespace cavoro::receber {
namespace {

const QString kTabela = QStringLiteral("cada");

// Lists the columns of one row for an insert or an update. An invalid due date is written as null,
// but an invalid settlement date leaves A8 out of the list altogether, so an update that must
// clear A8 has to add it itself.
Fields campos(const QString& codigo, const ContaReceber& c) {
    Fields f{{QStringLiteral("CD"), codigo},
             {QStringLiteral("A1"), c.vencimento.isValid() ? QVariant(c.vencimento) : QVariant()},
             {QStringLiteral("A2"), c.status},
             {QStringLiteral("A3"), c.documento},
             {QStringLiteral("A4"), c.valor},
             {QStringLiteral("A5"), c.cliente},
             {QStringLiteral("A6"), c.obs},
             {QStringLiteral("A7"), c.grupo}};
    if (c.recebidoEm.isValid()) f.push_back({QStringLiteral("A8"), c.recebidoEm});
    f.push_back({QStringLiteral("A9"), c.valorRecebido});
    f.push_back({QStringLiteral("A10"), c.boleto});
    f.push_back({QStringLiteral("A11"), c.descritivo});
    return f;
}

// The open receivables a document made: its number and its description.
qint64 removeContasAbertas(Db& contas, const QString& numero, const QString& descritivo) {
    Transaction escrita(contas);
    const qint64 n = contas.apagaAnunciando(kTabela, QStringLiteral("cd"), QStringLiteral("A3 = ? AND A11 = ? AND A2 = ?"),
                                            {numero, descritivo, kAberta});
    escrita.commit();
    return n;
}

// The settled accounts a sale or a service order wrote, by their number and description.
Quitadas quitadas(const Db& contas, const QString& numero, const QString& descritivo) {
    // Sums A4, the amount the receivable was for, not A9, the amount received: one of 100,00
    // settled with 90,00 counts as 100,00 covered. With no settled row the result is zero and
    // zero.
    Quitadas q;
    contas.forEach(QStringLiteral("SELECT A4 FROM cada WHERE A3 = ? AND A11 = ? AND A2 = ?"),
                   {numero, descritivo, kQuitada}, [&](const Row& r) {
                       ++q.quantas;
                       q.valor += Money::fromText(r.text(QStringLiteral("A4")));
                   });
    return q;
}

}  // namespace

QString clienteDaVenda(const QString& cliente) {
    return cliente.isEmpty() ? QStringLiteral("Consumidor") : cliente;
}

ContaReceber contaDaVenda(const QString& numero, const QString& cliente, const QString& valor) {
    ContaReceber c;
    c.vencimento = hoje();
    c.documento = numero;
    c.valor = valor;
    c.cliente = clienteDaVenda(cliente);
    c.descritivo = caixa::descritivoVenda(numero);
    return c;
}

// The client is taken as given, with no "Consumidor" for an empty one as in a sale.
ContaReceber contaDoServico(const QString& numeroOS, const QString& cliente, const QString& valor) {
    ContaReceber c;
    c.vencimento = hoje();
    c.documento = numeroOS;
    c.valor = valor;
    c.cliente = cliente;
    c.descritivo = caixa::descritivoServico(numeroOS);
    return c;
}

// The description holds the client and not the number, so the number in A3 is what tells two
// orders of one client apart.
ContaReceber contaDoPedido(const QString& numeroPedido, const QString& cliente, const QDate& data,
                           const QString& valor) {
    ContaReceber c;
    c.vencimento = data;
    c.documento = numeroPedido;
    c.valor = valor;
    c.cliente = cliente;
    c.descritivo = QStringLiteral("Obra: ") + cliente;
    return c;
}

QString incluiConta(Db& contas, Db& livro, const ContaReceber& c) {
    Transaction escrita(contas);
    // Inside the write lock: no other copy of the program can take this code before the insert.
    const QString codigo = caixa::proximaConta(contas, livro, caixa::kOrigemReceber);
    contas.insert(kTabela, campos(codigo, c));
    escrita.commit();
    return codigo;
}

QString incluiConta(Db& contas, const ContaReceber& c) {
    Db livro = Db::open(arq::cavoro18());
    return incluiConta(contas, livro, c);
}

QString incluiConta(const ContaReceber& c) {
    Db contas = Db::open(arq::cavoro7());
    return incluiConta(contas, c);
}

void regravaConta(Db& contas, const QString& codigo, const ContaReceber& c, qint64 linha) {
    Transaction escrita(contas);
    Fields f = campos(codigo, c);
    // campos leaves A8 out when there is no settlement date. Without this null, a receivable that
    // goes back to open would keep its old date.
    if (!c.recebidoEm.isValid()) f.push_back({QStringLiteral("A8"), QVariant()});
    // The receivable is its row: another row an older file holds under the same code stays.
    const QVariant r = linha > 0 ? QVariant(linha)
                                 : contas.scalar(QStringLiteral("SELECT rowid FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {codigo});
    // A null `r` means the code has no row, and the update is then not tried. A given `linha` must
    // also still carry `codigo`: if row 12 now holds another code, the update changes nothing and
    // the receivable is inserted instead of overwriting that row.
    if (r.isNull() || contas.update(kTabela, f, QStringLiteral("rowid = ? AND cd = ?"), {r, codigo}) == 0)
        contas.insert(kTabela, campos(codigo, c));
    escrita.commit();
}

qint64 removeContasVenda(Db& contas, const QString& numero) {
    return removeContasAbertas(contas, numero, caixa::descritivoVenda(numero));
}

Quitadas contasVendaQuitadas(const Db& contas, const QString& numero) {
    return quitadas(contas, numero, caixa::descritivoVenda(numero));
}

QDate vencimentoContaVenda(const Db& contas, const QString& numero) {
    const auto r = contas.first(QStringLiteral("SELECT A1 FROM cada WHERE A3 = ? AND A11 = ? AND A2 = ? ORDER BY rowid LIMIT 1"),
                                {numero, caixa::descritivoVenda(numero), kAberta});
    return r ? r->date(QStringLiteral("A1")) : QDate();
}

qint64 removeContasPedido(Db& contas, const QString& numeroPedido) {
    Transaction escrita(contas);
    // Matches the start of A11 only, so the rows are found even when the order's client has been
    // changed since they were written.
    const qint64 n = contas.apagaAnunciando(kTabela, QStringLiteral("cd"), QStringLiteral("A3 = ? AND parece(A11, ?) AND A2 = ?"),
                                            {numeroPedido, comeca(QStringLiteral("Obra: ")), kAberta});
    escrita.commit();
    return n;
}

qint64 removeContasServico(Db& contas, const QString& numeroOS) {
    return removeContasAbertas(contas, numeroOS, caixa::descritivoServico(numeroOS));
}

Quitadas contasServicoQuitadas(const Db& contas, const QString& numeroOS) {
    return quitadas(contas, numeroOS, caixa::descritivoServico(numeroOS));
}

Money totalEmAberto(Db& contas) {
    // The amounts the file keeps per status, compared as the status column compares.
    return contas.somaMantida(QStringLiteral("cada"), QStringLiteral("porSituacao"), QStringLiteral("chave = ? COLLATE NOCASE"), {kAberta})
        .soma;
}

Money totalEmAberto() {
    Db contas = Db::open(arq::cavoro7());
    return totalEmAberto(contas);
}

Money totalEmAberto(const Db& contas, const QDate& de, const QDate& ate) {
    // The upper bound is the day after `ate`, exclusive, so a due date stored with a time on the
    // last day still counts: up to 31/03 is asked as before 01/04.
    return contas.money(QStringLiteral("SELECT somavalor(a4) FROM cada WHERE a1 >= ? AND a1 < ? AND a2 = ?"),
                {de, ate.addDays(1), kAberta});
}

}  // namespace cavoro::receber
