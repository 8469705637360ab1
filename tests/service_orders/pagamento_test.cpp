// A service order's payment, prints, text receipt and e-mail: the postings of a confirmation and
// of a repeated one, the guard against an editor that moved on, both layouts to PDF, the receipt's
// raw bytes through a private print server and the e-mail's text.
#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "cash/formas_regras.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/enviaemail.h"
#include "common/ui/impressao.h"
#include "reports/arquivos.h"
#include "reports/servidor_cups.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_fecha.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_impe.h"
#include "service_orders/ordemdeservico_pagamento.h"
#include "service_orders/ordemdeservico_saidas.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

using Linhas = std::vector<QStringList>;

Linhas linhas(const FileLayout& arq, const QString& sql) {
    Linhas out;
    for (const Row& r : Db::open(arq).query(sql)) {
        QStringList l;
        for (int i = 0; i < r.size(); ++i) l << r.text(r.names().at(i));
        out.push_back(l);
    }
    return out;
}

void cadastraFormas() {
    Db db = Db::open(arq::cavoro10());
    formas::gravaForma(db, "Cartão", "Caixa");
    formas::gravaForma(db, "Boleto", "Receber");
    db.insert("cada", {{"nome", "Permuta"}, {"a1", "Outro"}});  // credited to neither
}

QString roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ok ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

void instalaLayouts(const test::Ambiente& amb) {
    for (const char* n : {"servico.rpt", "servico1.rpt"})
        QFile::copy(test::pastaFonte() + "/resources/programa/" + n, amb.arquivo(n));
}

void empresa() {
    gravaEmpresa({{"nome", "Assistência Zé"}, {"x2", "(19) 3333-4444"}, {"x3", "12.345.678/0001-99"},
                  {"x4", "Rua das Flores"}, {"x5", "100"}, {"x7", "Campinas"}, {"x8", "SP"},
                  {"x9", "loja@exemplo.com.br"}, {"x20", "Garantia de 90 dias"}, {"x21", ""}, {"x22", "Volte sempre"}});
}

// An order on the editor: two lines, saved there under 000001 (the editor kept, not cleared).
ordemdeservico_grava& ordemNaTela(test::Ambiente& amb) {
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    g.A1->setText("Maria Souza");
    g.A3->setText("1999-0000");
    g.A5->setText("maria@exemplo.com.br");
    g.A6->setText("Rua A");
    g.A7->setText("10");
    g.S1->setPlainText("Não liga\nDepois da queda");
    g.S3->setPlainText("Celular X");
    g.S23->setEditText("Aberta");
    g.S20->setText("20/12/2026");
    const std::vector<os::LinhaOS> l{*os::novaLinha("1", "000003", "Troca de tela", "80", os::kServico),
                                     *os::novaLinha("2", "000007", "Película", "10", os::kProduto)};
    for (const os::LinhaOS& x : l) g.Grid1->adiciona({x.qtda, x.codigo, x.descricao, x.valor, x.subtotal, x.tp});
    g.VV1->setText("20,00");
    g.VV2->setText("80,00");
    g.VV3->setText("100,00");
    g.VV5->setText("100,00");
    amb.dialogos().respostas = {false};
    g.gravaOrdem();
    EXPECT_EQ(g.NR->text(), "000001");
    amb.dialogos().mensagens.clear();
    return g;
}

// The order `nr` (its row made as an earlier version's when missing) and its payment rows, stamped as
// a payment window opened now holds them.
os::OrdemCarregada carregada(const QString& nr) {
    if (!os::leOrdem(nr)) Db::open(arq::cavoro14()).insert("cada", {{"cd", nr}, {"a1", "Maria"}});
    Carimbo pagamentos;
    os::pagamentoDaOrdem(nr, "0,00", {}, &pagamentos);
    return {os::leOrdem(nr)->carimbo, pagamentos};
}

struct Tela {
    test::Ambiente amb;
    Tela() { cadastraFormas(); }
    ~Tela() {
        for (auto f : {&descarrega<ordemdeservico_fecha>, &descarrega<ordemdeservico_impe>,
                       &descarrega<ordemdeservico_grava>, &descarrega<enviaemail>})
            f();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        defineConfigCupom({});
        instalaSaidaImpressao(nullptr);
        cupsSetServer(nullptr);
    }
};

}  // namespace

