/*
 * Builds the rows the reports print: SELECTs over the data files become lists of named values,
 * with the header columns repeated on every row. A caller passes a Cabecalho and usually a
 * Periodo; limites() turns the period into bound values, a statement reads the file, and linha()
 * or doPeriodo() puts the results under the column names the row is to carry, which often differ
 * from the source columns. No state is kept between calls. Two reports take more than one step:
 * estoque() computes the stock that estoqueRascunho() turns into rows, and percentuaisDe() and
 * recusaPercentual() supply and check the percentages for comissoes().
 */
#include "reports/relatorios_regras.h"

#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/dates.h"
#include "registers/arquivos.h"
#include "reports/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/arquivos.h"
#include "common/textfold.h"

#include <QHash>

namespace cavoro::relat {
namespace {

const QString kCada = QStringLiteral("cada");

// The period as bound values of "col >= ? AND col < ?": the whole last day belongs to it, also
// where a file keeps a time beside the date.
Params limites(const Periodo& p) { return {p.de, p.ate.addDays(1)}; }

// The header columns come first in every row. Without the period, empe3 is absent from the row
// rather than present with an empty text.
Fields cabecalho(const Cabecalho& c, bool comPeriodo = true) {
    Fields f{{QStringLiteral("empe1"), c.empresa}, {QStringLiteral("empe2"), c.titulo}};
    if (comPeriodo) f.emplace_back(QStringLiteral("empe3"), c.periodo);
    return f;
}

// A row with the header columns and the data columns.
Fields linha(const Cabecalho& c, std::initializer_list<std::pair<QString, QVariant>> dados, bool comPeriodo = true) {
    Fields f = cabecalho(c, comPeriodo);
    // The data columns go after the header ones and nothing checks for a repeated name, so a data
    // column must not be called empe1, empe2 or empe3.
    f.insert(f.end(), dados.begin(), dados.end());
    return f;
}

// A column of a source row as text ("" for Null, dd/mm/yyyy for a date).
QString t(const Row& r, const char* col) { return r.text(QString::fromLatin1(col)); }
// The same by the column's place in the statement (long reads: no search by name per value).
QString t(const Row& r, int i) {
    // The type decides the text: Null gives "", a date goes through mostraData(), and a date with
    // a time keeps its time to the second. Whatever else arrives is written by QVariant itself,
    // with no money or quantity formatting.
    const QVariant v = r.value(i);
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return mostraData(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

// The period's rows of one file, each as the header columns and the named source columns.
std::vector<Fields> doPeriodo(const Cabecalho& c, const Periodo& p, const FileLayout& arquivo, const QString& sql,
                              std::initializer_list<std::pair<const char*, const char*>> campos) {
    // The statement must have exactly two placeholders, first day and then day after the last,
    // because limites() binds them in that order. In `campos` the first name of each pair is the
    // one the row carries and the second is the source column.
    std::vector<Fields> out;
    Db db = Db::open(arquivo);
    db.forEach(sql, limites(p), [&](const Row& r) {
        Fields f = cabecalho(c);
        for (const auto& [nome, coluna] : campos) f.emplace_back(QString::fromLatin1(nome), t(r, coluna));
        out.push_back(std::move(f));
    });
    return out;
}

// Takes the first column of each result row, whatever its name, so the wanted column must come
// first in the SELECT. The statement runs without bound values and must have no placeholder.
QStringList lista(const FileLayout& arquivo, const QString& sql) {
    QStringList out;
    Db db = Db::open(arquivo);
    db.forEach(sql, {}, [&](const Row& r) { out << r.text(r.names().first()); });
    return out;
}

// A number text as the program writes quantities and computed amounts: decimal comma, no
// grouping, only the decimals it has ("25", "3,75", "59,7").
QString plano(Money m) { return textoQuantidade(m); }

}  // namespace

QString textoPeriodo(const Periodo& p) {
    return QStringLiteral("Data inicial: ") + mostraData(p.de) + QStringLiteral(" Data final: ") + mostraData(p.ate);
}

// --- lists

QStringList nomesClientes() { return lista(arq::cavoro2(), QStringLiteral("SELECT a1 FROM cada ORDER BY A1_k, rowid")); }
QStringList nomesFornecedores() {
    return lista(arq::cavoro3(), QStringLiteral("SELECT a1 FROM cada ORDER BY A1_k, rowid"));
}
QStringList nomesProdutos() { return lista(arq::cavoro6(), QStringLiteral("SELECT a3 FROM cada ORDER BY A3_k, rowid")); }
// Grouping also by a2 and cd means that a name registered twice with different codes is listed
// twice here, whereas usuarios() groups by a1_k alone and lists it once.
QStringList vendedores() {
    return lista(arq::cavoro5(), QStringLiteral("SELECT a1 FROM cada GROUP BY a1_k, a2, cd ORDER BY a1_k"));
}
QStringList usuarios() { return lista(arq::cavoro5(), QStringLiteral("SELECT a1 FROM cada GROUP BY a1_k ORDER BY a1_k")); }

// --- quotes, clients, products

std::vector<Fields> orcamentos(const Cabecalho& c, const Periodo& p) {
    // The quote's client, total and number are read from its lines, and the GROUP BY folds equal
    // ones: five lines with the same date, client, total and doc give one row. Lines of one doc
    // that differ in any of the four give a row for each variant.
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro11());
    db.forEach(QStringLiteral("SELECT data, cliente, totalorca, doc FROM cada WHERE data >= ? AND data < ? "
                              "GROUP BY data, cliente, totalorca, doc ORDER BY data"),
               limites(p), [&](const Row& r) {
                   out.push_back(linha(c, {{QStringLiteral("data"), t(r, "data")},
                                           {QStringLiteral("cliente"), t(r, "cliente")},
                                           {QStringLiteral("totalorca"), t(r, "totalorca")},
                                           {QStringLiteral("doc"), t(r, "doc")}}));
               });
    return out;
}

std::vector<Fields> clientes(const Cabecalho& c, const Periodo& p) {
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro2());
    db.forEach(QStringLiteral("SELECT * FROM cada WHERE data >= ? AND data < ? ORDER BY data, rowid"), limites(p),
               [&](const Row& r) {
                   // Three output columns join two source columns with two blanks between them: a1
                   // from A1 and A2, a6 from A6 and A7, a9 from A9 and A10. When the second is
                   // empty the text still ends in the two blanks.
                   out.push_back(linha(c, {{QStringLiteral("a1"), t(r, "A1") + QStringLiteral("  ") + t(r, "A2")},
                                           {QStringLiteral("a3"), t(r, "A3")},
                                           {QStringLiteral("a4"), t(r, "A4")},
                                           {QStringLiteral("a5"), t(r, "A5")},
                                           {QStringLiteral("a6"), t(r, "A6") + QStringLiteral("  ") + t(r, "A7")},
                                           {QStringLiteral("a8"), t(r, "A8")},
                                           {QStringLiteral("a9"), t(r, "A9") + QStringLiteral("  ") + t(r, "A10")},
                                           {QStringLiteral("data"), t(r, "data")}}));
               });
    return out;
}

std::vector<Fields> produtos(const Cabecalho& c, const Periodo& p) {
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro6());
    db.forEach(QStringLiteral("SELECT * FROM cada WHERE data >= ? AND data < ? ORDER BY data, rowid"), limites(p),
               [&](const Row& r) {
                   // From a7 on, the row's names no longer match the source: a7 carries A14, and
                   // the vv columns carry A10 to A13 with vv3 skipped. estoque() reads A10 as the
                   // cost and A12 as the sale price, which are vv1 and vv4 here as in
                   // estoqueRascunho().
                   out.push_back(linha(c, {{QStringLiteral("a1"), t(r, "A1")},
                                           {QStringLiteral("a3"), t(r, "A3")},
                                           {QStringLiteral("a4"), t(r, "A4")},
                                           {QStringLiteral("a5"), t(r, "A5")},
                                           {QStringLiteral("a6"), t(r, "A6")},
                                           {QStringLiteral("a7"), t(r, "A14")},
                                           {QStringLiteral("vv1"), t(r, "A10")},
                                           {QStringLiteral("vv2"), t(r, "A11")},
                                           {QStringLiteral("vv4"), t(r, "A12")},
                                           {QStringLiteral("vv5"), t(r, "A13")},
                                           {QStringLiteral("data"), t(r, "data")}}));
               });
    return out;
}

