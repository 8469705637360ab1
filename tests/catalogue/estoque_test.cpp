#include "catalogue/estoque.h"
#include "common/db.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QFile>
#include <random>

#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void venda(const QString& codigo, const QString& qtd) {
    Db db = Db::open(arq::cavoro13());
    db.insert("cada", {{"doc", "000001"}, {"codigo", codigo}, {"quantidade", qtd}});
}
void linhaOS(const QString& codigo, const QString& qtd, const QString& status, const QString& tp = "P") {
    Db db = Db::open(arq::cavoro14());
    db.insert("cada", {{"cd", "000001"}, {"codigo", codigo}, {"qtda", qtd}, {"s23", status}, {"tp", tp}});
}
void pedido(const QString& cd, const QString& codigo, const QString& qtd) {
    Db db = Db::open(arq::cavoro74());
    db.insert("cada", {{"CD", cd}, {"A3", codigo}, {"A1", qtd}});
}
void movimento(const QString& codigo, const QString& qtd, const QString& operacao) {
    Db db = Db::open(arq::cavoro17());
    db.insert("cada", {{"cd", "000001"}, {"codigo", codigo}, {"qtda", qtd}, {"operacao", operacao}});
}

// Every kind of row for product 000007, with look-alikes that must not count.
void fixture() {
    movimento("000007", "10", "Entrada");
    movimento("000007", "1", "Saída");
    movimento("000008", "50", "Entrada");        // another product
    venda("000007", "3");
    venda("S000007", "4");                       // a service sold under the same number
    linhaOS("000007", "2", "Fechada");
    linhaOS("000007", "5", "Aberta");            // order not closed
    linhaOS("000007", "6", "fechada", "S");      // a closed service line whose code equals the product's
    pedido("000099", "000007", "1");             // an order line of the product
    pedido("000007", "000123", "9");             // an order whose number equals the product's code
}

}  // namespace

TEST(Estoque, EveryTermOfTheRule) {
    test::Ambiente amb;
    fixture();
    const TermosEstoque t = termosEstoque("000007");
    EXPECT_EQ(t.vendas, Money::fromInt(3));
    EXPECT_EQ(t.ordensServico, Money::fromInt(2));
    EXPECT_EQ(t.pedidos, Money::fromInt(1));
    EXPECT_EQ(t.entradas, Money::fromInt(10));
    EXPECT_EQ(t.saidas, Money::fromInt(1));
    EXPECT_EQ(t.atual(), Money::fromInt(3));

    const FigurasEstoque f = figurasEstoque("000007");
    EXPECT_EQ(f.vendas, "6");
    EXPECT_EQ(f.entradas, "10");
    EXPECT_EQ(f.saidas, "1");
    EXPECT_EQ(f.atual, "3");

    // The reduced forms leave terms out.
    EXPECT_EQ(estoqueAtual("000007", FormaEstoque::SemOrdensServico), Money::fromInt(5));
    EXPECT_EQ(estoqueAtual("000007", FormaEstoque::MovimentosEVendas), Money::fromInt(6));

    // The grouped reads agree with the single one, in every form.
    for (FormaEstoque forma : {FormaEstoque::Completa, FormaEstoque::SemOrdensServico, FormaEstoque::MovimentosEVendas}) {
        const auto poucos = termosEstoqueDe({"000007", "000008", "000555"}, forma);
        const auto todos = termosEstoqueTodos(forma);
        EXPECT_EQ(poucos.value("000007").atual(forma), estoqueAtual("000007", forma));
        EXPECT_EQ(todos.value("000007").atual(forma), estoqueAtual("000007", forma));
        EXPECT_EQ(poucos.value("000008").atual(forma), Money::fromInt(50));
        EXPECT_FALSE(poucos.contains("000555"));
        EXPECT_EQ(todos.value("000123").atual(forma), forma == FormaEstoque::MovimentosEVendas ? Money() : Money::fromInt(-9));
    }
}

TEST(Estoque, NothingFractionsAndDeficit) {
    test::Ambiente amb;
    const FigurasEstoque vazio = figurasEstoque("000001");
    EXPECT_EQ(QStringList({vazio.vendas, vazio.entradas, vazio.saidas, vazio.atual}),
              QStringList({"0", "0", "0", "0"}));

    movimento("000002", "2,5", "Entrada");
    venda("000002", "1");
    EXPECT_EQ(figurasEstoque("000002").atual, "1,5");

    movimento("000003", "1.000,25", "entrada");  // the comparison ignores case; grouped text reads
    venda("000003", "1.003,5");
    EXPECT_EQ(figurasEstoque("000003").atual, "-3,25");
    EXPECT_EQ(figurasEstoque("000003").entradas, "1000,25");
}

TEST(Estoque, ServiceOrderLineCountsOnlyWhileClosed) {
    test::Ambiente amb;
    linhaOS("000004", "2", "Em andamento");
    EXPECT_EQ(estoqueAtual("000004"), Money());
    {
        Db db = Db::open(arq::cavoro14());
        db.exec("UPDATE cada SET s23 = 'Fechada'");
    }
    EXPECT_EQ(estoqueAtual("000004"), Money::fromInt(-2));
}

TEST(Estoque, TextOfAQuantity) {
    EXPECT_EQ(textoQuantidade(Money::fromUnits(25000)), "2,5");
    EXPECT_EQ(textoQuantidade(Money::fromInt(-3)), "-3");
    EXPECT_EQ(textoQuantidade(Money()), "0");
    EXPECT_EQ(textoQuantidade(Money::fromUnits(123456789)), "12345,6789");
    EXPECT_EQ(textoQuantidade(Money::fromUnits(-5)), "-0,0005");
}

