// The lists of the sales search and the deletion of a sale.
#include "common/avisos.h"
#include "common/db.h"
#include "common/textfold.h"
#include "sales/arquivos.h"
#include "sales/venda_pesquisa_regras.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void venda(const QString& doc, const QDate& dia, const QString& cli, const QString& vende, const QString& total, int linhas) {
    Db itens = Db::open(arq::cavoro13());
    for (int i = 1; i <= linhas; ++i)
        itens.insert("cada", {{"doc", doc}, {"data", dia}, {"cliente", cli}, {"vende", vende}, {"totalorca", total},
                              {"item", QString::number(i)}});
    Db::open(arq::cavoro24()).insert("cada", {{"nrvenda", doc}, {"data", dia}, {"forma", "Dinheiro"}, {"valor", total}});
}

QStringList numeros(const std::vector<VendaListada>& l) {
    QStringList n;
    for (const VendaListada& v : l) n << v.numero;
    return n;
}

// Every sale a paged list reads, a page of `pagina` at a time.
std::vector<VendaListada> lidas(LeitorPaginado l, int pagina = 200) {
    std::vector<VendaListada> out;
    for (int i = 0; i < 50 && !l.fim(); ++i)
        for (const Row& r : l.proxima(pagina)) out.push_back(vendaDe(r));
    return out;
}

}  // namespace

TEST(VendaPesquisa, ListsOneRowPerSaleWithTheTotalLine) {
    test::Ambiente amb;
    const QDate hoje(2026, 12, 17);
    venda("000001", hoje.addDays(-1), "Ana D'Ávila", "JOSÉ", "50,00", 1);
    venda("000002", hoje, "MARIANA", "josé", "1.000,50", 3);
    venda("000003", hoje, "Pedro", "Ana", "20,00", 2);
    venda("000004", hoje.addDays(-40), "Rosana", "Ana", "5,00", 1);

    auto l = vendasDoPeriodo(hoje, hoje);
    EXPECT_EQ(numeros(l), (QStringList{"000002", "000003"}));
    EXPECT_EQ(l[0].data, "17/12/2026");
    EXPECT_EQ(l[0].valor, "1.000,50");
    EXPECT_EQ(linhaTotal(l), "Total vendas = R$ 1.020,50");
    EXPECT_TRUE(vendasDoPeriodo(hoje, hoje.addDays(-1)).empty());
    EXPECT_EQ(linhaTotal({}), "Total vendas = R$ 0");
    // "ana" anywhere, any case; an apostrophe is an ordinary character; "%" is literal.
    EXPECT_EQ(numeros(lidas(leitorDe(buscaDoCliente("ana")))), (QStringList{"000004", "000001", "000002"}));
    EXPECT_EQ(numeros(lidas(leitorDe(buscaDoCliente("d'á")))), (QStringList{"000001"}));
    EXPECT_TRUE(lidas(leitorDe(buscaDoCliente("%"))).empty());
    EXPECT_EQ(linhaTotalDe(buscaDoCliente("%")), "Total vendas = R$ 0");
    EXPECT_EQ(numeros(lidas(leitorDe(buscaDoVendedor("JOSE")))), (QStringList{"000001", "000002"}));
    EXPECT_EQ(linhaTotalDe(buscaDoVendedor("JOSE")), "Total vendas = R$ 1.050,50");
    // The paged lists give one row per sale at any page size, and their total line from the file
    // is the one of their rows.
    for (int pagina : {1, 2, 200}) {
        EXPECT_EQ(numeros(lidas(leitorDeTodas(), pagina)), (QStringList{"000001", "000002", "000003", "000004"}));
        EXPECT_EQ(numeros(lidas(leitorDe(buscaDoPeriodo(hoje.addDays(-1), hoje)), pagina)), (QStringList{"000001", "000002", "000003"}));
    }
    const auto periodo = lidas(leitorDe(buscaDoPeriodo(hoje, hoje)));
    ASSERT_EQ(periodo.size(), 2u);
    EXPECT_EQ(periodo[0].valor, "1.000,50");
    EXPECT_EQ(periodo[0].cliente, "MARIANA");
    EXPECT_EQ(linhaTotalDe(buscaDoPeriodo(hoje, hoje)), "Total vendas = R$ 1.020,50");
    EXPECT_EQ(linhaTotalDe(buscaDoPeriodo(hoje, hoje.addDays(-1))), "Total vendas = R$ 0");
    EXPECT_TRUE(lidas(leitorDe(buscaDoPeriodo(hoje, hoje.addDays(-1)))).empty());
    EXPECT_EQ(linhaTotalDeTodas(), linhaTotal(lidas(leitorDeTodas())));
    EXPECT_EQ(linhaTotalDeTodas(), "Total vendas = R$ 1.075,50");
}