// --- payables and receivables

QString tituloContas(Livro l) {
    return l == Livro::Pagar ? QStringLiteral("Contas a pagar / pagas") : QStringLiteral("Contas a receber / recebidas");
}

std::vector<Fields> contas(Livro l, const Cabecalho& c, const Periodo& p, FiltroConta f, const QString& texto) {
    // Without a filter this falls through to A7, which does no harm because the column is read
    // only when a filter is set.
    const char* coluna = f == FiltroConta::Status ? "a2" : f == FiltroConta::Nome ? "A5" : "A7";
    std::vector<Fields> out;
    Db db = Db::open(l == Livro::Pagar ? arq::cavoro8() : arq::cavoro7());
    // The period runs over a1, the date that the row carries as "data". Both books share this
    // statement and the column mapping below, so their files must keep the same column names.
    db.forEach(QStringLiteral("SELECT * FROM cada WHERE a1 >= ? AND a1 < ? ORDER BY a1, rowid"), limites(p),
               [&](const Row& r) {
                   if (f != FiltroConta::Nenhum) {
                       const QString v = t(r, coluna);
                       // An entry with an empty value never passes a filter, even when the text
                       // searched for is empty too.
                       if (v.isEmpty()) return;
                       // A supplier's payables: the stock editor keeps a typed name without its
                       // quotes, so the names compare under that rule on both sides (exactly
                       // otherwise).
                       if (f == FiltroConta::Nome && l == Livro::Pagar ? nomeSemAspas(v) != nomeSemAspas(texto) : v != texto)
                           return;
                   }
                   // The names cross over here: the output's a1 is the source's A7, while the
                   // source's a1 goes out as "data". Likewise a7 takes A3 and a3 takes A8.
                   out.push_back(linha(c, {{QStringLiteral("data"), t(r, "a1")},
                                           {QStringLiteral("cliente"), t(r, "A5")},
                                           {QStringLiteral("status"), t(r, "a2")},
                                           {QStringLiteral("vv1"), t(r, "a4")},
                                           {QStringLiteral("vv2"), t(r, "A9")},
                                           {QStringLiteral("a1"), t(r, "A7")},
                                           {QStringLiteral("a7"), t(r, "A3")},
                                           {QStringLiteral("a3"), t(r, "A8")}}));
               });
    return out;
}

