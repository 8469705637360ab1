// The sale in progress without a window: item entry by each kind of code, price tables, line
// edit and removal, reload and numbering, navigation, client identification and history.
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "fiscal/nfce_valores.h"
#include "orders/arquivos.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "sales/venda_produto_regras.h"
#include "sales/venda_regras.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cavoro;

namespace {

void produto(const QString& cd, const QString& interno, const QString& barras, const QString& nome,
             const QString& p1, const QString& p2, const QString& foto = {}, const Fields& mais = {}) {
    Db db = Db::open(arq::cavoro6());
    Fields f{{"CD", cd}, {"A1", interno}, {"A2", barras}, {"A3", nome}, {"A12", p1}, {"A13", p2},
             {"f1", foto}, {"A9", "Ativo"}, {"Check2", "0"}, {"A16", "0"}};
    for (const auto& [k, val] : mais) {
        auto it = std::find_if(f.begin(), f.end(), [&](const auto& p) { return p.first == k; });
        if (it != f.end()) it->second = val;
        else f.emplace_back(k, val);
    }
    db.insert("cada", f);
}

void servico(const QString& cd, const QString& nome, const QString& preco) {
    Db::open(arq::cavoro4()).insert("cada", {{"cd", cd}, {"A1", nome}, {"A5", preco}});
}

void cliente(const QString& cd, const QString& nome, const QString& fone, const QString& cnpj, const QString& cpf,
             const QString& tb, const QString& rua = {}) {
    Db::open(arq::cavoro2())
        .insert("cada", {{"cd", cd}, {"A1", nome}, {"A3", fone}, {"A13", cnpj}, {"A14", cpf}, {"TB", tb},
                         {"A6", rua}, {"A7", "12"}, {"A8", "Centro"}, {"A9", "Campinas"}, {"A10", "SP"},
                         {"A11", "13010000"}, {"A12", "perto da praça"}, {"A15", "tocar a campainha"}});
}

void linhaSalva(const QString& doc, const QDate& data, const QString& cli, const QString& item, const QString& codigo,
                const QString& nome, const QString& qt, const QString& unit, const QString& total,
                const Fields& mais = {}) {
    Fields f{{"doc", doc},       {"data", data},         {"cliente", cli},   {"item", item},
             {"codigo", codigo}, {"produto", nome},     {"quantidade", qt}, {"unitario", unit},
             {"total", total},   {"cd", " " + codigo}};
    f.insert(f.end(), mais.begin(), mais.end());
    Db::open(arq::cavoro13()).insert("cada", f);
}

QStringList coluna(const Venda& v, QString LinhaVenda::*c) {
    QStringList l;
    for (const LinhaVenda& x : v.linhas) l << x.*c;
    return l;
}

struct Catalogo {
    Catalogo() {
        produto("000001", "ABC", "7891000100103", "Café 500g", "12,90", "11,50", "cafe.jpg");
        produto("000002", "X2", "000001", "Açúcar", "4,00", "3,50");  // barcode equals another's code
        produto("000003", "000002", "", "Leite", "5,00", "4,80");    // internal code equals another's code
        produto("000012", "", "", "Sal", "2,50", "2,00");
        produto("001234", "", "", "Arroz", "20,00", "19,00");
        produto("000020", "S777", "S888", "Sabão", "3,00", "2,90", "sabao.jpg");
        servico("000003", "Entrega", "10,00");
    }
};

}  // namespace

