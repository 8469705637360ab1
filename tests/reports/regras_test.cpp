// What the reports hand over that a printed page does not show exactly: joined texts with their
// blanks, computed amounts as plain number text, exact name filters, and the scratch table
// shared by two copies of the program printing at once.
#include "common/db.h"
#include "common/programfolder.h"
#include "accounts/arquivos.h"
#include "catalogue/arquivos.h"
#include "registers/arquivos.h"
#include "reports/arquivos.h"
#include "reports/rascunho.h"
#include "reports/relatorios_regras.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/arquivos.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace cavoro;
using relat::Periodo;

namespace {

const Periodo kDezembro{QDate(2026, 12, 1), QDate(2026, 12, 31)};
const relat::Cabecalho kCab{QStringLiteral("Loja"), QStringLiteral("Título"), QStringLiteral("Período")};

void insere(const FileLayout& f, const std::vector<Fields>& linhas) {
    Db db = Db::open(f);
    for (const Fields& l : linhas) db.insert(QStringLiteral("cada"), l);
}

QVariant valor(const Fields& f, const QString& coluna) {
    for (const auto& [c, v] : f)
        if (c.compare(coluna, Qt::CaseInsensitive) == 0) return v;
    return QVariant();
}
QString texto(const Fields& f, const char* coluna) { return valor(f, QString::fromLatin1(coluna)).toString(); }

QStringList coluna(const std::vector<Fields>& linhas, const char* c) {
    QStringList out;
    for (const Fields& f : linhas) out << texto(f, c);
    return out;
}

// A name longer than the 50 characters the sale keeps.
const QString kClienteLongo = QStringLiteral("Comercial de Materiais de Construção Irmãos Albuquerque Ltda");
const QString kProdutoLongo = QStringLiteral("Parafuso sextavado de aço inoxidável 8 mm x 40 mm com porca");

void vendas() {
    const auto linha = [](const QString& doc, const QDate& d, const QString& cliente, const QString& vende,
                          const QString& tp, const QString& produto, const QString& qtd, const QString& unit,
                          const QString& custo) -> Fields {
        // Stored as the sale saves them: client and description cut to 50 characters.
        return {{"doc", doc},         {"data", d},          {"cliente", cliente.left(50)}, {"vende", vende},
                {"totalorca", "99,00"}, {"TP", tp},           {"codigo", "000010"},          {"produto", produto.left(50)},
                {"quantidade", qtd},  {"unitario", unit}, {"total", "1,00"},              {"custo", custo}};
    };
    insere(arq::cavoro13(),
           {linha("000001", QDate(2026, 12, 1), kClienteLongo, "Rui", "P", kProdutoLongo, "2", "25,00", "12,50"),
            linha("000001", QDate(2026, 12, 1), kClienteLongo, "Rui", "S", "Instalação", "3", "19,90", ""),
            linha("000002", QDate(2026, 12, 2), "Consumidor", "Lia", "P", "Martelo", "3", "10,00", "1,25"),
            linha("000003", QDate(2026, 12, 3), "Consumidor", "Rui", "X", "Brinde", "1", "5,00", "abc")});
}

}  // namespace