// --- sales

QString tituloVendas(FiltroVenda f, const QString& texto) {
    switch (f) {
    case FiltroVenda::Cliente: return QStringLiteral("Vendas para o cliente: ") + texto;
    case FiltroVenda::Produto: return QStringLiteral("Vendas do produto: ") + texto;
    case FiltroVenda::Vendedor: return QStringLiteral("Vendas do vendedor: ") + texto;
    // No filter leaves the switch and takes the general title below. The cases name every filter
    // without a default, so a compiler that warns about switches can point out a new one.
    case FiltroVenda::Nenhum: break;
    }
    return kTituloVendas;
}

// One row per sale, not per line: the grouping folds the lines that repeat the same date, client,
// total and doc. Sales of the same date follow their doc.
std::vector<Fields> vendasResumo(const Cabecalho& c, const Periodo& p) {
    return doPeriodo(c, p, arq::cavoro13(),
                     QStringLiteral("SELECT data, cliente, totalorca, doc FROM cada WHERE data >= ? AND data < ? "
                                    "GROUP BY data, cliente, totalorca, doc ORDER BY data, doc"),
                     {{"data", "data"}, {"cliente", "cliente"}, {"totalorca", "totalorca"}, {"doc", "doc"}});
}

namespace {

// Strips only plain blanks, not tabs; a text of blanks alone becomes empty. The product filter
// cuts to 50 characters first and strips afterwards, and the order matters: a long description
// with two leading blanks is stored with 48 characters of its own, so stripping first would leave
// 50 in the filter text and never match.
QString semBrancosIniciais(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    return s.mid(i);
}

}  // namespace

