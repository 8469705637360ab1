// Service orders without a window: the save and its numbering, the load, the totals, the list,
// the statuses, the stock rule over closed orders and the site update.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_regras.h"
#include "settings/configuracoes.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QUrlQuery>
#include <random>

using namespace cavoro;
using namespace cavoro::os;

namespace {

// The default amounts agree with duasLinhas(): 2 x 12,50 gives 25,00, plus 80,00 gives 105,00. The
// field vv3 stays at 105,00 whatever amounts are passed, so a test that gives its own totals must
// not count on it. The date text in s20 is the empty mask, which the save has to turn into a null.
Fields cabecalho(const QString& cliente, const QString& status, const QString& data = "17/12/2026",
                 const QString& vv1 = "25,00", const QString& vv2 = "80,00", const QString& vv5 = "105,00") {
    return {{"A1", cliente}, {"A3", "1999"}, {"A14", "123.456.789-09"}, {"s1", "Não liga"},
            {"s20", "  /  /    "}, {"s21", "20/12/2026"}, {"data", data}, {"s23", status},
            {"s24", "SN-1"}, {"vv1", vv1}, {"vv2", vv2}, {"vv3", "105,00"}, {"vv4", "0,00"}, {"vv5", vv5}};
}

// The result of novaLinha is dereferenced unchecked, so quantity and value must be texts it
// accepts. The product stands first and the service second, and the tests below index the loaded
// lines in that order.
std::vector<LinhaOS> duasLinhas() {
    return {*novaLinha("2", "000007", "Fonte", "12,50", kProduto), *novaLinha("1", "000003", "Troca de tela", "80", kServico)};
}

// Counts stored rows, which is not the number of lines: an order without lines still has one row
// for its header.
int linhasDe(const QString& cd) {
    return Db::open(arq::cavoro14()).scalar("SELECT COUNT(*) FROM cada WHERE cd = ?", {cd}).toInt();
}

}  // namespace

TEST(OrdemServico, SavedReloadedChangedAndSavedAgainUnderItsNumber) {
    test::Ambiente amb;
    const QString cd = gravaOrdem({}, cabecalho("Maria", "Aberta"), duasLinhas());
    EXPECT_EQ(cd, "000001");
    EXPECT_EQ(linhasDe(cd), 2);

    auto o = leOrdem(cd);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->cabecalho.text("a1"), "Maria");
    EXPECT_EQ(o->cabecalho.text("s20"), "");  // an empty date box leaves the column unset
    EXPECT_TRUE(o->cabecalho.value("s20").isNull());
    EXPECT_EQ(o->cabecalho.text("s21"), "20/12/2026");
    EXPECT_EQ(o->cabecalho.text("vv5"), "105,00");
    ASSERT_EQ(o->linhas.size(), 2u);
    EXPECT_EQ(o->linhas[0].valor, "12,50");
    // The subtotal comes back with the line: 2 x 12,50 = 25,00.
    EXPECT_EQ(o->linhas[0].subtotal, "25,00");
    EXPECT_EQ(o->linhas[1].tp, "S");

    // Changed: one line less, another status; the number stays and the old rows go.
    std::vector<LinhaOS> uma{o->linhas[1]};
    // The save receives the stamp by pointer, checks it against the stored order and then writes
    // the new one into it, so the same variable serves the following save too.
    Carimbo carimbo = o->carimbo;
    EXPECT_EQ(gravaOrdem(cd, cabecalho("Maria", "Fechada"), uma, &carimbo), cd);
    EXPECT_EQ(linhasDe(cd), 1);
    EXPECT_EQ(leOrdem(cd)->cabecalho.text("s23"), "Fechada");
    EXPECT_EQ(carimbo, leOrdem(cd)->carimbo);  // what the editor keeps for its next save

    // Without lines: one header-only row, loaded with no line.
    EXPECT_EQ(gravaOrdem(cd, cabecalho("Maria", "Fechada"), {}, &carimbo), cd);
    EXPECT_EQ(linhasDe(cd), 1);
    // The row count is 1 both for one line and for none, so the empty list is what shows that the
    // product line's row is gone and a header-only row took its place.
    EXPECT_TRUE(leOrdem(cd)->linhas.empty());
    EXPECT_FALSE(leOrdem("000999"));
    // A stamp older than the stored order (another window saved since), or none, writes nothing.
    Carimbo velho = o->carimbo;
    // This stamp was read before the two saves above, so it no longer matches. The null pointer of
    // the next call is refused as well, because an existing number may not be overwritten without
    // proof of what was read.
    EXPECT_THROW(gravaOrdem(cd, cabecalho("Outro", "Aberta"), uma, &velho), RegistroMudou);
    EXPECT_THROW(gravaOrdem(cd, cabecalho("Outro", "Aberta"), uma), RegistroMudou);
    EXPECT_EQ(leOrdem(cd)->cabecalho.text("a1"), "Maria");
    EXPECT_EQ(linhasDe(cd), 1);
    // A load shows ",50" and ",00": no zero before the comma.
    gravaOrdem({}, cabecalho("Ana", "Aberta", "17/12/2026", "0,00", "0,00", "0,00"),
               {*novaLinha("1", "1", "Parafuso", "0,5", kProduto)});
    // The second order gets 000002: saving the first one again, and the two refused saves, used up
    // no number.
    EXPECT_EQ(leOrdem("000002")->linhas[0].valor, ",50");
}