TEST(VendaPesquisa, DeletionTakesBothTablesAndRecountsToday) {
    test::Ambiente amb;
    venda("000001", QDate(2026, 12, 17), "Ana", "Ana", "50,00", 3);
    venda("000002", QDate(2026, 12, 17), "Bia", "Ana", "20,00", 1);
    QStringList mudancas;  // committed changes of the sales file (the main window's n4 follows them)
    auto obs = std::make_unique<Observacao>(QStringList{arq::cavoro13().fileName},
                                            [&](const QString& a) { mudancas << a; });
    apagaVenda(test::documentoListado(arq::cavoro13(), "000001", "doc"));
    obs.reset();
    EXPECT_EQ(mudancas, QStringList{"cavoro13.mdb"});
    EXPECT_EQ(Db::open(arq::cavoro13()).scalar("SELECT COUNT(*) FROM cada WHERE doc = '000001'").toInt(), 0);
    EXPECT_EQ(Db::open(arq::cavoro24()).scalar("SELECT COUNT(*) FROM cada WHERE nrvenda = '000001'").toInt(), 0);
    EXPECT_EQ(numeros(lidas(leitorDeTodas())), (QStringList{"000002"}));
}

namespace {

// The name search as it reads every row: the sales (day and number) with a row whose client holds
// the text, and their total line from each sale's first such row.
std::vector<VendaListada> lidasDasLinhas(const QString& parte, int pagina) {
    LeitorPaginado l(arq::cavoro13(), "data, cliente, totalorca, doc", {"data", "doc"});
    l.filtra("parece(cliente_k, ?)", {contem(parte)}).porGrupo();
    return lidas(l, pagina);
}
QString totalDasLinhas(const QString& parte) {
    const auto r = Db::open(arq::cavoro13()).first(
        "SELECT COUNT(*), somavalor(totalorca) FROM cada WHERE rowid IN "
        "(SELECT MIN(rowid) FROM cada WHERE parece(cliente_k, ?) GROUP BY data, doc)",
        {contem(parte)});
    return "Total vendas = R$ " + (r->value(0).toLongLong() ? moneyOf(r->value(1)).format(u"###,##0.00") : QString("0"));
}
QStringList comoListadas(const std::vector<VendaListada>& l, bool comCliente) {
    QStringList out;
    for (const VendaListada& v : l) out << v.data + ' ' + v.numero + ' ' + v.valor + (comCliente ? ' ' + v.cliente : QString());
    return out;
}

}  // namespace

// The search by client name finds, pages and totals the same sales as reading every row, for any
// text: accents and case either way, one or two letters, LIKE's own characters typed as text, no
// match, a client with more sales than the client index is used for, and sales whose rows name two
// clients.
TEST(VendaPesquisa, NameSearchFindsWhatReadingEveryRowFinds) {
    test::Ambiente amb;
    const QDate hoje(2026, 12, 17);
    const QStringList clientes{"Ana D'Ávila", "ANA", "José Antônio", "JOÃO", "100% Natural", "a_b", "c\\d", "Ærø", "", "Mariana"};
    int n = 0;
    for (int i = 0; i < 40; ++i) {
        const QString c = clientes[i % clientes.size()];
        venda(QString::number(++n).rightJustified(6, u'0'), hoje.addDays(-(i % 7)), c, "Ana",
              QString::number(10 + i) + "," + QString::number(i % 100).rightJustified(2, u'0'), 1 + i % 3);
    }
    {
        // Many sales of one client: more than the client index is used for.
        Db itens = Db::open(arq::cavoro13());
        Transaction tx(itens);
        for (int i = 0; i < 5100; ++i)
            itens.insert("cada", {{"doc", QString::number(++n).rightJustified(6, u'0')}, {"data", hoje.addDays(-(i % 300))},
                                  {"cliente", "Consumidor"}, {"totalorca", "1,00"}});
        tx.commit();
    }
    Db::open(arq::cavoro13()).insert("cada", {{"doc", "999999"}, {"data", hoje}, {"totalorca", "3,00"}});  // no client

    const QStringList buscas{"ana", "ÁNA", "a", "á", "d'á", "%", "_", "\\", "100%", "a_b", "c\\d", "ø", "æ", " ", "",
                             "consumidor", "CONS", "o", "jo", "joão", "JOAO", "zzz", "nat"};
    const auto confere = [&](bool comCliente) {
        for (const QString& parte : buscas) {
            SCOPED_TRACE(parte.toStdString());
            EXPECT_EQ(linhaTotalDe(buscaDoCliente(parte)), totalDasLinhas(parte));
            for (int pagina : {1, 200}) {
                if (pagina == 1 && (parte.isEmpty() || parte == "a" || parte == "o" || parte.startsWith("cons", Qt::CaseInsensitive)))
                    continue;  // thousands of one-row pages
                EXPECT_EQ(comoListadas(lidas(leitorDe(buscaDoCliente(parte)), pagina), comCliente),
                          comoListadas(lidasDasLinhas(parte, pagina), comCliente));
            }
        }
    };
    confere(true);
    EXPECT_EQ(linhaTotalDe(buscaDoCliente("ana")), "Total vendas = R$ 342,20");
    EXPECT_EQ(lidas(leitorDe(buscaDoCliente("consumidor"))).size(), 5100u);

    // Rows of one sale that name two clients (written by another tool) make one sale of the search.
    Db::open(arq::cavoro13()).update("cada", {{"cliente", "Bia"}}, "rowid = (SELECT MAX(rowid) FROM cada WHERE doc = ?)", {"000002"});
    Db::open(arq::cavoro13()).update("cada", {{"cliente", "Ana Bia"}}, "rowid = (SELECT MAX(rowid) FROM cada WHERE doc = ?)", {"000012"});
    confere(false);
}