std::vector<Fields> vendasItens(const Cabecalho& c, const Periodo& p, FiltroVenda f, const QString& texto) {
    // The sale stores the client and the product's description cut to 50 characters.
    const QString alvo = f == FiltroVenda::Cliente   ? texto.left(50)
                         : f == FiltroVenda::Produto ? semBrancosIniciais(texto.left(50))
                                                     : texto;
    Db db = Db::open(arq::cavoro13());
    // Each sale of the period with a discount: its line totals less its total (a total that is no
    // number, or above the lines, gives none).
    QHash<QString, Money> descontos;
    // The sale's total repeats on its lines, so MAX picks one value per doc while the line totals
    // are added up. Lines adding up to 100,00 with a total of 90,00 give a discount of 10,00.
    db.forEach(QStringLiteral("SELECT doc, somavalor(total), MAX(totalorca) FROM cada WHERE data >= ? AND data < ? GROUP BY doc"),
               limites(p), [&](const Row& r) {
                   const QString total = t(r, 2);
                   const auto m = Money::parse(total);
                   // A blank total is refused apart from the parse: taken as zero it would turn
                   // the whole sale into discount.
                   if (!m || total.trimmed().isEmpty()) return;
                   const Money desconto = moneyOf(r.value(1)) - *m;
                   // The sale screen never makes a total above its lines: such a row has no discount.
                   if (desconto > Money()) descontos.insert(t(r, 0), desconto);
               });
    // Each line's share of its sale's discount, shared over all the sale's lines in the sale's
    // order as the note shares it. Every line counts, also where the filter lists only some of a
    // sale's lines.
    QHash<qint64, Money> partes;
    // The hash has no fixed order, which is harmless because the shares are stored by rowid. Only
    // sales with a discount cost this extra read.
    for (auto d = descontos.cbegin(); d != descontos.cend(); ++d) {
        std::vector<qint64> linhas;
        std::vector<Money> totais;
        Params params = limites(p);
        // The doc is the first placeholder of the statement, so it goes in front of the two period
        // limits. The same limits as in the sum above keep the discount and the lines it is shared
        // over in step.
        params.insert(params.begin(), d.key());
        // `item` is compared as a number, since as text line "10" would come before line "2" and
        // the shares would be dealt out in another order.
        db.forEach(QStringLiteral("SELECT rowid, total FROM cada WHERE doc = ? AND data >= ? AND data < ? "
                                  "ORDER BY CAST(item AS INTEGER), rowid"),
                   params, [&](const Row& r) {
                       linhas.push_back(r.value(0).toLongLong());
                       totais.push_back(Money::fromText(t(r, 1)));
                   });
        // `linhas` and `totais` are filled together, so quota i belongs to rowid i. Zero quotas
        // are not stored, because a lookup of a missing rowid gives zero anyway.
        const std::vector<Money> quotas = reparteCentavos(d.value(), totais);
        for (size_t i = 0; i < quotas.size(); ++i)
            if (!quotas[i].isZero()) partes.insert(linhas[i], quotas[i]);
    }
    std::vector<Fields> out;
    // The columns by their place in the statement: a month of a busy shop is thousands of lines.
    enum { Data, Quantidade, Codigo, Produto, Total, Custo, Cliente, Totalorca, Doc, Vende, Rowid };
    // The enum above must follow this column list one for one: a column added or moved here
    // without the same change there makes every later t(r, ...) read the wrong value.
    db.forEach(QStringLiteral("SELECT data, quantidade, codigo, produto, total, custo, cliente, totalorca, doc, vende, "
                              "rowid FROM cada WHERE data >= ? AND data < ? ORDER BY data, rowid"),
               limites(p), [&](const Row& r) {
                   const QString totalLinha = t(r, Total);
                   // Zero for a line without a share. For a line total of 60,00 with a share of
                   // 6,00, vv1 reads "6" and vv2 "54"; with no share, vv1 is "0" and vv2 repeats
                   // the stored total text unchanged.
                   const Money parte = partes.value(r.value(Rowid).toLongLong());
                   // A return here only leaves the line out of the list. The shares were worked
                   // out before, over the whole sale, so filtering does not change them.
                   switch (f) {
                   case FiltroVenda::Nenhum: break;
                   case FiltroVenda::Cliente: {
                       const QString v = t(r, Cliente);
                       if (v.isEmpty() || v != alvo) return;
                       break;
                   }
                   case FiltroVenda::Produto: {
                       const QString v = t(r, Produto);
                       // The stored description loses its leading blanks as the filter text did,
                       // so both sides compare under the same rule.
                       if (v.isEmpty() || semBrancosIniciais(v) != alvo) return;
                       break;
                   }
                   case FiltroVenda::Vendedor: {
                       // The seller must match exactly, letter case included, whereas comissoes()
                       // compares the same column under the TEXTO collation.
                       const QString v = t(r, Vende);
                       if (v.isEmpty() || v != alvo) return;
                       break;
                   }
                   }
                   const QString quantidade = t(r, Quantidade);
                   // The row's "unitario" is the cost of the whole line, not a unit price: a cost
                   // of 3,50 and a quantity of 2 give "7".
                   const Money custo = Money::fromText(t(r, Custo)) * Money::fromText(quantidade);
                   out.push_back(linha(c, {{QStringLiteral("data"), t(r, Data)},
                                           {QStringLiteral("quantidade"), quantidade},
                                           {QStringLiteral("codigo"), t(r, Codigo)},
                                           {QStringLiteral("produto"), t(r, Produto)},
                                           {QStringLiteral("total"), totalLinha},
                                           {QStringLiteral("unitario"), plano(custo)},
                                           {QStringLiteral("cliente"), t(r, Cliente)},
                                           {QStringLiteral("totalorca"), t(r, Totalorca)},
                                           {QStringLiteral("doc"), t(r, Doc)},
                                           // Without a share the line's own total text stands (most sales).
                                           {QStringLiteral("vv1"), parte.isZero() ? QStringLiteral("0") : plano(parte)},
                                           {QStringLiteral("vv2"), parte.isZero() ? totalLinha
                                                                                  : plano(Money::fromText(totalLinha) - parte)}}));
               });
    return out;
}