TEST(Estoque, ManyCodesReadInSlicesAgreeWithOneByOne) {
    test::Ambiente amb;
    {
        Db mov = Db::open(arq::cavoro17());
        Db ven = Db::open(arq::cavoro13());
        Transaction t1(mov), t2(ven);
        for (int i = 1; i <= 600; ++i) {
            const QString c = QString::number(i).rightJustified(6, u'0');
            mov.insert("cada", {{"codigo", c}, {"qtda", QString::number(i) + ",25"}, {"operacao", "Entrada"}});
            if (i % 3 == 0) ven.insert("cada", {{"codigo", c}, {"quantidade", "1,5"}});
        }
        t1.commit();
        t2.commit();
    }
    QStringList codigos;
    for (int i = 600; i >= 100; --i) codigos << QString::number(i).rightJustified(6, u'0');
    const auto lidos = termosEstoqueDe(codigos);
    ASSERT_EQ(lidos.size(), codigos.size());
    for (const QString& c : {QStringLiteral("000100"), QStringLiteral("000333"), QStringLiteral("000600")})
        EXPECT_EQ(lidos.value(c).atual(), estoqueAtual(c)) << c.toStdString();
    EXPECT_EQ(lidos.value("000333").atual(), Money::fromUnits(3317500));
    EXPECT_FALSE(lidos.contains("000099"));

    // With the indexes that hold filter, code and quantity, the reads go by code ranges and agree.
    {
        Db mov = Db::open(arq::cavoro17());
        mov.exec("CREATE INDEX ix_teste ON cada (operacao, codigo, qtda)");
        Db ven = Db::open(arq::cavoro13());
        ven.exec("CREATE INDEX ix_teste ON cada (codigo, quantidade)");
    }
    const auto porIndice = termosEstoqueDe(codigos);
    ASSERT_EQ(porIndice.size(), lidos.size());
    for (auto it = lidos.cbegin(); it != lidos.cend(); ++it)
        EXPECT_EQ(porIndice.value(it.key()).atual(), it.value().atual()) << it.key().toStdString();
}

// The whole list's figures are kept between calls until a file changes, and read from the sums
// the files keep per code: after random movements in every source file (new rows, changed
// quantities, statuses and codes, deleted rows, a file replaced by another or emptied), each list
// agrees with the rule worked out product by product.
TEST(Estoque, KeptSumsFollowEveryChangeOfEverySourceFile) {
    test::Ambiente amb;
    std::mt19937 sorte(20240517);
    auto codigo = [&] { return QString::number(1 + sorte() % 40).rightJustified(6, u'0'); };
    auto qtd = [&] { return QString::number(1 + sorte() % 9) + (sorte() % 2 ? ",5" : ""); };
    // Every form is kept on its own; each is compared with the rule product by product.
    auto confere = [&](int rodada) {
        for (FormaEstoque forma : {FormaEstoque::Completa, FormaEstoque::SemOrdensServico, FormaEstoque::MovimentosEVendas}) {
            const auto todos = termosEstoqueTodos(forma);
            for (int i = 1; i <= 40; ++i) {
                const QString c = QString::number(i).rightJustified(6, u'0');
                const TermosEstoque um = termosEstoque(c, forma);
                const TermosEstoque t = todos.value(c);
                EXPECT_EQ(t.atual(forma), um.atual(forma)) << "round " << rodada << " code " << c.toStdString();
                EXPECT_EQ(t.saidaTotal(forma), um.saidaTotal(forma)) << "round " << rodada << " code " << c.toStdString();
            }
        }
    };
    confere(0);
    for (int rodada = 1; rodada <= 40; ++rodada) {
        switch (sorte() % 10) {
        case 0: venda(codigo(), qtd()); break;
        case 1: linhaOS(codigo(), qtd(), sorte() % 2 ? "Fechada" : "Aberta", sorte() % 3 ? "P" : "S"); break;
        case 2: pedido("000001", codigo(), qtd()); break;
        case 3: movimento(codigo(), qtd(), sorte() % 3 ? "Entrada" : "Saída"); break;
        case 4: {  // an order closed or reopened
            Db db = Db::open(arq::cavoro14());
            db.update("cada", {{"s23", sorte() % 2 ? "Fechada" : "Aberta"}}, "codigo = ?", {codigo()});
            break;
        }
        case 5: {  // a sale's lines deleted
            Db db = Db::open(arq::cavoro13());
            db.exec("DELETE FROM cada WHERE rowid IN (SELECT rowid FROM cada LIMIT 1)");
            break;
        }
        case 6: {  // a movement's quantity changed
            Db db = Db::open(arq::cavoro17());
            db.update("cada", {{"qtda", qtd()}}, "codigo = ?", {codigo()});
            break;
        }
        case 7: {  // the orders file replaced by another one (a restored copy)
            const QString c = caminho(arq::cavoro74().fileName);
            copiaArquivoDados(c, c + ".copia");
            {
                Db db = Db::openPath(c + ".copia", arq::cavoro74());
                db.insert("cada", {{"CD", "000002"}, {"A3", codigo()}, {"A1", qtd()}});
            }
            ASSERT_TRUE(QFile::remove(c));
            ASSERT_TRUE(QFile::rename(c + ".copia", c));
            break;
        }
        case 8: {  // lines moved to another product by another tool
            Db db = Db::open(arq::cavoro17());
            db.exec("UPDATE cada SET codigo = ?, operacao = ? WHERE codigo = ?", {codigo(), sorte() % 2 ? "Entrada" : "Saída", codigo()});
            break;
        }
        case 9: Db::open(arq::cavoro14()).emptyAll(); break;  // a file emptied whole
        }
        confere(rodada);
    }
}