TEST(OrdemServico, NewNumberAboveEveryNumberItsFilesAndPostingsUse) {
    test::Ambiente amb;
    // Inserted directly with a number far above 1: a new number is the highest one plus 1, and the
    // gap from 000001 to 000040 is not filled.
    Db::open(arq::cavoro14()).insert("cada", {{"cd", "000041"}, {"a1", "X"}});
    EXPECT_EQ(gravaOrdem({}, cabecalho("Maria", "Aberta"), {}), "000042");
    // A deleted order's payment and postings keep their number from a new order.
    apagaOrdem(test::documentoListado(arq::cavoro14(), "000042"));
    Db::open(arq::cavoro24x()).insert("cada", {{"nrvenda", "000042"}, {"forma", "Dinheiro"}, {"valor", "10,00"}});
    Db::open(arq::cavoro18()).insert("cada", {{"cd", "000001"}, {"DOCUMENTO", "000050"}, {"DESCRITIVO", "Serviço - 000050"}});
    Db::open(arq::cavoro7()).insert("cada", {{"cd", "000001"}, {"A3", "000060"}, {"A11", "Serviço - 000060"}});
    // A sale's posting with a higher number does not count.
    Db::open(arq::cavoro7()).insert("cada", {{"cd", "000002"}, {"A3", "000900"}, {"A11", "Venda - 000900"}});
    // The highest numbers in use are 41 among the orders, 42 in the payments, 50 in the cash book
    // and 60 in the accounts, so the next is 61. Counting the sale's 900 would have given 000901;
    // its text beginning with "Venda" is what sets it apart.
    EXPECT_EQ(gravaOrdem({}, cabecalho("Maria", "Aberta"), {}), "000061");
}