// Payments reuse the column names of the sales rows: doc is the sale number, total the amount paid
// and cliente the form of payment. A sale paid in two forms has two rows.
std::vector<Fields> vendasPagamentos(const Cabecalho& c, const Periodo& p) {
    return doPeriodo(c, p, arq::cavoro24(),
                     QStringLiteral("SELECT data, nrvenda, valor, forma FROM cada WHERE data >= ? AND data < ? "
                                    "ORDER BY data, rowid"),
                     {{"data", "data"}, {"doc", "nrvenda"}, {"total", "valor"}, {"cliente", "forma"}});
}

// --- stock

Estoque estoque() {
    // The terms of all products are read once before the loop, which then needs only a hash lookup
    // per product. A code without an entry gets default terms.
    const QHash<QString, TermosEstoque> termos = termosEstoqueTodos(FormaEstoque::Completa);
    Estoque e;
    Money totalCusto, totalVenda;
    Db db = Db::open(arq::cavoro6());
    db.forEach(QStringLiteral("SELECT CD, A3, A10, A12 FROM cada ORDER BY rowid"), {}, [&](const Row& r) {
        const QString cd = t(r, "CD");
        const Money qtd = termos.value(cd).atual(FormaEstoque::Completa);
        const Money custo = Money::fromText(t(r, "A10"));
        const Money venda = Money::fromText(t(r, "A12"));
        // The values are given by position, so their order must follow the members of
        // LinhaEstoque: quantity, code, name, cost, sale price.
        e.linhas.push_back({qtd, cd, t(r, "A3"), custo.format(u"###,##0.00"), venda.format(u"###,##0.00")});
        // Each partial total is shown, and so brought to whole cents, before the next product.
        totalCusto = (totalCusto + qtd * custo).rounded(2, Money::Rounding::HalfAwayFromZero);
        // Rounding at every step can differ from rounding once at the end. Two products of 1,5
        // units at 0,33 add 0,495 each: the total goes to 0,50 and then to 1,00, where a single
        // rounding at the end gives 0,99.
        totalVenda = (totalVenda + qtd * venda).rounded(2, Money::Rounding::HalfAwayFromZero);
        // The texts are rewritten for each product and the last one stands. With no products the
        // loop never runs and both keep their initial value.
        e.totalCusto = totalCusto.format(u"###,##0.00");
        e.totalVenda = totalVenda.format(u"###,##0.00");
    });
    return e;
}