TEST(VendaEntrada, EachKindOfCodeAddsTheRightProduct) {
    test::Ambiente amb;
    Catalogo cat;
    struct Caso {
        const char* digitado;
        const char* codigo;  // column 1 of the line, "" when nothing is added
        const char* nome;
        const char* foto;
    };
    const Caso casos[] = {
        {"7891000100103", "000001", " Café 500g", "cafe.jpg"},  // barcode
        {"abc", "000001", " Café 500g", "cafe.jpg"},            // internal code, any case
        {"000001", "000002", " Açúcar", ""},                    // a barcode wins over another's code
        {"000002", "000003", " Leite", ""},                     // internal code: that product, never a second search
        {"12", "000012", " Sal", ""},                           // short numbers are padded
        {"1234", "", "", ""},                                   // four digits are not padded
        {"001234", "001234", " Arroz", ""},                     // own code
        {"S000003", "S000003", " Entrega", ""},                 // service
        {"S3", "", "", ""},                                     // service codes are not padded
        {"s000003", "", "", ""},                                // lower case s is a product code
        {"S777", "000020", " Sabão", "sabao.jpg"},              // an internal code that begins with S
        {"S888", "000020", " Sabão", "sabao.jpg"},              // a barcode that begins with S
        {"999999", "", "", ""},                                 // nothing
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        Venda v;
        const ResultadoEntrada r = entraItem(v, c.digitado, "");
        EXPECT_TRUE(r.mensagem.isEmpty());
        EXPECT_EQ(r.adicionada, *c.codigo != 0);
        EXPECT_EQ(v.ft1, c.foto);
        if (!r.adicionada) {
            EXPECT_TRUE(v.linhas.empty());
            EXPECT_EQ(v.item, 0);
            EXPECT_EQ(v.vlr, "0");
            continue;
        }
        ASSERT_EQ(v.linhas.size(), 1u);
        EXPECT_EQ(v.linhas[0].codigo, c.codigo);
        EXPECT_EQ(v.linhas[0].produto, c.nome);
        EXPECT_EQ(v.linhas[0].quantidade, "1");
        EXPECT_EQ(v.linhas[0].item, "1");
    }
}

TEST(VendaEntrada, PriceTablesQuantitiesAndRunningTotal) {
    test::Ambiente amb;
    Catalogo cat;
    Venda v;
    v.tb = "";  // an empty table becomes 1
    ASSERT_TRUE(entraItem(v, "ABC", "2,5").adicionada);
    EXPECT_EQ(v.tb, "1");
    const LinhaVenda l = v.linhas[0];
    EXPECT_EQ(l.unitario, "12,90");
    EXPECT_EQ(l.total, "32,25");
    EXPECT_EQ(l.cd, " 000001");
    EXPECT_EQ(v.vlr, "32,25");

    v.tb = "2";
    ASSERT_TRUE(entraItem(v, "ABC", "1").adicionada);
    EXPECT_EQ(v.linhas[0].unitario, "11,50");
    // A service keeps its own price whatever the table.
    ASSERT_TRUE(entraItem(v, "S000003", "1").adicionada);
    EXPECT_EQ(v.linhas[0].unitario, "10,00");
    EXPECT_EQ(v.linhas[0].cd, " 000003");
    EXPECT_EQ(v.vlr, "53,75");
    EXPECT_EQ(coluna(v, &LinhaVenda::item), QStringList({"3", "2", "1"}));  // newest first
    EXPECT_EQ(v.item, 3);

    // A table other than 1 or 2 (a client's "3") refuses a product line with a message.
    v.tb = "3";
    ResultadoEntrada r = entraItem(v, "000012", "1");
    EXPECT_FALSE(r.adicionada);
    EXPECT_EQ(r.mensagem, kMsgTabelaPreco);
    EXPECT_EQ(v.linhas.size(), 3u);
    EXPECT_EQ(v.vlr, "53,75");
    // A quantity that is no number refuses the line.
    v.tb = "1";
    r = entraItem(v, "000012", ",");
    EXPECT_EQ(r.mensagem, kMsgQuantidade);
    EXPECT_EQ(v.linhas.size(), 3u);

    // Fractions: a line of 0,50 and a quantity of 1,5.
    produto("000030", "", "", "Bala", "0,50", "0,50");
    Venda w;
    entraItem(w, "000030", "1");
    EXPECT_EQ(w.linhas[0].unitario, "0,50");
    EXPECT_EQ(w.linhas[0].total, "0,50");
    entraItem(w, "000030", "1,5");
    EXPECT_EQ(w.linhas[0].total, "0,75");
    EXPECT_EQ(w.vlr, "1,25");
    // Thousands in the total.
    produto("000031", "", "", "TV", "1.999,90", "1.899,90");
    entraItem(w, "000031", "1");
    EXPECT_EQ(w.vlr, "2.001,15");
}