TEST(OrdemServico, FailedSaveLeavesTheOldRows) {
    test::Ambiente amb;
    const QString cd = gravaOrdem({}, cabecalho("Maria", "Aberta"), duasLinhas());
    // The trigger aborts just the row described as "Quebra". That line is the last of three, so a
    // save that did not undo its earlier steps would leave the order half replaced.
    Db::open(arq::cavoro14()).exec(
        "CREATE TRIGGER falha BEFORE INSERT ON cada WHEN NEW.descricao = 'Quebra' BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    std::vector<LinhaOS> l = duasLinhas();
    l.push_back(*novaLinha("1", "9", "Quebra", "1", kProduto));
    // A current stamp is needed here: with an old one the save would be refused for that reason
    // and would not reach the trigger.
    Carimbo carimbo = leOrdem(cd)->carimbo;
    EXPECT_THROW(gravaOrdem(cd, cabecalho("Outro", "Fechada"), l, &carimbo), DbError);
    EXPECT_EQ(linhasDe(cd), 2);
    EXPECT_EQ(leOrdem(cd)->cabecalho.text("a1"), "Maria");
    // A new order that fails takes no number.
    EXPECT_THROW(gravaOrdem({}, cabecalho("Novo", "Aberta"), l), DbError);
    // The numbers are text, and MAX finds the highest one because all have six digits with leading
    // zeros.
    EXPECT_EQ(Db::open(arq::cavoro14()).scalar("SELECT MAX(cd) FROM cada").toString(), "000001");
}

TEST(OrdemServico, Totals) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<LinhaOS, bool>> linhas;  // line, added (false: removed)
        QString desconto;                             // "" = the box is not left
        Totais esperado;
    };
    const LinhaOS p = *novaLinha("2", "1", "Fonte", "30", kProduto);         // 60,00
    const LinhaOS s = *novaLinha("", "2", "Limpeza", "50,00", kServico);     // quantity 1
    // 1,5 x 1,3633 is 2,04495, which rounds to 2,04. Rounding first to 2,045 and then to cents
    // would give 2,05.
    EXPECT_EQ(novaLinha("1,5", "3", "Cabo", "1,3633", kProduto)->subtotal, "2,04");  // exact 2,04495, rounded once
    // The expected texts stand in the order VV1 to VV5: products, services, subtotal, discount,
    // total. In the second case 60,00 + 50,00 = 110,00, less 10,00 leaves 100,00. A discount of
    // one space is applied and counts as zero, unlike the empty text, which skips that step.
    const std::vector<Caso> casos{
        {"lines", {{p, true}, {s, true}}, "", {"60,00", "50,00", "110,00", "0,00", "110,00"}},
        {"discount", {{p, true}, {s, true}}, "10", {"60,00", "50,00", "110,00", "10,00", "100,00"}},
        {"discount of the whole subtotal", {{s, true}}, "50", {"0,00", "50,00", "50,00", "50,00", "0,00"}},
        {"discount emptied", {{s, true}}, " ", {"0,00", "50,00", "50,00", "0,00", "50,00"}},
        {"line removed", {{p, true}, {s, true}, {p, false}}, "", {"0,00", "50,00", "50,00", "0,00", "50,00"}},
    };
    for (const Caso& c : casos) {
        Totais t;
        for (const auto& [l, soma] : c.linhas) soma ? somaLinha(t, l) : tiraLinha(t, l);
        if (!c.desconto.isEmpty()) {
            t.VV4 = c.desconto;
            // aplicaDesconto returns the message of a refusal, so an empty text means the discount
            // was accepted.
            EXPECT_EQ(aplicaDesconto(t), "") << c.nome;
        }
        // Compared as lists, a failure prints all five amounts of the case together.
        EXPECT_EQ(QStringList({t.VV1, t.VV2, t.VV3, t.VV4, t.VV5}),
                  QStringList({c.esperado.VV1, c.esperado.VV2, c.esperado.VV3, c.esperado.VV4, c.esperado.VV5}))
            << c.nome;
    }
    // A discount set back to 0 gives the whole subtotal again.
    Totais t;
    somaLinha(t, p);
    t.VV4 = "20";
    aplicaDesconto(t);
    EXPECT_EQ(t.VV5, "40,00");
    // The total is worked out from the subtotal and not from the previous total: 60,00 - 0 gives
    // 60,00, where taking the discount off the last result would stay at 40,00.
    t.VV4 = "0";
    aplicaDesconto(t);
    EXPECT_EQ(t.VV5, "60,00");
    // A line changed after a discount clears it.
    somaLinha(t, s);
    EXPECT_EQ(t.VV4, "0,00");
    EXPECT_EQ(t.VV5, "110,00");
    // Texts that are not numbers are refused.
    EXPECT_FALSE(novaLinha(",", "1", "X", "10", kProduto));
    EXPECT_FALSE(novaLinha("1", "1", "X", "dez", kProduto));
    // Texts that are not numbers, a discount below zero or above the subtotal are refused and
    // change nothing: an order is never worth less than nothing.
    for (const auto& [texto, recusa] : std::vector<std::pair<QString, QString>>{
             {",", kMsgNumeroInvalido}, {"-5", kMsgNumeroInvalido}, {"110,01", kMsgDescontoAcima}}) {
        // 110,01 is one cent above the subtotal. A discount equal to the subtotal is still
        // accepted, as the case of 50 on 50,00 shows. VV4 keeps the refused text here, and the
        // total must stay as it was.
        t.VV4 = texto;
        EXPECT_EQ(aplicaDesconto(t), recusa) << texto.toStdString();
        EXPECT_EQ(t.VV5, "110,00") << texto.toStdString();
    }
}

