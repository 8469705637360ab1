#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "catalogue/produtos_lista.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "testkit/testkit.h"

#include <QFile>
#include <random>

#include <gtest/gtest.h>

using namespace cavoro;

namespace {
qint64 contaProdutosTeste() { return Db::open(arq::cavoro6()).scalar("SELECT COUNT(*) FROM cada").toLongLong(); }
}  // namespace


TEST(Produtos, PriceFromCostAndMargin) {
    struct Caso {
        const char* custo;
        const char* margem;
        std::optional<QString> preco;
    };
    const Caso casos[] = {
        {"10,33", "33", QString("13,7389")},
        {"100", "0", QString("100")},
        {"100", "12,5", QString("112,5")},
        {"1.500,00", "10", QString("1650")},
        {"0,00", "50", QString("0")},
        // cost x margin / 100 lands on a half at the fourth decimal: the even neighbour wins
        {"1", "0,025", QString("1,0002")},
        {"1", "0,005", QString("1")},
        // the division in floating point sits just above the half
        {"1", "0,035", QString("1,0004")},
        {"-10", "10", QString("-11")},
        {",", "33", std::nullopt},
        {"", "33", std::nullopt},
        {"10", "abc", std::nullopt},
        {"900000000000000", "100", std::nullopt},  // beyond the money type
    };
    for (const Caso& c : casos) EXPECT_EQ(precoPorMargem(c.custo, c.margem), c.preco) << c.custo << " " << c.margem;
}

TEST(Produtos, NameRule) {
    EXPECT_EQ(regraNomeProduto("  Camisa 'Polo'"), "Camisa Polo");
    EXPECT_EQ(regraNomeProduto("\"Caneca\"  "), "Caneca  ");
    EXPECT_EQ(regraNomeProduto(""), "");
}

TEST(Produtos, SaveNumbersAndKeepsWhatTheEditorDoesNotWrite) {
    test::Ambiente amb;
    EXPECT_EQ(contaProdutosTeste(), 0);
    Produto p;
    p.a3 = "Refrigerante 2L";
    p.a5 = "Bebidas";
    p.a6 = "Refrigerantes";
    p.a10 = "5,00";
    p.a12 = "7,5";
    p.data = "17/12/2026";
    p.estoque = "0";
    p.check2 = true;
    EXPECT_EQ(gravaProduto(p), "000001");
    EXPECT_EQ(p.cd, "000001");
    EXPECT_EQ(p.a9, "Ativo");

    // Fiscal codes filled by another route survive every save of the editor.
    {
        Db db = Db::open(arq::cavoro6());
        db.exec("UPDATE cada SET x1 = '5405', x2 = '500', A31 = '060' WHERE CD = '000001'");
    }
    p.a12 = "8,00";
    p.a9 = "Bloqueado";
    EXPECT_EQ(gravaProduto(p), "000001");
    EXPECT_EQ(gravaProduto(p), "000001");
    Db db = Db::open(arq::cavoro6());
    const auto rows = db.query("SELECT * FROM cada");
    ASSERT_EQ(rows.size(), 1u);
    const Row& r = rows[0];
    EXPECT_EQ(r.text("x1"), "5405");
    EXPECT_EQ(r.text("x2"), "500");
    EXPECT_EQ(r.text("A31"), "060");
    EXPECT_EQ(r.text("A6"), "Refrigerantes");
    EXPECT_EQ(r.text("A12"), "8,00");
    EXPECT_EQ(r.text("A9"), "Bloqueado");
    EXPECT_EQ(r.text("Check1"), "0");
    EXPECT_EQ(r.text("Check2"), "1");
    EXPECT_EQ(r.date("data"), QDate(2026, 12, 17));

    const auto lido = leProduto("000001");
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->a6, "Refrigerantes");
    EXPECT_EQ(lido->data, "17/12/2026");
    EXPECT_TRUE(lido->check2);
    EXPECT_FALSE(leProduto("000002"));

    // The next code follows the highest, whatever the order of the rows.
    db.insert("cada", {{"CD", "000041"}, {"A3", "Outro"}});
    db.insert("cada", {{"CD", "000007"}, {"A3", "Mais um"}});
    Produto novo;
    novo.a3 = "Novo";
    EXPECT_EQ(gravaProduto(novo), "000042");
    EXPECT_EQ(contaProdutosTeste(), 4);
}