std::vector<Fields> estoqueRascunho(const Cabecalho& c, const Estoque& e, bool somenteComEstoque) {
    std::vector<Fields> out;
    for (const LinhaEstoque& l : e.linhas) {
        // Only a quantity of exactly zero is left out; a negative one stays in the list. The
        // totals in `e` are not recomputed, so they still cover the products skipped here.
        if (somenteComEstoque && l.estoque.isZero()) continue;
        out.push_back(linha(c,
                            {{QStringLiteral("a10"), plano(l.estoque)},
                             {QStringLiteral("a1"), l.codigo},
                             {QStringLiteral("a3"), l.nome},
                             {QStringLiteral("vv1"), l.custo},
                             {QStringLiteral("vv4"), l.venda}},
                            false));
    }
    return out;
}

// --- cash book

QString periodoCaixaDia(const QDate& dia) { return QStringLiteral("Data : ") + mostraData(dia); }

QString periodoCaixa(const Periodo& p) {
    return QStringLiteral("De : ") + mostraData(p.de) + QStringLiteral(" até : ") + mostraData(p.ate);
}

std::vector<Fields> caixa(const Cabecalho& c, const Periodo& p, bool comData) {
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro18());
    db.forEach(QStringLiteral("SELECT tp, DESCRITIVO, FORMA, valor, data FROM cada WHERE data >= ? AND data < ? "
                              "ORDER BY data, rowid"),
               limites(p), [&](const Row& r) {
                   const QString tp = t(r, "tp");
                   Fields f = linha(c, {{QStringLiteral("cliente"), t(r, "DESCRITIVO")},
                                        {QStringLiteral("doc"), t(r, "FORMA")},
                                        {QStringLiteral("tel"), tp}});
                   if (comData) f.emplace_back(QStringLiteral("data"), t(r, "data"));
                   // The type picks the column, so credits and debits stand side by side: a credit
                   // of 50,00 fills totalorca and leaves unitario out of the row. The match is
                   // exact, accent included, and a row of another type is listed without an
                   // amount.
                   if (tp == u"CRÉDITO") f.emplace_back(QStringLiteral("totalorca"), t(r, "valor"));
                   if (tp == u"DÉBITO") f.emplace_back(QStringLiteral("unitario"), t(r, "valor"));
                   out.push_back(std::move(f));
               });
    return out;
}

// --- commission

std::optional<Percentuais> percentuaisDe(const QString& nome) {
    // The name is turned into its key by chave() to match a1_k, and among users with the same key
    // the first registered row wins. The percentages come back as the stored text, not checked to
    // be numbers; recusaPercentual() does that.
    Db db = Db::open(arq::cavoro5());
    const auto r = db.first(QStringLiteral("SELECT c1, c2 FROM cada WHERE a1_k = chave(?) ORDER BY rowid LIMIT 1"), {nome});
    if (!r) return std::nullopt;
    return Percentuais{t(*r, "c1"), t(*r, "c2")};
}

QString tituloComissao(const QString& vendedor) { return QStringLiteral("Comissão -  ") + vendedor; }

QString recusaPercentual(const QString& legenda, const QString& percentual) {
    // An empty answer means the percentage is accepted. Blanks around the number are allowed, as
    // comissoes() trims them too before converting.
    if (Money::parse(percentual.trimmed())) return {};
    return legenda + QStringLiteral(" inválida: \"") + percentual +
           QStringLiteral("\" não é um número (use, por exemplo, 10 ou 2,5). Para um vendedor cadastrado, corrija a "
                          "comissão no cadastro de usuários.");
}