TEST(VendaEntrada, EmptyOrUnpricedValues) {
    test::Ambiente amb;
    produto("000040", "", "", "Sem preço", "", "");
    Venda v;
    ASSERT_TRUE(entraItem(v, "000040", "").adicionada);
    EXPECT_EQ(v.linhas[0].unitario, "0,00");
    EXPECT_EQ(v.linhas[0].total, "0,00");
    EXPECT_EQ(v.vlr, "0,00");
    // An empty code looks nothing up and clears the photo name.
    v.ft1 = "x.jpg";
    EXPECT_FALSE(entraItem(v, "", "1").adicionada);
    EXPECT_EQ(v.ft1, "");
}

TEST(VendaLinhas, EditAndRemoveKeepTheTotal) {
    test::Ambiente amb;
    Catalogo cat;
    Venda v;
    entraItem(v, "ABC", "1");  // 12,90 item 1
    entraItem(v, "000012", "2");  // 5,00 item 2
    entraItem(v, "001234", "1");  // 20,00 item 3
    EXPECT_EQ(v.vlr, "37,90");

    EXPECT_TRUE(v.alteraLinha("2", "2", "10,00"));
    EXPECT_EQ(v.linhas[1].total, "20,00");
    EXPECT_EQ(v.vlr, "52,90");
    EXPECT_TRUE(v.alteraLinha("1", "1,5", ""));  // an empty price is 0,00
    EXPECT_EQ(v.linhas[2].unitario, "0,00");
    EXPECT_EQ(v.linhas[2].quantidade, "1,5");
    EXPECT_EQ(v.vlr, "40,00");
    EXPECT_TRUE(v.alteraLinha("1", "", "12,90"));  // an empty quantity is 1
    EXPECT_EQ(v.linhas[2].quantidade, "1");
    EXPECT_EQ(v.vlr, "52,90");
    EXPECT_FALSE(v.alteraLinha("9", "1", "1,00"));
    EXPECT_EQ(v.vlr, "52,90");

    // Removing the middle line keeps the others' numbers and the counter.
    v.removeLinha(1);
    EXPECT_EQ(coluna(v, &LinhaVenda::item), QStringList({"3", "1"}));
    EXPECT_EQ(v.vlr, "32,90");
    EXPECT_EQ(v.item, 3);
    entraItem(v, "000012", "1");
    EXPECT_EQ(v.linhas[0].item, "4");
    // A line without quantity does not count.
    v.linhas[0].quantidade.clear();
    v.recalculaTotal();
    EXPECT_EQ(v.vlr, "32,90");
    v.removeLinha(0);
    v.removeLinha(0);
    v.removeLinha(0);
    EXPECT_TRUE(v.linhas.empty());
    EXPECT_EQ(v.vlr, "0");
}

// The sale charges what its lines show: each line total is rounded to cents and the total is
// their sum, never the sum of the unrounded products (300 x 1,5 x 0,33 would charge 148,50).
TEST(VendaLinhas, TotalIsTheSumOfTheRoundedLineTotals) {
    Venda v;
    for (int i = 0; i < 300; ++i) v.adicionaLinha("000001", "Bala", "000001", "1,5", Money::fromText(u"0,33"));
    EXPECT_EQ(v.linhas.front().total, "0,50");
    EXPECT_EQ(v.vlr, "150,00");
    v.recalculaTotal();
    EXPECT_EQ(v.vlr, "150,00");
    EXPECT_TRUE(v.alteraLinha("1", "1,5", "0,33"));
    EXPECT_EQ(v.vlr, "150,00");
    EXPECT_TRUE(v.alteraLinha("1", "3,5", "0,33"));  // 1,155 shows 1,16
    EXPECT_EQ(v.linhas.back().total, "1,16");
    EXPECT_EQ(v.vlr, "150,66");
    v.removeLinha(0);
    EXPECT_EQ(v.vlr, "150,16");
}

// A line's total is quantity x unit price computed exactly and rounded once to the cent, whether
// the line is added or edited, and it is the value the fiscal note gives the item (vProd).
TEST(VendaLinhas, LineTotalIsTheExactProductRoundedOnce) {
    struct Caso {
        QString q, preco, total;
    };
    for (const Caso& c : std::vector<Caso>{{"1,5", "1,3633", "2,04"},  // 2,04495, never 2,0450 then 2,05
                                           {"1,005", "2,99", "3,00"},  // a weighed 3,00495
                                           {"3", "0,335", "1,01"}}) {   // 1,005: half away from zero
        Venda v;
        v.adicionaLinha("000001", "Queijo", "000001", c.q, Money::fromText(c.preco));
        EXPECT_EQ(v.linhas.front().total, c.total) << c.q.toStdString() << " x " << c.preco.toStdString();
        EXPECT_EQ(v.vlr, c.total);
        EXPECT_TRUE(v.alteraLinha("1", c.q, c.preco));
        EXPECT_EQ(v.linhas.front().total, c.total);
        EXPECT_EQ(nfce::totalDoItem(c.q, c.preco), Money::fromText(c.total));
    }
}