TEST(OrdemServicoPagamento, TwoMethodsGiveOneCreditAndOneReceivableOfTheClient) {
    test::Ambiente amb;
    cadastraFormas();
    const os::Recebimento r = os::confirmaPagamento(
        "000045", "Maria Souza", {{"Boleto", "70,00"}, {"Cartão", "30,00"}, {"Dinheiro", ""}, {"Permuta", "5,00"}}, carregada("000045"));
    EXPECT_EQ(r.postagem.caixa.size(), 1);
    EXPECT_EQ(r.postagem.receber.size(), 1);
    EXPECT_EQ(linhas(arq::cavoro18(), "SELECT tp, DESCRITIVO, DOCUMENTO, FORMA, valor, data FROM cada"),
              Linhas({{"CRÉDITO", "Serviço - 000045", "000045", "Cartão", "30,00", "17/12/2026"}}));
    EXPECT_EQ(linhas(arq::cavoro7(), "SELECT A1, A2, A3, A4, A5, A9, A11 FROM cada"),
              Linhas({{"17/12/2026", "Receber", "000045", "70,00", "Maria Souza", "0", "Serviço - 000045"}}));
    // Every method with an amount is stored, also one that posts nothing.
    EXPECT_EQ(linhas(arq::cavoro24x(), "SELECT data, nrvenda, forma, valor FROM cada ORDER BY rowid"),
              Linhas({{"17/12/2026", "000045", "Boleto", "70,00"},
                      {"17/12/2026", "000045", "Cartão", "30,00"},
                      {"17/12/2026", "000045", "Permuta", "5,00"}}));
    // The next opening brings the amounts back.
    const Fechamento f = os::pagamentoDaOrdem("000045", "105,00", {"Boleto", "Cartão", "Dinheiro", "Permuta"});
    EXPECT_EQ(f.grade[1].valor, "30,00");
    EXPECT_EQ(f.resta, ",00");
}