TEST(OrdemServico, ListSearchesAndTotals) {
    test::Ambiente amb;
    // 000001: three lines on 10/12; 000002 on 12/12 "Fechada"; 000003 on 17/12 for a client "d'Ávila".
    std::vector<LinhaOS> tres = duasLinhas();
    // A line worth zero adds a third row without changing any amount. The header's 10,00 is then
    // repeated on three rows, which a sum over rows would take as 30,00.
    tres.push_back(*novaLinha("1", "4", "Cabo", "0", kProduto));
    gravaOrdem({}, cabecalho("Maria Souza", "Aberta", "10/12/2026", "10,00", "0,00", "10,00"), tres);
    gravaOrdem({}, cabecalho("João", "Fechada", "12/12/2026", "1.234,50", "100,00", "1.334,50"), {});
    gravaOrdem({}, cabecalho("Ana d'Ávila", "Aberta", "17/12/2026", "0,00", "5,00", "5,00"), {});

    const Lista l = listaPeriodo(QDate(2026, 12, 10), QDate(2026, 12, 12));
    ASSERT_EQ(l.linhas.size(), 2u);
    EXPECT_EQ(l.linhas[0].cd, "000001");
    EXPECT_EQ(l.linhas[0].data, "10/12/2026");
    // 10,00 + 1.234,50 = 1.244,50; summed by row it would be 1.264,50.
    EXPECT_EQ(l.produtos.format(u"###,##0.00"), "1.244,50");  // three lines counted once
    EXPECT_EQ(l.total.format(u"###,##0.00"), "1.344,50");

    // Both ends of a period belong to it, so the same day given twice still finds that day's
    // order.
    EXPECT_EQ(listaPeriodo(QDate(2026, 12, 12), QDate(2026, 12, 12)).linhas.size(), 1u);

    // The screen's searches, a page at a time at any page size (one line per order, not per row),
    // and their bottom line from the file.
    const auto lidas = [](const BuscaDeOrdens& b, int pagina) {
        std::vector<LinhaLista> out;
        LeitorPaginado l = leitorDe(b);
        // The limit of 20 turns ends the loop even if the reader failed to report its end; at one
        // order a page the three orders need far fewer.
        for (int i = 0; i < 20 && !l.fim(); ++i)
            for (const Row& r : l.proxima(pagina)) out.push_back(linhaDe(r));
        return out;
    };
    const auto cds = [](const std::vector<LinhaLista>& l) {
        QStringList out;
        for (const LinhaLista& x : l) out << x.cd;
        return out;
    };
    // With pages of 1 and 2 a page ends right after or close to the order of three rows, where
    // paging by row would repeat it or cut it. With 200 everything comes at once.
    for (int pagina : {1, 2, 200}) {
        EXPECT_EQ(cds(lidas(buscaPeriodo(QDate(2026, 12, 10), QDate(2026, 12, 12)), pagina)), (QStringList{"000001", "000002"}));
        EXPECT_EQ(cds(lidas(buscaTodas(), pagina)), (QStringList{"000001", "000002", "000003"}));
    }
    const Resumo p = resumoDe(buscaPeriodo(QDate(2026, 12, 10), QDate(2026, 12, 12)));
    EXPECT_EQ(p.ordens, 2);
    EXPECT_EQ(p.produtos, l.produtos);  // three lines counted once
    EXPECT_EQ(p.total, l.total);
    const auto s = lidas(buscaStatus(QDate(2026, 12, 1), QDate(2026, 12, 31), "fechada"), 200);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].cliente, "João");
    // An empty status finds no order, while an empty client further down finds them all.
    EXPECT_TRUE(lidas(buscaStatus(QDate(2026, 12, 1), QDate(2026, 12, 31), ""), 200).empty());
    EXPECT_EQ(resumoDe(buscaStatus(QDate(2026, 12, 1), QDate(2026, 12, 31), "")).ordens, 0);
    // The client search ignores case and accents, and the apostrophe reaches the query as plain
    // text instead of ending a string.
    EXPECT_EQ(cds(lidas(buscaCliente("D'AVILA"), 200)), QStringList{"000003"});
    EXPECT_EQ(resumoDe(buscaCliente("D'AVILA")).servicos, Money::fromInt(5));
    EXPECT_TRUE(lidas(buscaCliente("%"), 200).empty());  // the text is a literal
    EXPECT_EQ(lidas(buscaCliente(""), 200).size(), 3u);
    const Resumo todas = resumoDe(buscaTodas());
    EXPECT_EQ(todas.ordens, 3);
    // 1.344,50 of the period above plus the 5,00 of the third order.
    EXPECT_EQ(todas.total.format(u"###,##0.00"), "1.349,50");
    // All three orders carry the serial SN-1, so this also fixes which one is returned: the first.
    // Case is ignored.
    EXPECT_EQ(ordemComSerial("sn-1"), "000001");

    apagaOrdem(test::documentoListado(arq::cavoro14(), "000001"));
    EXPECT_EQ(lidas(buscaTodas(), 200).size(), 2u);
}

