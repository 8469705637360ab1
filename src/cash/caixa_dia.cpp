/*
 * Turns cash-book rows into listed lines, totals and summary text, and writes edited entries back.
 * The day and print listings add up their totals while reading, whereas the paged listing takes
 * its lines from linhaDe() and its sums from totaisDoLivro(). Each line carries the stamp of its
 * row, and deleting or rewriting an entry depends on that stamp. The editor's path is leEntrada(),
 * confereEntrada() and then gravaEntrada(), which renews the stamp for the next save. No state is
 * kept here between calls.
 */
#include "cash/caixa_dia.h"

#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/cadastro.h"
#include "common/clock.h"
#include "common/textfold.h"

#include <QSet>
#include <stdexcept>

namespace cavoro::caixa {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");
const QString kTracos = QString(47, u'-');

// Halves move away from zero on both sides: 0,125 becomes 0,13 and -0,125 becomes -0,13.
Money comoMostrado(const Money& m) { return m.rounded(2, Money::Rounding::HalfAwayFromZero); }

// The query must return rowid and all the columns, since the stamp is made from the row. A row
// whose tp is neither kind is still listed, with both amount cells empty and no effect on the
// totals.
ListaCaixa lista(const Db& livro, const QString& sql, const Params& p) {
    ListaCaixa l;
    livro.forEach(sql, p, [&](const Row& r) {
        LinhaCaixa x{r.text(QStringLiteral("DESCRITIVO")), r.text(QStringLiteral("DOCUMENTO")), {}, {},
                     r.text(QStringLiteral("FORMA")), r.text(QStringLiteral("cd")),
                     Carimbo::daLinha(livro, QStringLiteral("cada"), QStringLiteral("cd"), r)};
        const QString tp = r.text(QStringLiteral("tp"));
        const Money v = r.money(QStringLiteral("valor"));
        if (tp == kCredito) {
            x.credito = v.format(kFmt);
            // Rounding after each addition is not the same as rounding once at the end: two
            // credits of 10,004 give 10,00 and then 20,00, while their plain sum, 20,008, would
            // show as 20,01.
            l.creditos = comoMostrado(l.creditos + v);
        } else if (tp == kDebito) {
            x.debito = v.format(kFmt);
            l.debitos = comoMostrado(l.debitos + v);
        }
        l.linhas.push_back(std::move(x));
    });
    return l;
}

// Every column with the row: each line keeps its row's stamp.
const QString kColunas = QStringLiteral("SELECT rowid, * FROM cada ");

}  // namespace

// Fills the same cells as lista(), but for a single row and without totals, and takes the stamp
// from the file layout instead of an open book. A change to the columns of one belongs in the
// other too.
LinhaCaixa linhaDe(const Row& r) {
    LinhaCaixa x{r.text(QStringLiteral("DESCRITIVO")), r.text(QStringLiteral("DOCUMENTO")), {}, {},
                 r.text(QStringLiteral("FORMA")), r.text(QStringLiteral("cd")),
                 Carimbo::daLinha(arq::cavoro18(), QStringLiteral("cada"), QStringLiteral("cd"), r)};
    const QString tp = r.text(QStringLiteral("tp"));
    if (tp == kCredito) x.credito = r.money(QStringLiteral("valor")).format(kFmt);
    else if (tp == kDebito) x.debito = r.money(QStringLiteral("valor")).format(kFmt);
    return x;
}

LeitorPaginado leitorDeTodos() {
    // All columns are asked for because linhaDe() reads its cells and builds the stamp from the
    // row it is given.
    return LeitorPaginado(arq::cavoro18(), QStringLiteral("*"), {QStringLiteral("cd")});
}

// A cent is 100 of the units valor() returns, and integer division in SQLite drops the remainder
// towards zero. Adding 50 first, or subtracting it below zero, gives the rounding: 12350 becomes
// 124 and then 12400, and -12350 becomes -12400.
TotaisLivro totaisDoLivro(const Db& livro) {
    // Each value in cents as shown (half away from zero), summed exactly in integer units: the
    // same as a running total taken as shown after every entry. The kinds compare exactly.
    const auto r = livro.first(QStringLiteral(
        "SELECT SUM(CASE WHEN tp = ? COLLATE BINARY THEN c END), SUM(CASE WHEN tp = ? COLLATE BINARY THEN c END) FROM "
        "(SELECT tp, CASE WHEN v >= 0 THEN (v + 50) / 100 ELSE (v - 50) / 100 END * 100 AS c FROM "
        "(SELECT tp, valor(valor) AS v FROM cada))"),
        {kCredito, kDebito});
    if (!r) return {};
    return {moneyOf(r->value(0)), moneyOf(r->value(1))};
}

