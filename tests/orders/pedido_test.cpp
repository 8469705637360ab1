// Orders: lines and totals, the save over the order files with the receivables of the schedule,
// load, delete, the list's searches, the print, the history, the client picker, the stock rule.
#include "accounts/arquivos.h"
#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/avisos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "orders/arquivos.h"
#include "orders/pedido_regras.h"
#include "registers/arquivos.h"
#include "reports/arquivos.h"
#include "reports/rascunho.h"
#include "reports/relatorio.h"
#include "sales/venda_saidas.h"
#include "service_orders/ordemdeservico_impe_regras.h"
#include "settings/configuracoes.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <string>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::pedidos;

namespace {

Pedido pedido(const QString& cliente = "Ana D'Ávila") {
    Pedido p;
    p.D1 = "17/12/2026";
    p.OO[1] = "01- Emitido";
    p.OO[2] = "JOSÉ";
    p.OO[3] = cliente;
    p.OO[5] = "(11) 5555-0000";
    p.OO[11] = "100";
    p.OO[14] = "123.456.789-09";
    p.itens = {*item("2", "Tijolo", "000001", "UN", "12,50"), *item("", "Cimento", "000002", "SC", "30,00")};
    p.V2 = p.V4 = "55,00";
    return p;
}

// The order's receivables: status, amount, due date, description.
std::vector<QStringList> contas(const QString& nr) {
    std::vector<QStringList> l;
    Db::open(arq::cavoro7()).forEach("SELECT cd, A1, A2, A4, A11 FROM cada WHERE A3 = ? AND A11 LIKE 'Obra: %' ORDER BY cd", {nr}, [&](const Row& r) {
        l.push_back({r.text("A2"), r.text("A4"), r.text("A1"), r.text("A11")});
    });
    return l;
}

int conta(const FileLayout& f, const QString& sql = "SELECT COUNT(*) FROM cada") { return Db::open(f).scalar(sql).toInt(); }

QStringList numeros(const std::vector<Listado>& l) {
    QStringList n;
    for (const Listado& x : l) n << x.cd;
    return n;
}

}  // namespace

TEST(Pedido, LinesTotalsAndDocumentNumbers) {
    const auto i = item("2", "Tijolo", "000001", "UN", "12,50");
    ASSERT_TRUE(i);
    EXPECT_EQ(i->unitario, "12,50");
    EXPECT_EQ(i->subtotal, "25,00");
    EXPECT_EQ(item(" ", "X", "", "", "1.000,5")->quant, "1");
    EXPECT_EQ(item("2,5", "X", "", "", "4")->subtotal, "10,00");
    EXPECT_EQ(item("1,5", "X", "", "", "1,3633")->subtotal, "2,04");  // exact 2,04495 rounded once
    for (const auto& [q, v] : std::vector<std::pair<QString, QString>>{{"dois", "1,00"}, {"2", "abc"}, {"1x", "1"}})
        EXPECT_FALSE(item(q, "X", "", "", v)) << q.toStdString() << " " << v.toStdString();

    struct Caso { QString V2, V3, V1, V4; };
    for (const Caso& c : std::vector<Caso>{{"100,00", "10,00", "0,00", "110,00"},
                                           {"100,00", "10,00", "5,00", "105,00"},
                                           {"100,00", "0,00", "0,00", "100,00"},
                                           {"100,00", "", ",00", "100,00"},
                                           {"1.000,00", "0,01", "1.000,01", "0,00"}})
        EXPECT_EQ(total(c.V2, c.V3, c.V1), c.V4) << c.V3.toStdString() << " " << c.V1.toStdString();

    struct Doc { QString in; std::optional<QString> out; };
    for (const Doc& d : std::vector<Doc>{{"12345678909", "123.456.789-09"},
                                         {"123.456.789-09", "123.456.789-09"},
                                         {"12345678000195", "12.345.678/0001-95"},
                                         {"12.345.678/0001-95", "12.345.678/0001-95"},
                                         {"", ""},
                                         {"123456789012", std::nullopt},
                                         {"12.345", std::nullopt}})
        EXPECT_EQ(formataDocumento(d.in), d.out) << d.in.toStdString();
    EXPECT_EQ(limpaNome("  D'Ávila \"Zé\""), "DÁvila Zé");
    // Where a line is posted is one of the two options, never "Caixa" for a text that names none.
    EXPECT_EQ(parcela("20/12/2026", "50", "Sinal", "c. receber").lancar, kReceber);
    EXPECT_EQ(parcela("20/12/2026", "50", "Sinal", "cai").lancar, kCaixa);
    for (const QString& t : {QString("receber"), QString(""), QString("Caixa 2")})
        EXPECT_THROW(parcela("20/12/2026", "50", "Sinal", t), ForaDaLista) << t.toStdString();
    EXPECT_EQ(parcela("20/12/2026", "50", "Sinal", "C. Receber").valor, "50,00");
    EXPECT_EQ(numeroDigitado("7"), "000007");
    EXPECT_EQ(numeroDigitado("7a"), "7a");
}