TEST(OrdemServico, SaveChecksTheStatusBeforeTheName) {
    struct Caso {
        const char *status, *nome;
        os::Recusa recusa;
    };
    // With both texts empty the answer is the status, which is what fixes the order of the two
    // checks.
    for (const Caso& c : {Caso{"", "", os::Recusa::Status}, Caso{"", "Ana", os::Recusa::Status},
                          Caso{"Aberta", "", os::Recusa::Nome}, Caso{"Aberta", "Ana", os::Recusa::Nenhuma}})
        EXPECT_EQ(os::confereGravacao(c.status, c.nome), c.recusa) << c.status << "/" << c.nome;
}

TEST(OrdemServico, Statuses) {
    test::Ambiente amb;
    EXPECT_TRUE(gravaStatus("Fechada"));
    EXPECT_TRUE(gravaStatus("Em análise"));
    EXPECT_TRUE(gravaStatus("d'Ávila"));
    EXPECT_FALSE(gravaStatus("FECHADA"));  // the same name in other letters
    // The list is sorted without regard to case. In plain character order the name with the small
    // d would come last, after both capitals.
    EXPECT_EQ(statuses(), QStringList({"d'Ávila", "Em análise", "Fechada"}));
    // A status is deleted by the stamp of the row that was listed, not by its name, so using the
    // same stamp twice can be told from a first deletion.
    const Carimbo davila = statusesListados().front().carimbo;
    apagaStatus(davila);
    EXPECT_THROW(apagaStatus(davila), RegistroMudou);  // gone already
    EXPECT_EQ(statuses(), QStringList({"Em análise", "Fechada"}));
}

TEST(OrdemServico, StockCountsClosedOrdersProductLinesOnly) {
    test::Ambiente amb;
    // Both lines carry the code 000007 and differ in type. If the type were ignored, the closed
    // order would take 7 from the stock instead of 2.
    const std::vector<LinhaOS> l{*novaLinha("2", "000007", "Fonte", "10", kProduto),
                                 *novaLinha("5", "000007", "Serviço com o número do produto", "1", kServico)};
    const QString cd = gravaOrdem({}, cabecalho("Maria", "Aberta"), l);
    EXPECT_EQ(termosEstoque("000007").ordensServico, Money());
    Carimbo carimbo = leOrdem(cd)->carimbo;
    gravaOrdem(cd, cabecalho("Maria", "Fechada"), l, &carimbo);
    EXPECT_EQ(termosEstoque("000007").ordensServico, Money::fromInt(2));
    // Nothing was ever bought or entered for this product, so the stock is 0 - 2 = -2: it may go
    // below zero. Leaving the service orders out gives 0 again.
    EXPECT_EQ(estoqueAtual("000007"), Money::fromInt(-2));
    EXPECT_EQ(estoqueAtual("000007", FormaEstoque::SemOrdensServico), Money());
}

// The child of the test below: saves orders on the folder it is given.
TEST(OrdemServico, FilhoGravaOrdens) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_OS");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by OrdemServico.TwoProgramsNeverShareANumber";
    // There is no test::Ambiente in this test, because the child has to write in its parent's
    // folder. In an ordinary run the variable is not set and the test skips itself.
    definePastaPrograma(pasta);
    for (int i = 0; i < 25; ++i) gravaOrdem({}, cabecalho("Maria", "Aberta"), duasLinhas());
}