TEST(OrdemServicoPagamento, RepeatedConfirmationPostsOnlyWhatChangedAndKeepsThePast) {
    test::Ambiente amb;
    cadastraFormas();
    // Yesterday: 40,00 by card, 60,00 on a slip; the slip's receivable settled with its credit; a
    // sale that shares the number.
    fixaRelogio(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    os::confirmaPagamento("000045", "Maria", {{"Boleto", "60,00"}, {"Cartão", "40,00"}}, carregada("000045"));
    {
        Db contas = Db::open(arq::cavoro7());
        contas.exec("UPDATE cada SET A2 = 'Recebido', A9 = '60,00' WHERE A3 = '000045'");
        receber::incluiConta(contas, receber::contaDaVenda("000045", "João", "9,00"));
        caixa::lancacaixa(caixa::lancamentoQuitacao("Serviço - 000045", "000045", "", "60,00"));
    }
    fixaRelogio(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    const auto livro = [] { return linhas(arq::cavoro18(), "SELECT tp, FORMA, valor, data FROM cada ORDER BY cd"); };
    const auto contas = [] { return linhas(arq::cavoro7(), "SELECT cd, A1, A2, A4, A5, A11 FROM cada ORDER BY cd"); };
    const Linhas ontem{{"CRÉDITO", "Cartão", "40,00", "16/12/2026"}, {"CRÉDITO", "", "60,00", "16/12/2026"}};
    const Linhas contasDeOntem{{"000001", "16/12/2026", "Recebido", "60,00", "Maria", "Serviço - 000045"},
                               {"000002", "16/12/2026", "Receber", "9,00", "João", "Venda - 000045"}};

    // Confirmed again as it was: the settled slip counts as paid, yesterday's credits stay on
    // yesterday, and nothing is posted.
    os::Recebimento r = os::confirmaPagamento("000045", "Maria", {{"Boleto", "60,00"}, {"Cartão", "40,00"}}, carregada("000045"));
    EXPECT_EQ(r.quitadas, 1);
    EXPECT_TRUE(r.postagem.caixa.isEmpty());
    EXPECT_TRUE(r.postagem.receber.isEmpty());
    EXPECT_EQ(livro(), ontem);
    EXPECT_EQ(contas(), contasDeOntem);

    // More by card and on a slip: only the differences are posted today.
    r = os::confirmaPagamento("000045", "Maria", {{"Boleto", "80,00"}, {"Cartão", "50,00"}}, carregada("000045"));
    Linhas esperado = ontem;
    esperado.push_back({"CRÉDITO", "Cartão", "10,00", "17/12/2026"});
    EXPECT_EQ(livro(), esperado);
    Linhas contasEsperadas = contasDeOntem;
    contasEsperadas.push_back({"000003", "17/12/2026", "Receber", "20,00", "Maria", "Serviço - 000045"});
    EXPECT_EQ(contas(), contasEsperadas);

    // Less by card later the same day: the 50,00 the book holds by card would go down to 30,00,
    // which is not done unasked; once accepted, today's credit is replaced by a debit of what was
    // given back; the open receivable that still stands is kept under its code.
    r = os::confirmaPagamento("000045", "Maria", {{"Boleto", "80,00"}, {"Cartão", "30,00"}}, carregada("000045"));
    ASSERT_EQ(r.reducoes, (std::vector<os::Reducao>{{"Cartão", Money::fromInt(50), Money::fromInt(30)}}));
    EXPECT_EQ(livro(), esperado);
    r = os::confirmaPagamento("000045", "Maria", {{"Boleto", "80,00"}, {"Cartão", "30,00"}}, carregada("000045"), r.reducoes);
    EXPECT_TRUE(r.reducoes.empty());
    EXPECT_EQ(r.postagem.removidosCaixa, 1);
    EXPECT_EQ(r.postagem.removidosReceber, 0);
    esperado.back() = {"DÉBITO", "Cartão", "10,00", "17/12/2026"};
    EXPECT_EQ(livro(), esperado);
    EXPECT_EQ(contas(), contasEsperadas);
    EXPECT_EQ(caixa::saldoCaixa().format(), "90,00");  // 30,00 by card and the 60,00 slip

    // The slip paid in cash instead: its open receivable goes, the settled one stays.
    r = os::confirmaPagamento("000045", "Maria", {{"Cartão", "30,00"}, {"Dinheiro", "20,00"}}, carregada("000045"));
    EXPECT_EQ(r.postagem.removidosReceber, 1);
    EXPECT_EQ(contas(), contasDeOntem);
    esperado.push_back({"CRÉDITO", "Dinheiro", "20,00", "17/12/2026"});
    EXPECT_EQ(livro(), esperado);
    EXPECT_EQ(Db::open(arq::cavoro24x()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
}

// Two windows (or copies) holding the same order: the second confirmation meets the first one's
// payment, and an order changed or deleted since meets its own change; neither posts anything.
TEST(OrdemServicoPagamento, AConfirmationActsOnlyOnTheOrderAndPaymentItsWindowRead) {
    test::Ambiente amb;
    cadastraFormas();
    const os::OrdemCarregada a = carregada("000045");
    const os::OrdemCarregada b = carregada("000045");
    os::confirmaPagamento("000045", "Maria", {{"Cartão", "25,00"}}, a);
    EXPECT_THROW(os::confirmaPagamento("000045", "Maria", {{"Cartão", "15,00"}}, b), RegistroMudou);
    EXPECT_EQ(linhas(arq::cavoro18(), "SELECT FORMA, valor FROM cada"), Linhas({{"Cartão", "25,00"}}));
    EXPECT_EQ(linhas(arq::cavoro24x(), "SELECT forma, valor FROM cada"), Linhas({{"Cartão", "25,00"}}));

    const os::OrdemCarregada c = carregada("000045");
    Db::open(arq::cavoro14()).update("cada", {{"vv5", "80,00"}}, "cd = ?", {"000045"});
    EXPECT_THROW(os::confirmaPagamento("000045", "Maria", {{"Boleto", "55,00"}}, c), RegistroMudou);
    const os::OrdemCarregada d = carregada("000045");
    os::apagaOrdem(test::documentoListado(arq::cavoro14(), "000045"));
    EXPECT_THROW(os::confirmaPagamento("000045", "Maria", {{"Boleto", "55,00"}}, d), RegistroMudou);
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    EXPECT_EQ(linhas(arq::cavoro24x(), "SELECT forma, valor FROM cada"), Linhas({{"Cartão", "25,00"}}));
}

// Paid 100,00 on a slip; the owner lowered the open receivable to 60,00; the order unchanged, a
// confirmation again keeps it as the owner left it. What is owed changing replaces it.
TEST(OrdemServicoPagamento, AnOpenReceivableTheOwnerEditedStaysWhileTheOrderIsUnchanged) {
    test::Ambiente amb;
    cadastraFormas();
    os::confirmaPagamento("000045", "Maria", {{"Boleto", "100,00"}}, carregada("000045"));
    Db::open(arq::cavoro7()).exec("UPDATE cada SET A4 = '60,00', A1 = '2027-01-10' WHERE A3 = '000045'");
    const auto contas = [] { return linhas(arq::cavoro7(), "SELECT cd, A1, A2, A4, A5 FROM cada ORDER BY cd"); };
    const Linhas editada{{"000001", "10/01/2027", "Receber", "60,00", "Maria"}};
    os::Recebimento r = os::confirmaPagamento("000045", "Maria", {{"Boleto", "100,00"}}, carregada("000045"));
    EXPECT_EQ(r.postagem.removidosReceber, 0);
    EXPECT_TRUE(r.postagem.receber.isEmpty());
    EXPECT_EQ(contas(), editada);
    // The same amount split with cash: still what is owed on the slip is unchanged.
    os::confirmaPagamento("000045", "Maria", {{"Boleto", "100,00"}, {"Cartão", "5,00"}}, carregada("000045"));
    EXPECT_EQ(contas(), editada);
    // More on the slip: the receivable follows the order.
    os::confirmaPagamento("000045", "Maria", {{"Boleto", "120,00"}, {"Cartão", "5,00"}}, carregada("000045"));
    EXPECT_EQ(contas(), (Linhas{{"000002", "17/12/2026", "Receber", "120,00", "Maria"}}));
}

TEST(OrdemServicoPagamento, FailedConfirmationWritesNothing) {
    test::Ambiente amb;
    cadastraFormas();
    os::confirmaPagamento("000045", "Maria", {{"Cartão", "40,00"}}, carregada("000045"));
    Db::open(arq::cavoro7()).exec("CREATE TRIGGER falha BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    EXPECT_THROW(os::confirmaPagamento("000045", "Maria", {{"Boleto", "50,00"}, {"Cartão", "50,00"}}, carregada("000045")), DbError);
    EXPECT_EQ(linhas(arq::cavoro24x(), "SELECT forma, valor FROM cada"), Linhas({{"Cartão", "40,00"}}));
    EXPECT_EQ(linhas(arq::cavoro18(), "SELECT FORMA, valor FROM cada"), Linhas({{"Cartão", "40,00"}}));
}

TEST(OrdemServicoPagamento, TheWindowSplitsConfirmsAndRefusesAnotherOrder) {
    Tela t;
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    g.recebe();
    ASSERT_TRUE(carregado<ordemdeservico_fecha>());
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    EXPECT_EQ(f.VLR->text(), "100,00");
    EXPECT_EQ(f.resta->text(), "100,00");
    // 150,00 on one method: capped at the total, with the change shown.
    f.a1->setEditText("Cartão");
    f.a2->setText("150");
    f.saiValor();
    EXPECT_EQ(t.amb.dialogos().ultima(),
              "Valor Total R$ 100,00\nValor Recebido R$ 150,00\nValor de troco: R$ 50,00");
    EXPECT_EQ(f.Grid1->texto(1, 1), "100,00");  // Boleto, Cartão, ...
    f.removeLinha(1);
    f.a1->setEditText("Boleto");
    f.a2->setText("60");
    f.saiValor();
    f.a1->setEditText("Cartão");
    f.a2->setText("40");
    f.saiValor();
    EXPECT_EQ(f.resta->text(), "0,00");

    // Nobody signed in: the receiver is asked for.
    f.confirma();
    EXPECT_EQ(t.amb.dialogos().ultima(), kMsgSemVendedor);
    f.A7->setEditText("ANA");
    // The editor moved on to another order: nothing is posted.
    const QString antes = g.NR->text();
    g.NR->setText("000099");
    f.confirma();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgOutraOrdem);
    EXPECT_EQ(Db::open(arq::cavoro24x()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    g.NR->setText(antes);
    f.confirma();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgRecebido);
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT A5 FROM cada").toString(), "Maria Souza");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(carregado<ordemdeservico_fecha>());
}

TEST(OrdemServicoSaidas, BothLayoutsToPdf) {
    Tela t;
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    instalaLayouts(t.amb);
    empresa();
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    ordemdeservico_impe& impe = form<ordemdeservico_impe>();
    impe.defineEditor(&g);
    EXPECT_EQ(impe.doc->text(), "000001");
    EXPECT_EQ(impe.empe4->text(), "Endereço: Rua das Flores  100");
    for (const QString& layout : {os::kLayoutMeiaFolha, os::kLayoutFolhaInteira}) {
        const QString pdf = t.amb.arquivo(layout + ".pdf");
        ASSERT_TRUE(impe.relatorioPdf(layout, pdf)) << t.amb.dialogos().ultima().toStdString();
        const QString texto = roda("pdftotext", {"-layout", pdf, "-"});
        for (const char* s : {"Assistência Zé", "Tel: (19) 3333-4444", "CNPJ: 12.345.678/0001-99", "Campinas",
                              "Ordem de Serviço", "000001", "Maria Souza", "Rua A, 10", "Troca de tela", "Película",
                              "Não liga", "Depois da queda", "Celular X", "20/12/2026", "Total R$:", "100,00"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << layout.toStdString() << ": " << s << "\n" << texto.toStdString();
    }
    // The scratch table holds the order's two lines once, however often it printed.
    EXPECT_EQ(Db::open(arq::cavoro12()).scalar("SELECT COUNT(*) FROM cada WHERE doc = '000001'").toInt(), 2);
    const QString info = roda("pdfinfo", {t.amb.arquivo("servico.rpt.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[56][.\\d]* x 4(19|20)"))) << info.toStdString();
}

TEST(OrdemServicoSaidas, ReceiptBytesThroughAPrivatePrintServer) {
    Tela t;
    empresa();
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    g.nome->setText("Assistência Zé");
    g.x2->setText("(19) 3333-4444");
    ordemdeservico_impe& impe = form<ordemdeservico_impe>();
    impe.defineEditor(&g);
    const QStringList linhas = os::linhasCupomOS(impe.saida(), "000001", QDate(2026, 12, 17), leEmpresa());
    const QByteArray esperado = montaCupom(linhas);
    const QByteArray regua(47, '-');
    EXPECT_TRUE(esperado.startsWith(" \r\n \r\n" + regua + "\r\n Assist\x88ncia Z\x82\r\n Telefone: (19) 3333-4444\r\n"));
    EXPECT_TRUE(esperado.contains("        ORDEM DE SERVICO -  ENTRADA\r\n Nro: 000001 Data: 17/12/2026\r\n"));
    EXPECT_TRUE(esperado.contains(" Problema relatado:  N\xc6o liga\r\nDepois da queda\r\n Identificacao do equipamento:  Celular X\r\n" +
                                  regua + "\r\n Garantia de 90 dias\r\n \r\n Volte sempre\r\n"));
    EXPECT_FALSE(esperado.contains("Troca de tela"));
    EXPECT_TRUE(esperado.endsWith(" \r\n \r\n\x1bi\r\n"));
    // Without the company's name and phone (a fresh folder) no bare caption is printed.
    {
        os::SaidaOS semEmpresa = impe.saida();
        semEmpresa.nome.clear();
        semEmpresa.x2.clear();
        const QStringList l = os::linhasCupomOS(semEmpresa, "000001", QDate(2026, 12, 17), Registro());
        ASSERT_GE(l.size(), 5);
        EXPECT_EQ(l.mid(0, 5), (QStringList{" ", " ", QString(regua), QString(regua), "        ORDEM DE SERVICO -  ENTRADA"}));
    }

    test::ImpressoraRede impressora;
    test::ServidorCups cups(impressora.porta());
    if (!cups.pronto()) {
        instalaSaidaImpressao(std::make_unique<SaidaArquivo>(t.amb.arquivo("cupom.prn")));
        impe.cupom();
        QFile f(t.amb.arquivo("cupom.prn"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), esperado);
        GTEST_SKIP() << "no private print server (" << cups.motivo() << "); checked through a file";
    }
    impe.cupom();
    EXPECT_TRUE(t.amb.dialogos().mensagens.empty()) << t.amb.dialogos().ultima().toStdString();
    EXPECT_EQ(impressora.recebido(), esperado);
}

TEST(OrdemServicoSaidas, EmailText) {
    Tela t;
    empresa();
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    g.VV4->setText("0,00");
    ordemdeservico_impe& impe = form<ordemdeservico_impe>();
    impe.defineEditor(&g);
    t.amb.dialogos().aoModal = [](QWidget* w) {
        auto* m = qobject_cast<enviaemail*>(w);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->x2->text(), "maria@exemplo.com.br");
        EXPECT_EQ(m->TxtAssunto->text(), "Ordem de Serviço: 000001");
        const QString q = "\r\n", traco(88, u'_');
        EXPECT_EQ(m->TxtMensagem->toPlainText(),
                  QString(q + "Aos cuidados de: " + q + "Maria Souza" + q + "   " + q + "Ordem de Serviço: 000001" + q + " " + q +
                          traco + q + "Problema relatado:" + q + "Não liga\nDepois da queda" + q + q + "Serviço a realizar:" +
                          q + q + q + traco + q + "Itens" + q + "000003 -  Troca de tela" + q + "1  x  80,00 =  80,00" + q +
                          "000007 -  Película" + q + "2  x  10,00 =  20,00" + q + traco + q + "Total produtos:20,00" + q + q +
                          "Total serviços:80,00" + q + q + "Desconto:0,00" + q + q + "Total:100,00" + q + q + traco + q +
                          " " + q + "Qualquer dúvida, estamos a disposição." + q + "E-mail: loja@exemplo.com.br")
                      .replace("\r\n", "\n"));
    };
    impe.email();
}

// Paid 25,00 in cash; a line of 15,00 added; "Receber" again shows the 25,00 and 15,00 to go.
// Typing 15,00 in cash replaces the 25,00 in the grid: the confirmation asks before the book loses
// 10,00, "Não" posting nothing; "Sim" does as asked.
TEST(OrdemServicoPagamento, AConfirmationThatLowersTheCashBookAsksFirst) {
    Tela t;
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    const auto pagaEmDinheiro = [&](const char* total, const char* valor) -> ordemdeservico_fecha& {
        g.VV5->setText(total);
        g.recebe();
        ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
        f.a1->setEditText("Dinheiro");
        f.a2->setText(valor);
        f.saiValor();
        f.A7->setEditText("ANA");
        return f;
    };
    pagaEmDinheiro("25,00", "25").confirma();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgRecebido);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ordemdeservico_fecha& f = pagaEmDinheiro("40,00", "15");
    EXPECT_EQ(f.Grid1->texto(2, 1), "15,00");  // Boleto, Cartão, Dinheiro, ...
    t.amb.dialogos().respostas = {false};
    f.confirma();
    const test::Mensagem& pergunta = t.amb.dialogos().mensagens.back();
    EXPECT_TRUE(pergunta.pergunta);
    EXPECT_EQ(pergunta.texto, "O caixa já tem R$ 25,00 em Dinheiro desta ordem de serviço; este recebimento o diminui "
                              "para R$ 15,00.\nDeseja diminuir o valor lançado no caixa?");
    EXPECT_EQ(caixa::saldoCaixa().format(), "25,00");
    EXPECT_EQ(Db::open(arq::cavoro24x()).scalar("SELECT valor FROM cada").toString(), "25,00");
    ASSERT_TRUE(carregado<ordemdeservico_fecha>());  // still open, to correct the amount

    t.amb.dialogos().respostas = {true};
    f.confirma();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgRecebido);
    EXPECT_EQ(caixa::saldoCaixa().format(), "15,00");

    // Removing the amount altogether asks the same way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ordemdeservico_fecha& h = pagaEmDinheiro("40,00", "0");
    h.removeLinha(2);
    h.a1->setEditText("Cartão");
    h.a2->setText("40");
    h.saiValor();
    t.amb.dialogos().respostas = {false};
    h.confirma();
    EXPECT_TRUE(t.amb.dialogos().ultima().contains("R$ 15,00 em Dinheiro desta ordem de serviço; este recebimento o retira do caixa"));
    EXPECT_EQ(caixa::saldoCaixa().format(), "15,00");
}

// Dinheiro 100,00 typed, then a discount of 20,00 in the editor: the window never posts 100,00 for
// an order of 80,00, whether it was handed the new total or not; it shows the change instead.
TEST(OrdemServicoPagamento, AmountsAboveATotalLoweredAfterThemAreRefused) {
    Tela t;
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    g.recebe();
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    f.a1->setEditText("Dinheiro");
    f.a2->setText("100");
    f.saiValor();
    f.A7->setEditText("ANA");
    const QString recusa = "Valor Total R$ 80,00\nValor Recebido R$ 100,00\nValor de troco: R$ 20,00\n" + kMsgValoresPassam;
    g.VV4->setText("20,00");
    g.VV5->setText("80,00");
    for (bool entregue : {false, true}) {
        if (entregue) g.recebe();  // the editor's button again hands the total over
        f.confirma();
        EXPECT_EQ(t.amb.dialogos().ultima(), recusa) << entregue;
        EXPECT_EQ(f.VLR->text(), "80,00");
        EXPECT_EQ(f.resta->text(), "-20,00");
        EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    }
    // Typed again, the amount is capped at the total with the change, and 80,00 is posted.
    f.a1->setEditText("Dinheiro");
    f.a2->setText("100");
    f.saiValor();
    EXPECT_EQ(t.amb.dialogos().ultima(), "Valor Total R$ 80,00\nValor Recebido R$ 100,00\nValor de troco: R$ 20,00");
    f.confirma();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgRecebido);
    EXPECT_EQ(caixa::saldoCaixa().format(), "80,00");
}

// "Receber" open beside its editor, the order saved there with a discount (the user's own change
// in this copy): the window takes the saved total at once, and F2 receives it instead of calling
// the save a change made elsewhere.
TEST(OrdemServicoPagamento, TheWindowFollowsItsEditorsSave) {
    Tela t;
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    g.recebe();
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    ASSERT_EQ(f.VLR->text(), "100,00");
    g.VV4->setText("20,00");
    g.VV5->setText("80,00");
    t.amb.dialogos().respostas = {false};
    g.gravaOrdem();
    ASSERT_EQ(t.amb.dialogos().textos().first(), os::kMsgSucesso);
    EXPECT_EQ(f.VLR->text(), "80,00");
    EXPECT_EQ(f.resta->text(), "80,00");
    f.a1->setEditText("Dinheiro");
    f.a2->setText("80");
    f.saiValor();
    f.A7->setEditText("ANA");
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_TRUE(f.teclaForm(&f2));
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgRecebido);
    EXPECT_EQ(caixa::saldoCaixa().format(), "80,00");
}

// The window on the keyboard: a method typed (any case, a beginning), Enter, its amount, Enter;
// back in the method box while something is left to pay, the next method typed there replaces the
// last; once all is paid Enter goes on to the receiver, whose name stays there. A method that names
// none is refused on leaving the box and never applied.
TEST(OrdemServicoPagamento, TheKeyboardSplitsThePaymentAndNamesTheReceiver) {
    Tela t;
    ordemdeservico_grava& g = ordemNaTela(t.amb);
    g.recebe();
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    f.show();
    QApplication::setActiveWindow(&f);
    f.a1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const auto tecla = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    const auto digita = [&](const QString& texto) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QApplication::processEvents();
    };
    digita("cart");
    tecla(Qt::Key_Return);
    ASSERT_TRUE(f.a2->hasFocus());
    EXPECT_EQ(f.a1->currentText(), "Cartão");
    digita("60");
    tecla(Qt::Key_Return);
    EXPECT_EQ(f.resta->text(), "40,00");
    ASSERT_TRUE(f.a1->hasFocus());
    EXPECT_EQ(f.a1->lineEdit()->selectedText(), "Cartão");
    digita("BOL");
    EXPECT_EQ(f.a1->currentText(), "Boleto");
    tecla(Qt::Key_Return);
    ASSERT_TRUE(f.a2->hasFocus());
    tecla(Qt::Key_Return);  // the rest proposed
    EXPECT_TRUE(Money::fromText(f.resta->text()).isZero()) << f.resta->text().toStdString();
    EXPECT_EQ(f.Grid1->texto(0, 1), "40,00");  // Boleto
    EXPECT_EQ(f.Grid1->texto(1, 1), "60,00");  // Cartão
    ASSERT_TRUE(f.A7->hasFocus());
    f.A7->lineEdit()->selectAll();
    digita("JOSE");
    EXPECT_EQ(f.A7->currentText(), "JOSE");
    EXPECT_EQ(f.a1->currentText(), "Boleto");

    // A method that names none: refused, the focus kept there.
    f.removeLinha(0);
    f.a1->setEditText("");
    digita("Pix");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(t.amb.dialogos().ultima(), formas::kFormaNaoCadastrada);
    EXPECT_TRUE(f.a1->hasFocus());
    EXPECT_EQ(f.resta->text(), "40,00");
}