std::vector<Fields> comissoes(const Cabecalho& c, const Periodo& p, const QString& vendedor, const QString& pctServicos,
                              const QString& pctProdutos) {
    // The percentages become numbers once, before the read, while the texts as given are what the
    // rows show. This function reports no invalid text, so recusaPercentual() has to be asked
    // first.
    const Money servicos = Money::fromText(pctServicos.trimmed());
    const Money produtos = Money::fromText(pctProdutos.trimmed());
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro13());
    Params params = limites(p);
    // The seller is the third placeholder and so goes after the two period limits.
    params.push_back(vendedor);
    db.forEach(QStringLiteral("SELECT data, cliente, vende, quantidade, unitario, TP, produto, codigo, doc FROM cada "
                              "WHERE data >= ? AND data < ? AND vende = ? COLLATE TEXTO ORDER BY data, rowid"),
               params, [&](const Row& r) {
                   // The base is quantity times unit price, not the line's stored total, and no
                   // share of the sale's discount is taken off as vendasItens() does.
                   const Money valor = Money::totalLinha(Money::fromText(t(r, "quantidade")), Money::fromText(t(r, "unitario")));
                   const QString tp = t(r, "TP");
                   Fields f = linha(c, {{QStringLiteral("data"), t(r, "data")},
                                        {QStringLiteral("cliente"), t(r, "cliente")},
                                        {QStringLiteral("tecnico"), t(r, "vende")},
                                        {QStringLiteral("vv1"), plano(valor)},
                                        {QStringLiteral("a6"), t(r, "produto")},
                                        {QStringLiteral("a7"), t(r, "codigo")},
                                        {QStringLiteral("doc"), t(r, "doc")}});
                   // Only services (S) and products (P) earn commission. A line of another type is
                   // still listed with its value, but without the percentage and the amount.
                   if (tp == u"S" || tp == u"P") {
                       const bool servico = tp == u"S";
                       // The row shows the rate beside its result: a product line of 200,00 at
                       // "2,5" carries a1 "2,5" and vv2 "5".
                       f.emplace_back(QStringLiteral("a1"), servico ? pctServicos : pctProdutos);
                       f.emplace_back(QStringLiteral("vv2"), plano(valor.percent(servico ? servicos : produtos)));
                   }
                   out.push_back(std::move(f));
               });
    return out;
}

// --- service orders

std::vector<Fields> servicos(const Cabecalho& c, const Periodo& p, FiltroOS f, const QString& texto) {
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro14());
    // One row per order: its header repeats on every line.
    db.forEach(QStringLiteral("SELECT data, a1, s23, cd, vv1, vv2, vv5, s25 FROM cada WHERE data >= ? AND data < ? "
                              "GROUP BY data, a1, s23, cd, vv1, vv2, vv5, s25 ORDER BY data, cd"),
               limites(p), [&](const Row& r) {
                   // Both filters compare exactly. Unlike the sales and accounts filters there is
                   // no test for empty values, so an empty text selects the orders whose client or
                   // technician is empty.
                   if (f == FiltroOS::Cliente && t(r, "a1") != texto) return;
                   if (f == FiltroOS::Tecnico && t(r, "s25") != texto) return;
                   // vv1 takes part in the grouping though the row does not carry it, so lines of
                   // one order that differ only there would show as two rows that look the same.
                   out.push_back(linha(c, {{QStringLiteral("data"), t(r, "data")},
                                           {QStringLiteral("cliente"), t(r, "a1")},
                                           {QStringLiteral("totalorca"), t(r, "vv5")},
                                           {QStringLiteral("doc"), t(r, "cd")},
                                           {QStringLiteral("forma"), t(r, "s23")},
                                           {QStringLiteral("tecnico"), t(r, "s25")},
                                           {QStringLiteral("vv2"), t(r, "vv2")}}));
               });
    return out;
}

// --- agenda

std::vector<Fields> agenda(const Cabecalho& c, const Periodo& p) {
    std::vector<Fields> out;
    Db db = Db::open(arq::cavoro16());
    // Within a day the entries come in the order they were stored, not by their hour.
    db.forEach(QStringLiteral("SELECT data, hora, cliente, fone, tarefa FROM cada WHERE data >= ? AND data < ? "
                              "ORDER BY data, rowid"),
               limites(p), [&](const Row& r) {
                   // Client and phone share one column. An entry without a phone still ends in " -
                   // ".
                   out.push_back(linha(c, {{QStringLiteral("data"), t(r, "data")},
                                           {QStringLiteral("a1"), t(r, "hora")},
                                           {QStringLiteral("a4"), t(r, "cliente") + QStringLiteral(" - ") + t(r, "fone")},
                                           {QStringLiteral("a3"), t(r, "tarefa")}}));
               });
    return out;
}

}  // namespace cavoro::relat