TEST(Produtos, LookupsAndDelete) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro6());
    db.insert("cada", {{"CD", "000001"}, {"A1", "abc1"}, {"A2", "7891234567895"}, {"A3", "Caneta"}});
    db.insert("cada", {{"CD", "000002"}, {"A1", "X'9"}, {"A2", "789"}, {"A3", "Lápis"}});
    EXPECT_EQ(codigoPorInterno("ABC1"), "000001");
    EXPECT_EQ(codigoPorInterno("abc"), "");
    EXPECT_EQ(codigoPorInterno("X'9"), "000002");
    EXPECT_EQ(codigoPorBarras("7891234567895"), "000001");
    EXPECT_EQ(codigoPorBarras("78912345678"), "");
    apagaProduto("000001");
    apagaProduto("000555");
    EXPECT_EQ(contaProdutosTeste(), 1);
}

namespace {
void produto(Db& db, const QString& cd, const QString& nome, const QString& custo, const QString& ideal,
             const QString& categoria = {}, const QString& estoque = {}) {
    db.insert("cada", {{"CD", cd}, {"A3", nome}, {"A10", custo}, {"A12", "10"}, {"A16", ideal}, {"A5", categoria},
                       {"estoque", estoque}});
}
void entrada(const QString& cd, const QString& q) {
    Db db = Db::open(arq::cavoro17());
    db.insert("cada", {{"codigo", cd}, {"qtda", q}, {"operacao", "Entrada"}});
}
}  // namespace

TEST(ProdutosLista, ViewsCountsAndTotals) {
    test::Ambiente amb;
    {
        const ListaProdutos vazia = listaProdutos(VisaoProdutos::Todos);
        EXPECT_TRUE(vazia.linhas.empty());
        EXPECT_EQ(vazia.totais, "0 cadastrados. - Total em estoque = R$ 0");
    }
    Db db = Db::open(arq::cavoro6());
    // Twelve products; the tenth and eleventh names are equal.
    for (int i = 1; i <= 12; ++i) {
        const QString nome = i == 11 ? QStringLiteral("Item 10") : QStringLiteral("Item %1").arg(i, 2, 10, QChar(u'0'));
        produto(db, QString::number(i).rightJustified(6, u'0'), nome, "2,00", "1", i % 2 ? "Bebidas" : "Doces", "5");
    }
    entrada("000001", "10");
    entrada("000002", "0,5");
    entrada("000012", "4");  // a product past the first ten
    {
        Db v = Db::open(arq::cavoro13());
        v.insert("cada", {{"codigo", "000003"}, {"quantidade", "3"}});
    }

    // The first ten's line counts every product and values the whole stock, as "Ver todos" does:
    // 10 x 2 + 0,5 x 2 - 3 x 2 + 4 x 2 = 23 (never the ten rows' 15 beside the count of twelve).
    const ListaProdutos primeiros = listaProdutos(VisaoProdutos::Primeiros);
    EXPECT_EQ(primeiros.linhas.size(), 11u);
    EXPECT_EQ(primeiros.contagem, 12);
    EXPECT_EQ(primeiros.totais, "12 cadastrados. - Total em estoque = R$ 23,00");
    EXPECT_EQ(listaProdutos(VisaoProdutos::Todos).totais, primeiros.totais);
    EXPECT_EQ(primeiros.linhas[0].nome, "Item 01");
    EXPECT_EQ(primeiros.linhas[0].estoque, "10");
    EXPECT_FALSE(primeiros.linhas[0].abaixoDoIdeal);
    EXPECT_EQ(primeiros.linhas[1].estoque, "0,5");
    EXPECT_TRUE(primeiros.linhas[1].abaixoDoIdeal);
    EXPECT_EQ(primeiros.linhas[2].estoque, "-3");
    EXPECT_EQ(primeiros.linhas[0].custo, "2,00");

    // The name search totals the stock stored at the last save.
    const ListaProdutos nome = listaProdutos(VisaoProdutos::Nome, "item 0");
    EXPECT_EQ(nome.linhas.size(), 9u);
    EXPECT_EQ(nome.totais, "9 cadastrados. - Total em estoque = R$ 90,00");
    EXPECT_EQ(listaProdutos(VisaoProdutos::Nome, "%").totais, "0 cadastrados. - Total em estoque = R$ 0");

    const ListaProdutos sem = listaProdutos(VisaoProdutos::SemEstoque);
    EXPECT_EQ(sem.linhas.size(), 9u);  // all but the three with entries above zero
    EXPECT_EQ(sem.linhas[0].nome, "Item 03");
    EXPECT_EQ(sem.totais, "9 cadastrados. - Total em estoque = R$ -6,00");

    const ListaProdutos cat = listaProdutos(VisaoProdutos::Categoria, "doces");
    EXPECT_EQ(cat.linhas.size(), 6u);
    EXPECT_EQ(listaProdutos(VisaoProdutos::Categoria, "Doc").linhas.size(), 0u);
    EXPECT_EQ(listaProdutos(VisaoProdutos::Todos).contagem, 12);
}