TEST(Pedido, ScheduleReceivablesFollowTheSavesAndSettledOnesStay) {
    test::Ambiente amb;
    // A sale's receivable sharing the number is never touched.
    Db::open(arq::cavoro7()).insert("cada", {{"cd", "000001"}, {"A3", "000001"}, {"A2", "Receber"}, {"A4", "9,00"},
                                             {"A11", "Venda - 000001"}});
    Pedido p = pedido();
    EXPECT_EQ(recusa(p), "");
    p.parcelas = {parcela("17/12/2026", "15", "Sinal", kCaixa), parcela("17/01/2027", "20", "Parcela", kReceber),
                  parcela("17/02/2027", "20", "Parcela", kReceber)};
    // A deleted order's receivable still holds its number: the next order takes one above it.
    Db::open(arq::cavoro7()).insert("cada", {{"cd", "000002"}, {"A3", "000001"}, {"A2", "Recebido"}, {"A4", "1,00"},
                                             {"A11", "Obra: Antigo"}});
    EXPECT_EQ(grava(p), "000002");
    EXPECT_EQ(conta(arq::cavoro75()), 3);
    EXPECT_EQ(contas("000002"), (std::vector<QStringList>{{"Receber", "20,00", "17/01/2027", "Obra: Ana D'Ávila"},
                                                         {"Receber", "20,00", "17/02/2027", "Obra: Ana D'Ávila"}}));

    // The first parcel is settled; the second changes: one settled, one open at the new amount.
    Db::open(arq::cavoro7()).exec("UPDATE cada SET A2 = 'Recebido', A9 = '20,00' WHERE A3 = '000002' AND A4 = '20,00' "
                                  "AND A1 < '2027-02-01'");
    p.parcelas[2] = parcela("17/02/2027", "25", "Parcela", kReceber);
    EXPECT_EQ(grava(p), "000002");
    EXPECT_EQ(contas("000002"), (std::vector<QStringList>{{"Recebido", "20,00", "17/01/2027", "Obra: Ana D'Ávila"},
                                                         {"Receber", "25,00", "17/02/2027", "Obra: Ana D'Ávila"}}));
    // An empty schedule: the open receivable goes, the settled one stays.
    p.parcelas.clear();
    grava(p);
    EXPECT_EQ(contas("000002"), (std::vector<QStringList>{{"Recebido", "20,00", "17/01/2027", "Obra: Ana D'Ávila"}}));
    EXPECT_EQ(conta(arq::cavoro75()), 0);
    EXPECT_EQ(conta(arq::cavoro7(), "SELECT COUNT(*) FROM cada WHERE A11 = 'Venda - 000001'"), 1);
    EXPECT_EQ(conta(arq::cavoro70x()), 1);
    EXPECT_EQ(conta(arq::cavoro74()), 2);
}