ListaCaixa lancamentosDoDia(const Db& livro, const QDate& dia) {
    // Entries of one day share the day: the code keeps them in the order they were posted.
    return lista(livro, kColunas + QStringLiteral("WHERE data >= ? AND data < ? ORDER BY data, cd"),
                 {dia, dia.addDays(1)});
}

ListaCaixa todosOsLancamentos(const Db& livro) { return lista(livro, kColunas + QStringLiteral("ORDER BY cd"), {}); }

// Works in two passes: the day's payments are first summed by method name, then the methods table
// decides which rows appear and in what order. A payment whose method is not in that table
// therefore enters neither a row nor totalVendas, though its sale's discount is still counted.
Recebimentos recebimentosDoDia(const Db& formas, const Db& pagamentos, const QDate& dia) {
    Recebimentos r;
    // The payments of the day by their method's exact name (letter case and accents counting),
    // and each sale's discount once: the sale writes it on every one of its payment rows.
    QHash<QString, Money> porNome;
    QSet<QString> vendas;
    Money descontos;
    pagamentos.forEach(QStringLiteral("SELECT nrvenda, forma, valor, dd2 FROM cada WHERE data >= ? AND data < ?"),
                       {dia, dia.addDays(1)}, [&](const Row& p) {
                           porNome[p.text(QStringLiteral("forma"))] += p.money(QStringLiteral("valor"));
                           const QString venda = p.text(QStringLiteral("nrvenda"));
                           // A sale paid in two parts carries its discount on both rows; with 5,00
                           // on each, only the first adds to the sum, giving 5,00 and not 10,00.
                           if (!vendas.contains(venda)) {
                               vendas.insert(venda);
                               descontos += p.money(QStringLiteral("dd2"));
                           }
                       });
    for (const Row& f : formas.query(QStringLiteral("SELECT nome FROM cada ORDER BY nome_k"))) {
        const QString nome = f.text(QStringLiteral("nome"));
        // A method without payments gets a zero amount. Rounding comes before the addition, so the
        // total is the sum of the figures shown.
        const Money v = comoMostrado(porNome.value(nome));
        r.porForma.push_back({nome, v});
        r.totalVendas += v;
    }
    r.totalDescontos = comoMostrado(descontos);
    return r;
}

void apagaLancamento(Db& livro, const Carimbo& listado) {
    Transaction t(livro);
    apagaLinha(livro, listado);
    t.commit();
    // The announcement waits for the commit, so an editor is not cleared for a deletion that did
    // not go through.
    anunciaApagado(listado);
}

std::optional<QString> operacaoDigitada(const QString& texto) {
    const QStringList tipos{kCredito, kDebito};
    const int i = opcaoDigitada(tipos, texto);
    if (i < 0) return std::nullopt;
    // Returns the constant and not the typed text, because the listings compare tp exactly.
    return tipos[i];
}

Recusa confereEntrada(const Entrada& e) {
    if (!operacaoDigitada(e.operacao)) return Recusa::Operacao;
    const FalhaValor f = confereCentavos(e.valor);
    // NaoNumero is let through here so that the next check answers it with Valor. "0,00" also gets
    // past this line and is refused there as zero.
    if (f != FalhaValor::Nenhuma && f != FalhaValor::NaoNumero) return Recusa::ValorEmCentavos;
    const auto v = Money::parse(e.valor.trimmed());
    if (e.valor.trimmed().isEmpty() || !v || v->isZero()) return Recusa::Valor;
    if (e.descritivo.isEmpty()) return Recusa::Descritivo;
    return Recusa::Nenhuma;
}