TEST(OrdemServico, TwoProgramsNeverShareANumber) {
    test::Ambiente amb;
    // Opened here first, the four files that a new number is drawn from have been through their
    // first opening before the two children compete for them.
    for (const FileLayout* a : {&arq::cavoro14(), &arq::cavoro24x(), &arq::cavoro18(), &arq::cavoro7()}) Db::open(*a);
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_OS", amb.pasta());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        // The child is this same test program, limited by the filter to the one test that saves
        // orders. Renaming that test means changing the filter too.
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OrdemServico.FilhoGravaOrdens"});
        filhos.push_back(std::move(p));
    }
    // Waiting starts after both children have been launched; waiting inside the loop above would
    // run them one after the other, with nothing to compete for.
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        // A skipped test also exits with 0, so this alone does not prove that a child saved
        // anything. The counts below do.
        EXPECT_EQ(p->exitCode(), 0);
    }
    const Db db = Db::open(arq::cavoro14());
    // 2 children x 25 orders = 50 numbers. Had both taken the same number once, there would be 49,
    // and that number would have 4 rows instead of 2, which the next query looks for. The highest
    // being 000050 shows that none was skipped.
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 50);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM (SELECT cd FROM cada GROUP BY cd HAVING COUNT(*) <> 2)").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT MAX(cd) FROM cada").toString(), "000050");
}

TEST(OrdemServico, SiteUpdate) {
    test::Ambiente amb;
    // The & inside the name must become %26, or the server would read the name as ending there and
    // the rest as another parameter.
    EXPECT_EQ(urlAtualizaSite("https://s.example/api/", "Zé & Cia", "a@b.com", "000012"),
              "https://s.example/api/grava_os.php?nome=Z%C3%A9%20%26%20Cia&email=a%40b.com&nr=000012");
    struct Caso {
        QByteArray linhaStatus;
        QString esperado;
    };
    // The answer depends on the status line: the code and its text are copied into the message,
    // and a redirect counts as a failure too.
    for (const Caso& c : {Caso{"HTTP/1.1 200 OK", "Atualizado com sucesso. "},
                          Caso{"HTTP/1.1 404 Not Found", "Erro Ocorrido : 404 - Not Found"},
                          Caso{"HTTP/1.1 302 Found", "Erro Ocorrido : 302 - Found"}}) {
        test::ServidorHttp srv([&](const test::PedidoHttp&) {
            test::RespostaHttp r;
            r.linhaStatus = c.linhaStatus;
            return r;
        });
        defineEnderecoServico("os_site", srv.base() + "/api/");
        EXPECT_EQ(atualizaSite("Zé & Cia", "a@b.com", "000012"), c.esperado);
        // One call makes one request, with no second try after an error. The assertion also guards
        // the index on the next line.
        ASSERT_EQ(srv.pedidos().size(), 1u);
        const QByteArray alvo = srv.pedidos()[0].alvo;
        EXPECT_TRUE(alvo.startsWith("/api/grava_os.php?")) << alvo.constData();
        const QUrlQuery q(QString::fromUtf8(alvo.mid(alvo.indexOf('?') + 1)));
        EXPECT_EQ(q.queryItemValue("nome", QUrl::FullyDecoded), "Zé & Cia");
    }
    // A server that is not there: the failure, never the success.
    QString base;
    {
        // The server lives just to the end of this block. Its address is kept, and afterwards
        // nothing listens there.
        test::ServidorHttp morto([](const test::PedidoHttp&) { return test::RespostaHttp{}; });
        base = morto.base();
    }
    defineEnderecoServico("os_site", base + "/api/");
    const QString m = atualizaSite("Maria", "", "");
    EXPECT_TRUE(m.startsWith("Site da empresa (ordens de serviço): não foi possível conectar ao servidor.")) << m.toStdString();
    // The setting outlives this test, so it is emptied to keep later ones from using the dead
    // address.
    defineEnderecoServico("os_site", {});
}

namespace cavoro::os {
// GoogleTest finds this function through the namespace of Resumo, so it has to stay in cavoro::os.
// Four decimal places let a failed comparison show a difference smaller than a cent.
void PrintTo(const Resumo& r, std::ostream* o) {
    *o << r.ordens << " / " << r.produtos.toPoint(4).toStdString() << " / " << r.servicos.toPoint(4).toStdString() << " / "
       << r.total.toPoint(4).toStdString();
}
}  // namespace cavoro::os