// A settled receivable stands for the schedule line it paid, followed through the user's edits to
// that line; a paid line taken off the schedule, or posted again to the till, covers no other line
// (the unpaid instalment stays billed and the save names the money left without a line). An open
// receivable that still stands for a line keeps its code and what the owner wrote on it.
TEST(Pedido, ASettledReceivableCoversOnlyTheLineItPaid) {
    struct Caso {
        const char* nome;
        std::function<void(std::vector<Parcela>&)> edita;  // the loaded schedule: Sinal, Parcela
        std::vector<QStringList> abertas;                   // code, amount, due date, slip, notes
        QString aviso;                                      // what the save names ("" nothing)
    };
    const QStringList parcelaComoDeixada{"000002", "100,00", "20/01/2027", "BOL-77", "combinado por telefone"};
    const QString semLinha = "nenhuma parcela deste pedido: 100,00 (Sinal de 01/12/2026)";
    const Caso casos[] = {
        {"only the status changed", [](auto&) {}, {parcelaComoDeixada}, ""},
        {"the paid Sinal removed", [](auto& l) { l.erase(l.begin()); }, {parcelaComoDeixada}, semLinha},
        {"the paid Sinal removed and added again to the till",
         [](auto& l) {
             l.erase(l.begin());
             l.push_back(parcela("01/12/2026", "100", "Sinal", kCaixa));
         },
         {parcelaComoDeixada}, semLinha},
        {"the paid Sinal posted to the till in place", [](auto& l) { l[0].lancar = kCaixa; }, {parcelaComoDeixada}, semLinha},
        {"the paid Sinal taken off and added again unchanged",
         [](auto& l) {
             l.erase(l.begin());
             l.push_back(parcela("01/12/2026", "100", "Sinal", kReceber));
         },
         {parcelaComoDeixada}, ""},
        {"the paid Sinal moved", [](auto& l) { l[0].data = "05/12/2026"; }, {parcelaComoDeixada}, ""},
        {"the paid Sinal raised: only the rise is billed", [](auto& l) { l[0].valor = "150,00"; },
         {parcelaComoDeixada, {"000003", "50,00", "01/12/2026", "", ""}}, ""},
        {"the paid Sinal lowered", [](auto& l) { l[0].valor = "80,00"; }, {parcelaComoDeixada},
         "20,00 de 100,00 (Sinal de 01/12/2026, recebido acima"},
        {"the open Parcela moved in the order", [](auto& l) { l[1].data = "25/01/2027"; },
         {{"000002", "100,00", "25/01/2027", "BOL-77", "combinado por telefone"}}, ""},
        {"the open Parcela re-priced", [](auto& l) { l[1].valor = "120,00"; },
         {{"000002", "120,00", "20/01/2027", "BOL-77", "combinado por telefone"}}, ""},
        {"the open Parcela removed", [](auto& l) { l.pop_back(); }, {}, ""},
        {"the open Parcela posted to the till", [](auto& l) { l[1].lancar = kCaixa; }, {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb;
        Pedido p = pedido();
        p.itens = {*item("1", "Porta", "000001", "UN", "200")};
        p.V2 = p.V4 = "200,00";
        p.parcelas = {parcela("01/12/2026", "100", "Sinal", kReceber), parcela("17/01/2027", "100", "Parcela", kReceber)};
        const QString nr = grava(p);
        {
            Db contas = Db::open(arq::cavoro7());
            // The Sinal is settled (its due date put on the day it came in); the owner gives the
            // Parcela a slip, a note and a new due date.
            contas.exec("UPDATE cada SET A2 = 'Recebido', A9 = A4, A1 = ? WHERE cd = '000001'", {QDate(2026, 12, 3)});
            contas.exec("UPDATE cada SET A10 = 'BOL-77', A6 = 'combinado por telefone', A1 = ? WHERE cd = '000002'",
                        {QDate(2027, 1, 20)});
        }
        Pedido e = *carrega(nr);
        e.OO[1] = "02- Enviado";
        c.edita(e.parcelas);
        QString aviso;
        grava(e, &aviso);
        // Saved again with another change: what the first save left stays, nothing named again.
        e.OO[16] = "10 dias";
        QString denovo = "-";
        grava(e, &denovo);
        std::vector<QStringList> abertas;
        Db::open(arq::cavoro7()).forEach("SELECT cd, A1, A2, A4, A6, A10 FROM cada ORDER BY cd", {}, [&](const Row& r) {
            if (r.text("A2") == "Recebido") EXPECT_EQ(r.text("cd"), "000001") << "the settled receivable stays";
            else abertas.push_back({r.text("cd"), r.text("A4"), r.text("A1"), r.text("A10"), r.text("A6")});
        });
        EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(*) FROM cada WHERE A2 = 'Recebido'").toInt(), 1);
        EXPECT_EQ(abertas, c.abertas);
        if (c.aviso.isEmpty()) EXPECT_EQ(aviso, "");
        else EXPECT_TRUE(aviso.contains(c.aviso)) << aviso.toStdString();
        EXPECT_EQ(denovo, "");
    }
}

// Which stored line each receivable stands for: the line it was made for or paid, even when its
// due date changed since or an older save covered the lines by amount.
TEST(Pedido, ReceivablesAreMatchedToTheStoredLineTheyStandFor) {
    const auto d = [](int dia, int mes) { return QDate(2027, mes, dia); };
    const auto m = [](const char* t) { return Money::fromText(QString::fromLatin1(t)); };
    struct Caso {
        const char* nome;
        std::vector<LinhaGuardada> linhas;
        std::vector<ContaGuardada> contas;
        std::vector<std::array<int, 3>> cobre;  // receivable, line, amount in reais; in that order
    };
    const Caso casos[] = {
        {"each its own line", {{d(1, 1), m("100"), true}, {d(1, 2), m("100"), true}},
         {{d(1, 1), m("100"), false}, {d(1, 2), m("100"), true}}, {{0, 0, 100}, {1, 1, 100}}},
        {"due dates changed: the nearest line of the amount",
         {{d(1, 1), m("100"), true}, {d(1, 2), m("100"), true}},
         {{d(25, 1), m("100"), true}, {d(3, 1), m("100"), false}}, {{0, 1, 100}, {1, 0, 100}}},
        {"a paid line posted to the till: its settled receivable takes no other line",
         {{d(1, 1), m("100"), false}, {d(1, 2), m("100"), true}},
         {{d(3, 1), m("100"), false}, {d(5, 2), m("100"), true}}, {{1, 1, 100}}},
        {"a raised line: the settled part and the open rise",
         {{d(1, 1), m("150"), true}}, {{d(1, 1), m("100"), false}, {d(1, 1), m("50"), true}}, {{0, 0, 100}, {1, 0, 50}}},
        {"an older save covered two lines with one settled amount",
         {{d(1, 1), m("100"), true}, {d(1, 2), m("100"), true}}, {{d(1, 1), m("200"), false}}, {{0, 0, 100}, {0, 1, 100}}},
        {"an open receivable standing for no line", {{d(1, 1), m("100"), true}},
         {{d(1, 1), m("100"), true}, {d(1, 3), m("70"), true}}, {{0, 0, 100}}},
        {"two lines of one day and amount: each receivable the line it was made for",
         {{d(1, 1), m("100"), true}, {d(1, 1), m("100"), true}},
         {{d(1, 1), m("100"), false}, {d(1, 1), m("100"), true}}, {{0, 0, 100}, {1, 1, 100}}},
        {"an open receivable the owner raised still bills its line", {{d(1, 1), m("100"), true}, {d(1, 2), m("100"), true}},
         {{d(1, 1), m("100"), false}, {d(1, 2), m("110"), true}}, {{0, 0, 100}, {1, 1, 110}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::array<int, 3>> cobre;
        for (const Cobertura& k : cobertura(c.linhas, c.contas)) cobre.push_back({int(k.conta), int(k.linha), int(k.valor.units() / 10000)});
        std::sort(cobre.begin(), cobre.end());
        EXPECT_EQ(cobre, c.cobre);
    }
}

TEST(Pedido, AFailedSaveLeavesEveryFileAsItWas) {
    test::Ambiente amb;
    Pedido p = pedido();
    p.parcelas = {parcela("20/12/2026", "55", "Entrada", kReceber)};
    grava(p);
    Db::open(arq::cavoro7()).exec("CREATE TRIGGER falha BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    // The kept receivable takes the new client: that write fails too.
    Db::open(arq::cavoro7()).exec("CREATE TRIGGER falha2 BEFORE UPDATE ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    Pedido outro = p;
    outro.itens.pop_back();
    outro.OO[3] = "Outro cliente";
    EXPECT_THROW(grava(outro), DbError);
    EXPECT_EQ(carrega("000001")->OO[3], "Ana D'Ávila");
    EXPECT_EQ(conta(arq::cavoro74()), 2);
    EXPECT_EQ(contas("000001").size(), 1u);
    Pedido novo = pedido();
    novo.parcelas = p.parcelas;
    EXPECT_THROW(grava(novo), DbError);  // a new order that fails takes no number
    EXPECT_EQ(conta(arq::cavoro70x()), 1);
}

TEST(Pedido, LoadsBackWhatWasSavedAndDeletes) {
    test::Ambiente amb;
    Pedido p = pedido();
    p.D2 = "20/12/2026";
    p.OO[17] = "Entregar\nde manhã";
    p.parcelas = {parcela("20/12/2026", "55", "Entrada", kReceber)};
    EXPECT_EQ(recusa(Pedido{}), kMsgSemItens);
    Pedido sem = p;
    sem.OO[2].clear();
    sem.OO[1].clear();
    EXPECT_EQ(recusa(sem), kMsgVendedor);
    // A status outside its list is refused with the list's message, unless it is the one stored.
    Pedido fora = p;
    fora.OO[1] = "05- Entregue";
    EXPECT_EQ(recusa(fora), "Escolha na lista o status do pedido: 01- Emitido, 02- Enviado, 03- Cancelado ou 04- Outros.");
    fora.carimbo.status = "05- Entregue";
    EXPECT_EQ(recusa(fora), "");
    // A discount may take the whole of the items and other values, never more.
    Pedido desconto = p;
    desconto.V2 = "100,00";
    desconto.V3 = "5,00";
    desconto.V1 = "105,00";
    EXPECT_EQ(recusa(desconto), "");
    desconto.V1 = "105,01";
    EXPECT_EQ(recusa(desconto), kMsgDescontoAcima);
    grava(p);
    const auto c = carrega("000001");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->OO[3], "Ana D'Ávila");
    EXPECT_EQ(c->OO[14], "123.456.789-09");
    EXPECT_EQ(c->OO[17], "Entregar\nde manhã");
    EXPECT_EQ(c->D1, "17/12/2026");
    EXPECT_EQ(c->D2, "20/12/2026");
    EXPECT_EQ(c->D3, "");
    EXPECT_EQ(c->V1, ",00");  // a zero loads without a digit before the comma
    EXPECT_EQ(c->V4, "55,00");
    ASSERT_EQ(c->itens.size(), 2u);
    EXPECT_EQ(c->itens[1].quant, "1");
    EXPECT_EQ(c->itens[0].subtotal, "25,00");
    ASSERT_EQ(c->parcelas.size(), 1u);
    EXPECT_EQ(c->parcelas[0].data, "20/12/2026");
    EXPECT_EQ(c->parcelas[0].lancar, kReceber);
    EXPECT_FALSE(carrega("000009"));
    // Saved by another window since this one loaded it: this one writes nothing.
    Pedido outraJanela = *c;
    outraJanela.OO[17] = "Entregar à tarde";
    grava(outraJanela);
    Pedido tela = *c;
    tela.OO[3] = "Outro";
    EXPECT_THROW(grava(tela), RegistroMudou);
    EXPECT_EQ(carrega("000001")->OO[3], "Ana D'Ávila");

    const Carimbo listado = test::documentoListado(arq::cavoro70x(), "000001", "CD");
    apaga(listado, false);
    EXPECT_THROW(apaga(listado, false), RegistroMudou);  // already gone: nothing to delete
    EXPECT_EQ(conta(arq::cavoro70x()) + conta(arq::cavoro74()) + conta(arq::cavoro75()), 0);
    EXPECT_EQ(contas("000001").size(), 1u);
    // The kept receivable holds number 000001: the next order is 000002.
    p = pedido();
    EXPECT_EQ(grava(p), "000002");
    p.parcelas = {parcela("20/12/2026", "55", "Entrada", kReceber)};
    grava(p);
    apaga(test::documentoListado(arq::cavoro70x(), p.NR, "CD"), true);
    EXPECT_TRUE(contas(p.NR).empty());
}

TEST(Pedido, ListSearchesHistoryAndPicker) {
    test::Ambiente amb;
    Pedido a = pedido("Ana");
    grava(a);
    Pedido b = pedido("JOÃO da Silva");
    b.OO[1] = "02- Enviado";
    b.OO[2].clear();
    b.OO[2] = "Bia";
    b.V4 = "1.000,50";
    grava(b);
    Pedido ontem = pedido("João Velho");
    ontem.D1 = "16/12/2026";
    ontem.OO[1] = "02- Enviado";  // the status and client searches still list today's orders only
    grava(ontem);
    const QDate hoje(2026, 12, 17);
    EXPECT_EQ(numeros(doPeriodo(hoje, hoje)), (QStringList{"000001", "000002"}));
    EXPECT_EQ(numeros(doPeriodo(hoje.addDays(-1), hoje)), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(numeros(todos()), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(numeros(porNumero("000003")), (QStringList{"000003"}));
    EXPECT_EQ(numeros(porStatus("02- enviado", hoje)), (QStringList{"000002"}));
    EXPECT_TRUE(porStatus("02", hoje).empty());
    EXPECT_EQ(numeros(porCliente("joao", hoje)), (QStringList{"000002"}));  // yesterday's never
    const auto l = doPeriodo(hoje, hoje);
    EXPECT_EQ(l[1].status, " 02- Enviado");
    EXPECT_EQ(linhaTotal("Total Pedidos = R$ ", l), "Total Pedidos = R$ 1.055,50");
    EXPECT_EQ(linhaTotal("Total em obras = R$ ", {}), "Total em obras = R$ 0");

    const auto h = historico("joão DA silva");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].numero, "000002");
    EXPECT_EQ(h[0].data, "17/12/2026");
    EXPECT_EQ(h[0].valor, "12,50");
    EXPECT_TRUE(historico("Ninguém").empty());

    Db c = Db::open(arq::cavoro2());
    c.insert("cada", {{"cd", "000001"}, {"A1", "ZECA"}, {"A6", "Rua Ana Neri"}, {"A13", ""}, {"A14", "123.456.789-09"}});
    c.insert("cada", {{"cd", "000002"}, {"A1", "ana d'ávila"}, {"A6", "Av. Brasil"}, {"A13", "12.345.678/0001-95"}, {"A14", "x"}});
    const auto porNome = clientesPorNome("D'A");
    ASSERT_EQ(porNome.size(), 1u);
    EXPECT_EQ(porNome[0].doc, "12.345.678/0001-95");
    const auto porRua = clientesPorRua("ana");
    ASSERT_EQ(porRua.size(), 1u);
    EXPECT_EQ(porRua[0].nome, "ZECA");
    EXPECT_EQ(porRua[0].doc, "123.456.789-09");
    EXPECT_EQ(clientesPorNome("a").size(), 2u);
    EXPECT_EQ(clientesPorNome("a")[0].nome, "ana d'ávila");  // by name
}

TEST(Pedido, StockRuleCountsOrderLines) {
    test::Ambiente amb;
    Db::open(arq::cavoro6()).insert("cada", {{"CD", "000001"}, {"A3", "Tijolo"}, {"A4", "UN"}, {"A10", "12,50"}});
    const auto pr = produto("tijolo");
    ASSERT_TRUE(pr);
    EXPECT_EQ(pr->custo, "12,50");
    Pedido p = pedido();
    grava(p);
    Pedido q = pedido();
    q.itens = {*item("3,5", "Tijolo", "000001", "UN", "12,50")};
    grava(q);
    EXPECT_EQ(estoqueAtual("000001"), -Money::parse(u"5,5").value());
}

TEST(Pedido, PrintsToPdf) {
    test::Ambiente amb;
    QString raiz = qEnvironmentVariable("CAVORO_SOURCE");
    if (raiz.isEmpty()) raiz = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../..";
    ASSERT_TRUE(QFile::copy(raiz + "/resources/programa/pedido.rpt", amb.arquivo("pedido.rpt")));
    gravaEmpresa({{"nome", "Loja São João"}, {"x2", "(19) 3333-4444"}, {"x3", "12.345.678/0001-95"}, {"x4", "Rua A"},
                  {"x5", "10"}, {"x7", "Campinas"}, {"x8", "SP"}});
    Pedido p = pedido();
    p.NR = "000042";
    p.V3 = "10,00";
    p.V4 = "65,00";
    p.OO[15] = "Dinheiro";
    auto linhas = linhasImpressao(p, cabecalhoEmpresa());
    EXPECT_EQ(linhas.size(), 2u);
    EXPECT_EQ(conta(arq::cavoro12()), 2);
    const QString pdf = amb.arquivo("pedido.pdf");
    ASSERT_TRUE(Relatorio::abre("pedido.rpt").dados(std::move(linhas)).pdf(pdf));
    QProcess t;
    t.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(t.waitForFinished(30000));
    const QString texto = QString::fromUtf8(t.readAllStandardOutput());
    for (const char* s : {"Loja São João", "Telefone: (19) 3333-4444", "Pedido Nº", "000042",
                          "Ana D'Ávila", "123.456.789-09", "Tijolo", "25,00", "Cimento", "Outros R$:", "10,00", "65,00",
                          "Dinheiro"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

// The child of the test below: saves orders on the folder it is given.
TEST(Pedido, FilhoGrava) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_PEDIDOS");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by Pedido.TwoProgramsNeverShareANumber";
    definePastaPrograma(pasta);
    for (int i = 0; i < 20; ++i) {
        Pedido p = pedido();
        p.parcelas = {parcela("20/12/2026", "10", "Parcela", kReceber)};
        grava(p);
    }
}

TEST(Pedido, TwoProgramsNeverShareANumber) {
    test::Ambiente amb;
    for (const FileLayout* f : {&arq::cavoro70x(), &arq::cavoro74(), &arq::cavoro75(), &arq::cavoro7()}) Db::open(*f);
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_PEDIDOS", amb.pasta());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Pedido.FilhoGrava"});
        filhos.push_back(std::move(p));
    }
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    EXPECT_EQ(conta(arq::cavoro70x(), "SELECT COUNT(DISTINCT CD) FROM cada"), 40);
    EXPECT_EQ(conta(arq::cavoro74(), "SELECT COUNT(*) FROM (SELECT CD FROM cada GROUP BY CD HAVING COUNT(*) <> 2)"), 0);
    EXPECT_EQ(conta(arq::cavoro7(), "SELECT COUNT(DISTINCT A3) FROM cada"), 40);
    EXPECT_EQ(conta(arq::cavoro7(), "SELECT COUNT(DISTINCT cd) FROM cada"), 40);
}

// --- a document's print while another copy prints a report

// Run by the test below in a second process: prints a report of 40 rows on the folder it is
// given each time a line arrives on its input, and answers "ok" when it is printed.
TEST(Pedido, FilhoImprimeRelatorio) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_IMPRESSAO");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by Pedido.PrintsNeverComeOutBlankWhileAnotherCopyPrints";
    definePastaPrograma(pasta);
    std::vector<Fields> linhas;
    for (int i = 0; i < 40; ++i) linhas.push_back({{"doc", "relatorio"}, {"item", QString::number(i)}});
    std::string pedido;
    while (std::getline(std::cin, pedido)) {
        relat::gravaRascunho(linhas);
        std::cout << "ok" << std::endl;
    }
}

// The order, sale and service-order prints read their rows inside the transaction that wrote
// them. The other copy prints its report the moment a print's rows are committed (this process
// hears of every commit of the scratch file): rows read only after the commit would be gone by
// then, and the print would come out blank.
TEST(Pedido, PrintsNeverComeOutBlankWhileAnotherCopyPrints) {
    test::Ambiente amb;
    relat::gravaRascunho({});
    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CAVORO_TESTE_PASTA_IMPRESSAO", amb.pasta());
    outra.setProcessEnvironment(env);
    outra.setProcessChannelMode(QProcess::SeparateChannels);
    outra.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Pedido.FilhoImprimeRelatorio"});
    ASSERT_TRUE(outra.waitForStarted());
    int relatorios = 0;
    Observacao aoGravar{{arq::cavoro12().fileName}, [&](const QString&) {
                            outra.write("imprime\n");
                            // Its test runner's own lines come first: wait for the answer.
                            for (;;) {
                                while (!outra.canReadLine())
                                    if (!outra.waitForReadyRead(30000)) return;
                                if (outra.readLine().trimmed() == "ok") break;
                            }
                            ++relatorios;
                        }};

    Pedido p = pedido();
    p.NR = "000042";
    Venda v;
    v.adicionaLinha("000001", " Tijolo", " 000001", "2", Money::fromText(u"12,50"));
    v.adicionaLinha("000002", " Cimento", " 000002", "1", Money::fromText(u"30,00"));
    SaidaVenda sv;
    sv.venda = &v;
    sv.numero = "000007";
    os::SaidaOS so;
    so.NR = "000003";
    so.linhas = {{"1", "000001", "Tijolo", "12,50", "12,50", "P"}, {"1", "S000001", "Reboco", "80,00", "80,00", "S"}};
    // Each print's number and its rows.
    const std::vector<std::pair<QString, std::function<std::vector<Row>()>>> impressoes{
        {p.NR, [&] { return linhasImpressao(p, cabecalhoEmpresa()); }},
        {sv.numero, [&] { return preencheRelatorioVenda(sv, QDate(2026, 12, 17)); }},
        {so.NR, [&] { return os::preencheRelatorioOS(so, {}, QDate(2026, 12, 17)); }},
    };
    // A few hundred prints, bounded to a few seconds on a slow disk (each print is a commit).
    int vezes = 0, vazias = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (; vezes < 300 && relogio.elapsed() < 4000; ++vezes) {
        const auto& [numero, imprime] = impressoes[size_t(vezes) % impressoes.size()];
        const std::vector<Row> linhas = imprime();
        if (linhas.size() != 2u || linhas[0].text("doc") != numero || linhas[1].text("doc") != numero) ++vazias;
    }
    outra.closeWriteChannel();
    ASSERT_TRUE(outra.waitForFinished(60000));
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    EXPECT_EQ(relatorios, vezes);  // the other copy printed after every one of ours
    EXPECT_EQ(vazias, 0) << vezes << " prints";
}

// An order stored with amounts of more decimals than the editor shows, loaded and saved with only
// its status changed: every amount, the order's, its lines' and its instalments', stays as stored;
// a line whose price changed writes its new price.
TEST(Pedido, ASaveWritesTheStoredAmountsItDidNotChange) {
    test::Ambiente amb;
    Pedido p = pedido();
    p.parcelas = {parcela("20/12/2026", "55", "Entrada", "Caixa")};
    grava(p);
    {
        Db db = Db::open(arq::cavoro70x());
        db.update("cada", {{"V1", "0,005"}, {"V2", "55,0049"}, {"V4", "55"}}, "CD = ?", {"000001"});
        Db i = Db::open(arq::cavoro74());
        i.update("cada", {{"V1", "12,5049"}, {"V2", "25,0098"}}, "A2 = ?", {"Tijolo"});
        Db x = Db::open(arq::cavoro75());
        x.update("cada", {{"v1", "55,0000"}}, "CD = ?", {"000001"});
    }
    const auto valores = [] {
        QStringList l;
        for (const Row& r : Db::open(arq::cavoro70x()).query("SELECT V1, V2, V3, V4 FROM cada")) l << r.text("V1") << r.text("V2") << r.text("V3") << r.text("V4");
        for (const Row& r : Db::open(arq::cavoro74()).query("SELECT V1, V2 FROM cada ORDER BY rowid")) l << r.text("V1") << r.text("V2");
        for (const Row& r : Db::open(arq::cavoro75()).query("SELECT v1 FROM cada")) l << r.text("v1");
        return l;
    };
    const QStringList antes = valores();
    Pedido c = *carrega("000001");
    EXPECT_EQ(c.V1, ",01");  // shown as the editor shows it
    c.OO[1] = "02- Aprovado";
    grava(c);
    EXPECT_EQ(valores(), antes);
    EXPECT_EQ(carrega("000001")->OO[1], "02- Aprovado");

    // A line's price changed: that line writes what it shows now.
    c = *carrega("000001");
    c.itens[0] = *item("2", "Tijolo", "000001", "UN", "13,00");
    grava(c);
    EXPECT_EQ(Db::open(arq::cavoro74()).scalar("SELECT V1 FROM cada WHERE A2 = 'Tijolo'").toString(), "13,00");
    EXPECT_EQ(Db::open(arq::cavoro74()).scalar("SELECT V1 FROM cada WHERE A2 = 'Cimento'").toString(), "30,00");
}