QString gravaEntrada(Db& livro, const QString& codigo, const Entrada& e, Carimbo& carimbo) {
    const std::optional<QString> tipo = operacaoDigitada(e.operacao);
    // The operation is checked again before the transaction begins, so a caller that skipped
    // confereEntrada() cannot store an unknown kind. This throws a runtime_error, not a DbError.
    if (!tipo) throw std::runtime_error(kMsgOperacao.toStdString());
    const Lancamento l{*tipo, e.descritivo, e.documento, e.forma, e.valor};
    Transaction t(livro);
    QString cd = codigo;
    if (cd.isEmpty()) {
        cd = lancacaixa(livro, l);
    } else {
        // Comparing and rewriting share one transaction, and the comparison comes first, so a row
        // that changed since loading is not overwritten.
        carimbo.confere(livro, cd);
        regravaLancamento(livro, cd, l, carimbo.linha());
    }
    // The entry's row: the one loaded, or the one just posted (by its code: a code just taken is
    // above every code of the book, so its row is the newest one holding it).
    const qint64 linha = carimbo.linha() > 0 && !codigo.isEmpty()
                             ? carimbo.linha()
                             : livro.scalar(QStringLiteral("SELECT rowid FROM cada WHERE cd = ? ORDER BY rowid DESC LIMIT 1"), {cd}).toLongLong();
    Carimbo novo = Carimbo::daLinha(livro, QStringLiteral("cada"), QStringLiteral("cd"), linha);
    t.commit();
    // The caller's stamp is replaced only after the commit; if anything before this throws, it
    // still describes the entry as it was loaded.
    carimbo = std::move(novo);
    return cd;
}

// When a row number is given, the code must match as well, so a row now holding another code
// yields nullopt. Without one, the lowest rowid with that code is taken.
std::optional<EntradaGravada> leEntrada(const Db& livro, const QString& codigo, qint64 linha) {
    const auto r = linha > 0 ? livro.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE rowid = ? AND cd = ?"),
                                           {linha, codigo})
                             : livro.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"),
                                           {codigo});
    if (!r) return std::nullopt;
    return EntradaGravada{{r->text(QStringLiteral("tp")), r->text(QStringLiteral("DESCRITIVO")),
                           r->text(QStringLiteral("DOCUMENTO")), r->text(QStringLiteral("FORMA")),
                           r->text(QStringLiteral("valor"))},
                          r->text(QStringLiteral("cd")),
                          r->date(QStringLiteral("data")),
                          Carimbo::daLinha(livro, QStringLiteral("cada"), QStringLiteral("cd"), *r)};
}

// The credit, debit and balance labels are padded to equal length so that their amounts start in
// the same column. Those amounts arrive as finished texts; only the takings per method are
// formatted here.
QStringList linhasResumo(const ResumoDia& r) {
    QStringList l{QStringLiteral(" "), QStringLiteral(" "), kTracos, QStringLiteral("  ") + r.empresa,
                  QStringLiteral("  Caixa - Data: ") + (r.data.isValid() ? r.data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("todas as datas")),
                  kTracos,
                  QStringLiteral(" Total de creditos R$ ") + r.creditos,
                  QStringLiteral(" Total de debitos  R$ ") + r.debitos,
                  QStringLiteral(" Saldo do dia      R$ ") + r.saldo, kTracos,
                  QStringLiteral(" Formas de recebimentos")};
    for (const auto& [forma, valor] : r.recebimentos)
        l << QStringLiteral(" ") + forma + QStringLiteral(" R$ ") + valor.format(kFmt);
    l << kTracos << QStringLiteral(" ") + r.totalDescontos << QStringLiteral(" ") + r.totalVendas
      << QStringLiteral(" ") << kTracos;
    for (int i = 0; i < 4; ++i) l << QStringLiteral(" ");
    return l;
}

// An accepted text is returned exactly as it came, not reformatted: "120,50" stays, "-15,00"
// becomes "0,00". The parsed value is compared only after the tests for an empty or unreadable
// text.
QString retiradaProposta(const QString& saldoNaTela) {
    const auto v = Money::parse(saldoNaTela.trimmed());
    if (saldoNaTela.trimmed().isEmpty() || !v || *v < Money()) return QStringLiteral("0,00");
    return saldoNaTela;
}

QString rotuloTotalVendas(const Money& m) { return QStringLiteral("Total Vendas  R$: ") + m.format(kFmt); }
QString rotuloTotalDescontos(const Money& m) { return QStringLiteral("Total Descontos  R$: ") + m.format(kFmt); }

}  // namespace cavoro::caixa