// The list's bottom line of every order and of a period, read from the sums the file keeps per day,
// equals the one worked out from the rows after any mix of writes: orders of one to three rows,
// dates with a time or none, values in other forms, a row's status or date changed alone (an order
// whose rows disagree), rows and orders deleted.
TEST(OrdemServico, BottomLineEqualsTheRowsAfterAnyWrite) {
    test::Ambiente amb;
    // The fixed seed makes a build repeat the same writes on every run, so the write number in a
    // failure message can be reached again.
    std::mt19937 rng(3);
    const auto um = [&](const auto& lista) { return lista[size_t(rng() % lista.size())]; };
    const std::vector<QVariant> situacoes{"Aberta", "ABERTA", "Fechada", "Concluída", "Concluida", "", QVariant()};
    // Besides ordinary amounts there are one below a cent, one without decimals, a text that is no
    // number, an empty text and a null: the kept sums and the rows must read each of them alike.
    const std::vector<QVariant> valores{"150,00", "1.234,56", "0,005", "12", "abc", "", QVariant()};
    // The second day appears both with and without a time, so a period ending on that day must
    // treat 9:30 the same way in both calculations.
    const std::vector<QVariant> dias{QDate(2026, 12, 1), QDate(2026, 12, 2), QDateTime(QDate(2026, 12, 2), QTime(9, 30)),
                                     QDate(2026, 12, 3), QVariant()};
    // Just eight numbers, 000001 to 000008, so that updates and deletions often hit an order that
    // exists and insertions often add rows to one.
    const auto numero = [&] { return QString::number(1 + rng() % 8).rightJustified(6, u'0'); };
    const std::vector<BuscaDeOrdens> buscas{buscaTodas(),
                                            buscaPeriodo(QDate(2026, 12, 2), QDate(2026, 12, 2)),
                                            buscaPeriodo(QDate(2026, 12, 1), QDate(2026, 12, 31)),
                                            buscaPeriodo(QDate(2026, 12, 3), QDate(2026, 12, 9))};
    for (int i = 0; i < 150; ++i) {
        Db db = Db::open(arq::cavoro14());
        // Two of the six outcomes insert, so the file keeps being filled while others delete from
        // it.
        switch (rng() % 6) {
        case 0:
        case 1: {
            Transaction tx(db);
            // The rows of one insertion share this header. When the number is already in use, the
            // older rows keep theirs, which is another way to get an order whose rows disagree.
            const Fields cab{{"cd", numero()}, {"data", um(dias)}, {"s23", um(situacoes)}, {"a1", "Ana"},
                             {"vv1", um(valores)}, {"vv2", um(valores)}, {"vv5", um(valores)}};
            for (int n = 1 + int(rng() % 3); n > 0; --n) {
                Fields f = cab;
                f.push_back({"codigo", numero()});
                db.insert("cada", f);
            }
            tx.commit();
            break;
        }
        // Removes the oldest row of the order and leaves the others. For a number not in use the
        // subquery is null and nothing is deleted.
        case 2: db.exec("DELETE FROM cada WHERE rowid = (SELECT MIN(rowid) FROM cada WHERE cd = ?)", {numero()}); break;
        case 3: db.exec("DELETE FROM cada WHERE cd = ?", {numero()}); break;
        case 4:
            // Changes the newest row alone, so the order's rows may now hold different statuses
            // and days; the last case changes all of its rows together.
            db.update("cada", {{"s23", um(situacoes)}, {"data", um(dias)}}, "rowid = (SELECT MAX(rowid) FROM cada WHERE cd = ?)", {numero()});
            break;
        case 5: db.update("cada", {{"s23", um(situacoes)}, {"vv5", um(valores)}, {"data", um(dias)}}, "cd = ?", {numero()}); break;
        }
        // Checked after every single write and stopped at the first difference, so the message
        // names the write that broke the sums and not a later one.
        for (size_t b = 0; b < buscas.size(); ++b) ASSERT_EQ(resumoDe(buscas[b]), resumoDasLinhas(buscas[b])) << "after write " << i << ", search " << b;
    }
    // Guards against a run that proves little: the comparisons would also agree on an empty file,
    // so more than three orders must remain at the end.
    EXPECT_GT(Db::open(arq::cavoro14()).scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 3);
}