TEST(RelatoriosRegras, EveryRowCarriesTheHeaderAndJoinedTextsKeepTheirBlanks) {
    test::Ambiente amb;
    insere(arq::cavoro2(), {{{"A1", "Bia Lima"}, {"A6", "Rua B"}, {"A9", "Campinas"}, {"data", QDate(2026, 12, 5)}},
                            {{"A1", "Ana"}, {"A2", "Loja"}, {"A7", "10"}, {"A10", "SP"}, {"data", QDate(2026, 12, 31)}},
                            {{"A1", "Caio"}, {"data", QDate(2027, 1, 1)}}});
    const auto l = relat::clientes(kCab, kDezembro);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(coluna(l, "a1"), (QStringList{"Bia Lima  ", "Ana  Loja"}));
    EXPECT_EQ(coluna(l, "a6"), (QStringList{"Rua B  ", "  10"}));
    EXPECT_EQ(coluna(l, "a9"), (QStringList{"Campinas  ", "  SP"}));
    EXPECT_EQ(coluna(l, "data"), (QStringList{"05/12/2026", "31/12/2026"}));
    for (const Fields& f : l) {
        EXPECT_EQ(texto(f, "empe1"), "Loja");
        EXPECT_EQ(texto(f, "empe2"), "Título");
        EXPECT_EQ(texto(f, "empe3"), "Período");
    }
    EXPECT_EQ(relat::textoPeriodo({QDate(2024, 12, 1), QDate(2024, 12, 16)}),
              "Data inicial: 01/12/2024 Data final: 16/12/2024");
}

