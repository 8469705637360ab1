// The lists of the sales search and the deletion of a sale.
#include "common/avisos.h"
#include "common/db.h"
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