// The running total carries two decimals after every row, as when it was kept as the shown text:
// three rows of 0,005 each make 0,03, not 0,02.
TEST(ProdutosLista, RunningTotalRoundedAfterEveryRow) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro6());
        for (int i = 1; i <= 3; ++i) produto(db, QString::number(i).rightJustified(6, u'0'), QStringLiteral("P%1").arg(i), "0,01", "0");
    }
    for (int i = 1; i <= 3; ++i) entrada(QString::number(i).rightJustified(6, u'0'), "0,5");
    EXPECT_EQ(listaProdutos(VisaoProdutos::Todos).total, "0,03");
    {
        Db db = Db::open(arq::cavoro6());
        produto(db, "000004", "P4", "0,01", "0");
    }
    entrada("000004", "-1,5");  // 0,03 - 0,015: half rounds away from zero, to 0,02
    EXPECT_EQ(listaProdutos(VisaoProdutos::Todos).total, "0,02");
}

// The whole table's rows are kept until the products file changes: after random changes to the
// products (new ones, prices, names that move them, ideal stocks, deletions, the file replaced by
// another) and to their stock, "Ver todos" shows what a fresh read of every product shows.
TEST(ProdutosLista, WholeListFollowsEveryChangeOfTheProducts) {
    test::Ambiente amb;
    std::mt19937 sorte(777);
    auto cd = [&] { return QString::number(1 + sorte() % 30).rightJustified(6, u'0'); };
    auto valor = [&] { return QString::number(sorte() % 50) + u',' + QString::number(sorte() % 100).rightJustified(2, u'0'); };
    auto linhas = [](const ListaProdutos& l) {
        QStringList out;
        for (const LinhaProduto& p : l.linhas)
            out << QStringList{p.nome, p.estoque, p.custo, p.venda, p.cd, p.interno, p.categoria, p.barras,
                               p.abaixoDoIdeal ? "abaixo" : ""}.join(u'|');
        return out;
    };
    Db::open(arq::cavoro6());
    for (int rodada = 0; rodada < 40; ++rodada) {
        switch (sorte() % 7) {
        case 0:
        case 1: {
            Db db = Db::open(arq::cavoro6());
            produto(db, cd(), QStringLiteral("Produto %1").arg(sorte() % 20), valor(), QString::number(sorte() % 5));
            break;
        }
        case 2: {
            Db db = Db::open(arq::cavoro6());
            db.update("cada", {{"A10", valor()}, {"A12", valor()}, {"A16", QString::number(sorte() % 5)}}, "CD = ?", {cd()});
            break;
        }
        case 3: {
            Db db = Db::open(arq::cavoro6());
            db.update("cada", {{"A3", QStringLiteral("Árvore %1").arg(sorte() % 20)}}, "CD = ?", {cd()});
            break;
        }
        case 4: {
            Db db = Db::open(arq::cavoro6());
            db.exec("DELETE FROM cada WHERE CD = ?", {cd()});
            break;
        }
        case 5: {  // the products file replaced by another (a restored copy)
            const QString c = caminho(arq::cavoro6().fileName);
            copiaArquivoDados(c, c + ".copia");
            {
                Db db = Db::openPath(c + ".copia", arq::cavoro6());
                produto(db, cd(), "Zebra", valor(), "1");
            }
            ASSERT_TRUE(QFile::remove(c));
            ASSERT_TRUE(QFile::rename(c + ".copia", c));
            break;
        }
        case 6: entrada(cd(), valor()); break;
        }
        const ListaProdutos todos = listaProdutos(VisaoProdutos::Todos);
        // The name search reads the products afresh each time; an empty text finds every name.
        const ListaProdutos lidos = listaProdutos(VisaoProdutos::Nome, "");
        ASSERT_EQ(linhas(todos), linhas(lidos)) << "round " << rodada;
        QStringList semEstoque;
        for (const LinhaProduto& p : todos.linhas)
            if (Money::fromText(p.estoque) <= Money()) semEstoque << p.cd;
        QStringList vistos;
        for (const LinhaProduto& p : listaProdutos(VisaoProdutos::SemEstoque).linhas) vistos << p.cd;
        EXPECT_EQ(vistos, semEstoque) << "round " << rodada;
    }
}