TEST(RelatoriosRegras, SaleLinesCarryTheirCostAndFiltersCompareExactlyWithTheStoredLength) {
    test::Ambiente amb;
    vendas();
    const auto todas = relat::vendasItens(kCab, kDezembro);
    // The line cost: cost x quantity, plain text; no cost (a service) or a cost that is no number is 0.
    EXPECT_EQ(coluna(todas, "unitario"), (QStringList{"25", "0", "3,75", "0"}));
    EXPECT_EQ(coluna(todas, "totalorca"), (QStringList{"99,00", "99,00", "99,00", "99,00"}));
    // A sale total above its lines (the sale screen never makes one) shares no discount.
    EXPECT_EQ(coluna(todas, "vv1"), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(coluna(todas, "vv2"), coluna(todas, "total"));

    struct Caso {
        relat::FiltroVenda filtro;
        QString texto;
        QStringList docs;
    };
    const Caso casos[] = {
        // The client box holds the whole registered name; the sale kept its first 50 characters.
        {relat::FiltroVenda::Cliente, kClienteLongo, {"000001", "000001"}},
        {relat::FiltroVenda::Cliente, kClienteLongo.left(50), {"000001", "000001"}},
        {relat::FiltroVenda::Cliente, "Consumidor", {"000002", "000003"}},
        {relat::FiltroVenda::Cliente, "consumidor", {}},
        {relat::FiltroVenda::Cliente, "Consumidor ", {}},
        {relat::FiltroVenda::Produto, kProdutoLongo, {"000001"}},
        {relat::FiltroVenda::Produto, "  Martelo", {"000002"}},
        {relat::FiltroVenda::Produto, "Martelo ", {}},
        {relat::FiltroVenda::Vendedor, "Rui", {"000001", "000001", "000003"}},
        {relat::FiltroVenda::Vendedor, "rui", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(coluna(relat::vendasItens(kCab, kDezembro, c.filtro, c.texto), "doc"), c.docs) << c.texto.toStdString();
    EXPECT_EQ(relat::tituloVendas(relat::FiltroVenda::Cliente, "Ana"), "Vendas para o cliente: Ana");
}

// A sale's discount shared over its lines to the cent: nine lines of 1,00 and one of 0,01 sold for
// 8,96 give 0,01 to each of the first five lines sold and nothing to the rest, never a negative
// share; the order is the sale's (item numbers), also for a sale stored last line first.
TEST(RelatoriosRegras, SaleDiscountSharedOverItsLinesExactly) {
    test::Ambiente amb;
    std::vector<Fields> linhas;
    for (int item = 10; item >= 1; --item)
        linhas.push_back({{"doc", "000001"}, {"data", QDate(2026, 12, 5)}, {"cliente", "Consumidor"}, {"totalorca", "8,96"},
                          {"TP", "P"}, {"item", QString::number(item)}, {"codigo", "000010"}, {"produto", "Linha"},
                          {"quantidade", "1"}, {"unitario", item == 10 ? "0,01" : "1,00"}, {"total", item == 10 ? "0,01" : "1,00"}});
    // 33,33 + 33,33 + 33,34 sold for 99,99: the cent off goes to the largest remainder.
    for (const char* total : {"33,33", "33,33", "33,34"})
        linhas.push_back({{"doc", "000002"}, {"data", QDate(2026, 12, 6)}, {"cliente", "Consumidor"}, {"totalorca", "99,99"},
                          {"TP", "P"}, {"item", QString::number(linhas.size() - 9)}, {"codigo", "000010"},
                          {"produto", "Linha"}, {"quantidade", "1"}, {"unitario", total}, {"total", total}});
    insere(arq::cavoro13(), linhas);
    const auto l = relat::vendasItens(kCab, kDezembro);
    ASSERT_EQ(l.size(), 13u);
    // The report lists the lines as stored: item 10 first.
    EXPECT_EQ(coluna(l, "vv1"), (QStringList{"0", "0", "0", "0", "0", "0,01", "0,01", "0,01", "0,01", "0,01", "0", "0", "0,01"}));
    EXPECT_EQ(coluna(l, "vv2").mid(0, 6), (QStringList{"0,01", "1,00", "1,00", "1,00", "1,00", "0,99"}));
    EXPECT_EQ(coluna(l, "vv2").mid(10), (QStringList{"33,33", "33,33", "33,33"}));
}

TEST(RelatoriosRegras, CommissionPerLineKindWithPercentagesThatAreNotNumbersAsZero) {
    test::Ambiente amb;
    vendas();
    insere(arq::cavoro5(), {{{"a1", "Rui"}, {"c1", "10"}, {"c2", "2,5"}, {"modulo", "VENDAS"}},
                            {{"a1", "Rui"}, {"c1", "99"}, {"c2", "99"}, {"modulo", "CAIXA"}}});
    const auto p = relat::percentuaisDe("RUI");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->servicos, "10");
    EXPECT_EQ(p->produtos, "2,5");
    EXPECT_FALSE(relat::percentuaisDe("Ninguém"));

    // The seller compared by the file, case ignored; each line takes its kind's percentage.
    auto l = relat::comissoes(kCab, kDezembro, "rui", "10", "2,5");
    EXPECT_EQ(coluna(l, "vv1"), (QStringList{"50", "59,7", "5"}));
    EXPECT_EQ(coluna(l, "a1"), (QStringList{"2,5", "10", ""}));
    EXPECT_EQ(coluna(l, "vv2"), (QStringList{"1,25", "5,97", ""}));
    EXPECT_EQ(coluna(l, "tecnico"), (QStringList{"Rui", "Rui", "Rui"}));
    l = relat::comissoes(kCab, kDezembro, "Rui", "dez", "");
    EXPECT_EQ(coluna(l, "a1"), (QStringList{"", "dez", ""}));
    EXPECT_EQ(coluna(l, "vv2"), (QStringList{"0", "0", ""}));
    EXPECT_EQ(relat::tituloComissao("rui"), "Comissão -  rui");
}

TEST(RelatoriosRegras, ServiceOrdersOncePerOrderAndExactFilters) {
    test::Ambiente amb;
    const Fields os1{{"cd", "000001"}, {"data", QDate(2026, 12, 10)}, {"a1", "Ana"}, {"s23", "Fechada"}, {"s25", "Rui"},
                     {"vv2", "80,00"}, {"vv5", "120,00"}};
    Fields a = os1, b = os1;
    a.insert(a.end(), {{"codigo", "000001"}, {"qtda", "1"}});
    b.insert(b.end(), {{"codigo", "000002"}, {"qtda", "2"}});
    insere(arq::cavoro14(), {a, b, {{"cd", "000002"}, {"data", QDate(2026, 12, 9)}, {"a1", "Bia"}, {"s23", "Aberta"}}});
    EXPECT_EQ(coluna(relat::servicos(kCab, kDezembro), "doc"), (QStringList{"000002", "000001"}));
    EXPECT_EQ(coluna(relat::servicos(kCab, kDezembro, relat::FiltroOS::Tecnico, ""), "doc"), QStringList{"000002"});
    EXPECT_EQ(coluna(relat::servicos(kCab, kDezembro, relat::FiltroOS::Tecnico, "rui"), "doc"), QStringList{});
    EXPECT_EQ(coluna(relat::servicos(kCab, kDezembro, relat::FiltroOS::Cliente, "Ana"), "doc"), QStringList{"000001"});
    const auto l = relat::servicos(kCab, kDezembro, relat::FiltroOS::Cliente, "Ana");
    EXPECT_EQ(texto(l[0], "forma"), "Fechada");
    EXPECT_EQ(texto(l[0], "tecnico"), "Rui");
    EXPECT_EQ(texto(l[0], "totalorca"), "120,00");
    EXPECT_EQ(texto(l[0], "vv2"), "80,00");
}

// The status, name and group prints of the payables and receivables compare their own column
// with the box's text exactly: case and blanks count, and an empty column never matches.
TEST(RelatoriosRegras, AccountFiltersCompareTheirOwnColumnExactly) {
    test::Ambiente amb;
    for (const auto livro : {relat::Livro::Pagar, relat::Livro::Receber}) {
        const FileLayout& f = livro == relat::Livro::Pagar ? arq::cavoro8() : arq::cavoro7();
        // A name that is another account's group, and names that differ only in case or blanks.
        insere(f, {{{"cd", "000001"}, {"a1", QDate(2026, 12, 5)}, {"a2", "Pagar"}, {"A3", "D1"}, {"A5", "Ana"}, {"A7", "Luz"}},
                   {{"cd", "000002"}, {"a1", QDate(2026, 12, 6)}, {"a2", "Paga"}, {"A3", "D2"}, {"A5", "Luz"}, {"A7", "Ana"}},
                   {{"cd", "000003"}, {"a1", QDate(2026, 12, 7)}, {"a2", "pagar"}, {"A3", "D3"}, {"A5", "ana"}},
                   {{"cd", "000004"}, {"a1", QDate(2026, 12, 8)}, {"A3", "D4"}, {"A5", "Ana "}, {"A7", "luz"}}});
        struct Caso { relat::FiltroConta filtro; QString texto; QStringList docs; };
        const Caso casos[] = {
            {relat::FiltroConta::Nome, "Ana", {"D1"}},
            {relat::FiltroConta::Nome, "ana", {"D3"}},
            {relat::FiltroConta::Nome, "Luz", {"D2"}},
            {relat::FiltroConta::Nome, "ANA", {}},
            {relat::FiltroConta::Grupo, "Ana", {"D2"}},
            {relat::FiltroConta::Grupo, "Luz", {"D1"}},
            {relat::FiltroConta::Grupo, "", {}},
            {relat::FiltroConta::Status, "Pagar", {"D1"}},
            {relat::FiltroConta::Status, "pagar", {"D3"}},
            {relat::FiltroConta::Nenhum, "", {"D1", "D2", "D3", "D4"}},
        };
        for (const Caso& c : casos)
            EXPECT_EQ(coluna(relat::contas(livro, kCab, kDezembro, c.filtro, c.texto), "a7"), c.docs)
                << int(livro) << " " << int(c.filtro) << " " << c.texto.toStdString();
    }
}

TEST(RelatoriosRegras, StockListsEveryProductAndTotalsAtCostAndPrice) {
    test::Ambiente amb;
    insere(arq::cavoro6(), {{{"CD", "000001"}, {"A3", "Parafuso"}, {"A10", "0,333"}, {"A12", "5,00"}},
                            {{"CD", "000002"}, {"A3", "Martelo"}, {"A10", "abc"}, {"A12", "3,00"}},
                            {{"CD", "000003"}, {"A3", "Serrote"}, {"A10", "9,00"}, {"A12", "19,00"}},
                            // Half a cent each: whole cents per product give 0,01 + 0,01, the sum
                            // taken at the end only 0,01.
                            {{"CD", "000004"}, {"A3", "Arruela"}, {"A10", "0,005"}, {"A12", "0,00"}},
                            {{"CD", "000005"}, {"A3", "Rebite"}, {"A10", "0,005"}, {"A12", "0,00"}}});
    insere(arq::cavoro13(), {{{"doc", "000001"}, {"codigo", "000001"}, {"quantidade", "-3"}},
                             {{"doc", "000001"}, {"codigo", "000002"}, {"quantidade", "2,5"}},
                             {{"doc", "000002"}, {"codigo", "000004"}, {"quantidade", "-1"}},
                             {{"doc", "000002"}, {"codigo", "000005"}, {"quantidade", "-1"}}});
    const relat::Estoque e = relat::estoque();
    ASSERT_EQ(e.linhas.size(), 5u);
    EXPECT_EQ(e.linhas[0].estoque, Money::fromInt(3));
    EXPECT_EQ(e.linhas[1].estoque, Money::fromUnits(-25000));
    EXPECT_EQ(e.linhas[1].custo, "0,00");  // not a number: counts as 0
    // Each partial total in whole cents: 3 x 0,333 = 0,999 shows as 1,00, then 1,01 and 1,02
    // (not 1,009 rounded once to 1,01).
    EXPECT_EQ(e.totalCusto, "1,02");
    EXPECT_EQ(e.totalVenda, "7,50");
    EXPECT_EQ(relat::estoqueRascunho(kCab, e, false).size(), 5u);
    const auto com = relat::estoqueRascunho(kCab, e, true);
    EXPECT_EQ(coluna(com, "a10"), (QStringList{"3", "-2,5", "1", "1"}));
    EXPECT_EQ(coluna(com, "empe3"), (QStringList{"", "", "", ""}));
}

// --- two copies printing at once

// Run by RascunhoCompartilhado below in two processes of this same program: fills the scratch
// table of the given folder many times and checks each read-back holds its own rows only.
TEST(RascunhoCompartilhado, Copia) {
    const QString pasta = qEnvironmentVariable("CAVORO_RASCUNHO_PASTA");
    const QString eu = qEnvironmentVariable("CAVORO_RASCUNHO_COPIA");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by RascunhoCompartilhado.TwoCopiesNeverMixRows";
    definePastaPrograma(pasta);
    for (int vez = 0; vez < 150; ++vez) {
        const QString marca = eu + QStringLiteral("-%1").arg(vez);
        std::vector<Fields> linhas;
        for (int i = 0; i < 40; ++i) linhas.push_back({{"doc", marca}, {"item", QString::number(i)}});
        const std::vector<Row> lidas = relat::gravaRascunho(linhas);
        ASSERT_EQ(lidas.size(), 40u) << marca.toStdString();
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(lidas[size_t(i)].text("doc"), marca);
            ASSERT_EQ(lidas[size_t(i)].text("item"), QString::number(i));
        }
    }
}

TEST(RascunhoCompartilhado, TwoCopiesNeverMixRows) {
    test::Ambiente amb;
    relat::gravaRascunho({});  // the file exists before the copies start
    QProcess copias[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_RASCUNHO_PASTA", amb.pasta());
        env.insert("CAVORO_RASCUNHO_COPIA", QStringLiteral("copia%1").arg(i));
        copias[i].setProcessEnvironment(env);
        copias[i].setProcessChannelMode(QProcess::MergedChannels);
        copias[i].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RascunhoCompartilhado.Copia"});
    }
    for (QProcess& p : copias) {
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString saida = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
    }
    // The table keeps the last print's rows, whole.
    Db db = Db::open(arq::cavoro12());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 40);
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT doc) FROM cada").toInt(), 1);
}