TEST(VendaSalva, ReloadContinuesNumbersAndRestoresTheHeader) {
    test::Ambiente amb;
    Catalogo cat;
    const Fields cab{{"tel", "3333-0000"}, {"tab", "2"}, {"forma", "Dinheiro"}, {"obs", "nota"}, {"vende", "ANA"},
                     {"cpf", "123.456.789-01"}, {"E1", "Rua A"}, {"E2", "10"}, {"E8", "fundos"}};
    linhaSalva("000007", QDate(2026, 12, 1), "Maria", "3", "000001", " Café 500g", "1", "12,90", "12,90", cab);
    linhaSalva("000007", QDate(2026, 12, 1), "Maria", "2", "S000003", " Entrega", "1", "0,5", "0,5", cab);
    linhaSalva("000007", QDate(2026, 12, 1), "Maria", "1", "000012", " Sal", "2", "2,50", "", cab);

    Venda v;
    v.tb = "1";
    v.ft1 = "cafe.jpg";
    v.orca = "000007";
    buscaVenda(v);
    EXPECT_EQ(v.orca, "000007");
    EXPECT_EQ(v.cli, "Maria");
    EXPECT_EQ(v.tel, "3333-0000");
    EXPECT_EQ(v.tb, "2");
    EXPECT_EQ(v.xa1, "Dinheiro");
    EXPECT_EQ(v.obs, "nota");
    EXPECT_EQ(v.vende, "ANA");
    EXPECT_EQ(v.cpf, "123.456.789-01");
    EXPECT_EQ(v.entrega.rua, "Rua A");
    EXPECT_EQ(v.entrega.numero, "10");
    EXPECT_EQ(v.entrega.obs, "fundos");
    EXPECT_EQ(v.ft1, "cafe.jpg");  // the photo stays
    EXPECT_EQ(coluna(v, &LinhaVenda::item), QStringList({"3", "2", "1"}));  // newest first
    EXPECT_EQ(coluna(v, &LinhaVenda::unitario), QStringList({"12,90", ",50", "2,50"}));
    EXPECT_EQ(coluna(v, &LinhaVenda::total), QStringList({"12,90", ",50", ""}));
    EXPECT_EQ(v.vlr, "13,40");

    // A line entered now takes number 4, and editing number 1 changes the loaded line 1 only.
    ASSERT_TRUE(entraItem(v, "000012", "1").adicionada);
    EXPECT_EQ(v.linhas[0].item, "4");
    EXPECT_TRUE(v.alteraLinha("1", "2", "3,00"));
    EXPECT_EQ(v.linhas[3].total, "6,00");
    EXPECT_EQ(v.linhas[0].total, "2,00");

    // A number that is not stored clears the sale and keeps the number.
    v.orca = "000099";
    buscaVenda(v);
    EXPECT_EQ(v.orca, "000099");
    EXPECT_TRUE(v.linhas.empty());
    EXPECT_EQ(v.cli, kConsumidor);
    EXPECT_EQ(v.vlr, "0");
    EXPECT_EQ(v.item, 0);
    EXPECT_EQ(v.vende, "ANA");  // the seller is kept as limpa1 keeps it

    // limpa keeps the price table.
    v.tb = "2";
    v.limpa();
    EXPECT_EQ(v.tb, "2");
    EXPECT_EQ(v.orca, "");
    EXPECT_EQ(v.vende, "");
}

TEST(VendaSalva, NavigationOverSavedSales) {
    test::Ambiente amb;
    // Empty table: first and last keep the number and load.
    Passo p = navega(arq::cavoro13(), Movimento::Primeiro, "000005", "doc");
    EXPECT_TRUE(p.carrega);
    EXPECT_EQ(p.nr, "000005");
    for (const char* d : {"000002", "000005", "000009"}) linhaSalva(d, QDate(2026, 12, 1), "A", "1", "1", "x", "1", "1", "1");
    struct Caso {
        Movimento m;
        const char* de;
        bool carrega;
        const char* para;
    };
    const Caso casos[] = {
        {Movimento::Primeiro, "", true, "000002"},   {Movimento::Ultimo, "", true, "000009"},
        {Movimento::Anterior, "", false, ""},        {Movimento::Proximo, "", false, ""},
        {Movimento::Anterior, "000002", false, ""},  {Movimento::Proximo, "000009", false, ""},
        {Movimento::Proximo, "000002", true, "000005"}, {Movimento::Anterior, "000009", true, "000005"},
        {Movimento::Proximo, "000007", true, "000002"},  // deleted number: the first sale
        {Movimento::Anterior, "000007", true, "000007"}, // deleted number: reload it as it is
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " " + std::to_string(int(c.m)));
        p = navega(arq::cavoro13(), c.m, c.de, "doc");
        EXPECT_EQ(p.carrega, c.carrega);
        if (c.carrega) EXPECT_EQ(p.nr, c.para);
    }
}

TEST(VendaCliente, IdentifiedByPhoneAndByDocument) {
    test::Ambiente amb;
    cliente("000001", "Maria D'Ávila", "3333-1111", "", "123.456.789-01", "2", "Rua das Flores");
    cliente("000002", "Loja Boa", "3333-2222", "11.222.333/0001-81", "", "1");

    Venda v;
    // By phone: name, table, document and the delivery address.
    auto c = clientePorTelefone("3333-1111");
    ASSERT_TRUE(c);
    aplicaClientePorTelefone(v, *c);
    EXPECT_EQ(v.cli, "Maria D'Ávila");
    EXPECT_EQ(v.tb, "2");
    EXPECT_EQ(v.cpf, "123.456.789-01");
    EXPECT_EQ(v.entrega.rua, "Rua das Flores");
    EXPECT_EQ(v.entrega.cep, "13010000");
    EXPECT_EQ(v.entrega.obs, "tocar a campainha");
    EXPECT_FALSE(clientePorTelefone("3333-9999"));
    EXPECT_FALSE(clientePorTelefone(""));

    // The CPF box: digits are formatted, a formatted CPF or CNPJ stays, other lengths are refused.
    EXPECT_EQ(formataDocumentoVenda("12345678901"), "123.456.789-01");
    EXPECT_EQ(formataDocumentoVenda("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(formataDocumentoVenda("123.456.789-01"), "123.456.789-01");
    EXPECT_EQ(formataDocumentoVenda("11.222.333/0001-81"), "11.222.333/0001-81");
    EXPECT_EQ(formataDocumentoVenda(""), "");
    EXPECT_FALSE(formataDocumentoVenda("123456789012"));
    EXPECT_FALSE(formataDocumentoVenda("123"));

    // By document: name, phone and table (no address).
    Venda w;
    c = clientePorDocumento(*formataDocumentoVenda("11222333000181"));
    ASSERT_TRUE(c);
    aplicaClientePorDocumento(w, *c);
    EXPECT_EQ(w.cli, "Loja Boa");
    EXPECT_EQ(w.tel, "3333-2222");
    EXPECT_EQ(w.tb, "1");
    EXPECT_EQ(w.entrega, EntregaVenda{});
    c = clientePorDocumento("123.456.789-01");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->nome, "Maria D'Ávila");
    EXPECT_FALSE(clientePorDocumento("12345678901"));  // unformatted digits are no stored form

    // The delivery form opens with the client's address, then with the sale's own.
    Venda e;
    e.tel = "3333-1111";
    EXPECT_EQ(enderecoParaEntrega(e).rua, "Rua das Flores");
    e.entrega.rua = "Outra rua";
    EXPECT_EQ(enderecoParaEntrega(e).rua, "Outra rua");
    e.entrega = {};
    e.tel = "0000";
    EXPECT_EQ(enderecoParaEntrega(e), EntregaVenda{});
}

TEST(VendaCliente, HistoryNewestFirst) {
    test::Ambiente amb;
    linhaSalva("000001", QDate(2026, 11, 2), "Maria", "1", "000001", " Café", "3", "10", "30");
    linhaSalva("000001", QDate(2026, 11, 2), "Maria", "2", "S000003", " Entrega", "1", "5", "5");
    linhaSalva("000002", QDate(2026, 12, 5), "MARIA", "1", "000002", " Sal", "1", "1234,5", "1234,5");
    linhaSalva("000003", QDate(2026, 12, 6), "Consumidor", "1", "000002", " Sal", "1", "2", "2");
    const auto h = historicoVenda("maria");
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].data, "05/12/2026");
    EXPECT_EQ(h[0].venda, "000002");
    EXPECT_EQ(h[0].valor, "1.234,50");
    EXPECT_EQ(h[1].produto, " Café");
    EXPECT_EQ(h[1].quantidade, "3");
    EXPECT_EQ(h[1].valor, "10,00");
    EXPECT_EQ(h[2].produto, " Entrega");
    EXPECT_TRUE(historicoVenda("Ninguém").empty());
}

TEST(VendaPicker, StockByTheSaleRuleAndLists) {
    test::Ambiente amb;
    produto("000001", "B", "", "Caneta azul", "2,00", "1,80", {}, {{"A5", "Papelaria"}, {"A16", "5"}});
    produto("000002", "A", "", "Caneta preta", "2,00", "1,80", {}, {{"A5", "papelaria"}, {"A16", "0"}});
    produto("000003", "C", "", "Caneta oculta", "2,00", "1,80", {}, {{"A5", "Papelaria"}, {"Check2", "1"}});
    produto("000004", "D", "", "Lápis", "1,00", "0,90", {}, {{"A5", "Papelaria"}, {"A16", "4"}, {"A9", "Bloqueado"}});
    Db m = Db::open(arq::cavoro17());
    m.insert("cada", {{"codigo", "000001"}, {"qtda", "10"}, {"operacao", "Entrada"}});
    m.insert("cada", {{"codigo", "000001"}, {"qtda", "2"}, {"operacao", "Saída"}});
    m.insert("cada", {{"codigo", "000004"}, {"qtda", "2,5"}, {"operacao", "Entrada"}});
    linhaSalva("000001", QDate(2026, 12, 1), "A", "1", "000001", "x", "3", "1", "1");
    linhaSalva("000001", QDate(2026, 12, 1), "A", "2", "000002", "x", "2", "1", "1");
    Db::open(arq::cavoro74()).insert("cada", {{"CD", "000001"}, {"A3", "000001"}, {"A1", "1"}});
    // A closed service order does not count here.
    Db::open(arq::cavoro14()).insert("cada", {{"codigo", "000001"}, {"qtda", "5"}, {"S23", "Fechada"}, {"tp", "P"}});

    const auto l = produtosPorNome("CANETA");
    ASSERT_EQ(l.size(), 2u);  // hidden one left out, ordered by internal code
    EXPECT_EQ(l[0].cd, "000002");
    EXPECT_EQ(l[0].estoque, "-2");
    EXPECT_TRUE(l[0].abaixoDoMinimo);
    EXPECT_EQ(l[1].cd, "000001");
    EXPECT_EQ(l[1].estoque, "4");
    EXPECT_TRUE(l[1].abaixoDoMinimo);  // 4 < 5
    EXPECT_EQ(l[1].preco1, "2,00");
    EXPECT_EQ(l[1].preco2, "1,80");

    const auto c = produtosPorCategoria("PAPELARIA");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2].nome, "Lápis");  // blocked products are listed
    EXPECT_EQ(c[2].estoque, "2,5");
    EXPECT_TRUE(c[2].abaixoDoMinimo);

    // Forty matches: the first 29 by internal code.
    for (int i = 0; i < 40; ++i)
        produto(QString("1%1").arg(i, 5, 10, QChar('0')), QString("Z%1").arg(39 - i, 2, 10, QChar('0')), "",
                "Borracha", "1", "1");
    const auto b = produtosPorNome("borracha");
    ASSERT_EQ(b.size(), 29u);
    EXPECT_EQ(b.front().cd, "100039");

    servico("000001", "Instalação", "50");
    servico("000002", "Conserto", "30,5");
    const auto s = servicosPorNomePicker("");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].nome, "Conserto");
    EXPECT_EQ(s[0].preco, "30,50");
    EXPECT_EQ(servicosPorNomePicker("INSTAL").size(), 1u);
}
