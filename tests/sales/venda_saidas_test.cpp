// A sale on real windows from the payment to the outputs and the search, and the outputs' texts:
// the receipt's lines and bytes (through a private print server where one can run), the sale
// report as a PDF, the WhatsApp address and the e-mail.
#include "accounts/arquivos.h"
#include "catalogue/arquivos.h"
#include "cash/arquivos.h"
#include "common/db.h"
#include "common/figuras.h"
#include "common/ui/impressao.h"
#include "common/programfolder.h"
#include "reports/servidor_cups.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_fecha.h"
#include "sales/venda_impe.h"
#include "sales/venda_pesquisa.h"
#include "service_orders/ordemdeservico.h"
#include "sales/venda_saidas.h"
#include "settings/configuracoes.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QApplication>
#include <QStandardPaths>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

struct RestauraImpressao {
    ~RestauraImpressao() {
        defineConfigCupom({});
        instalaSaidaImpressao(nullptr);
        cupsSetServer(nullptr);
    }
};

QString roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ok ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

void copiaLayout(const test::Ambiente& amb) {
    QString raiz = qEnvironmentVariable("CAVORO_SOURCE");
    if (raiz.isEmpty()) raiz = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../..";
    const QString origem = raiz + "/resources/programa/venda.rpt";
    ASSERT_TRUE(QFile::copy(origem, amb.arquivo("venda.rpt"))) << origem.toStdString();
}

void empresa() {
    gravaEmpresa({{"nome", "Padaria São João"}, {"x2", "(19) 3333-4444"}, {"X3", "12.345.678/0001-99"},
                  {"x4", "Rua das Flores"}, {"x5", "100"}, {"x7", "Campinas"}, {"x8", "SP"}, {"x9", "loja@exemplo.com.br"},
                  {"X23", "Obrigado pela preferência"}, {"X24", ""}, {"X25", "Volte sempre"}});
}

Venda vendaSimples() {
    Venda v;
    v.cli = QStringLiteral("Maria");
    v.adicionaLinha("000001", "Pão de queijo", "000001", "2", Money::fromText(u"12,50"));
    v.adicionaLinha("S000003", "Entrega", "000003", "1", Money::fromText(u"75,00"));
    return v;
}

}  // namespace

TEST(VendaSaidas, ReceiptLines) {
    test::Ambiente amb;
    empresa();
    Venda v = vendaSimples();
    v.tel = QStringLiteral("19999990000");
    SaidaVenda s{&v, "000007", "Dinheiro", "0,00", "100,00", leEmpresaSaida(), {}};
    const QString regua(47, u'-');
    const QString recuo(15, u' ');
    QStringList esperado{" ", " ", regua, " Padaria São João", " Telefone: (19) 3333-4444", " Rua das Flores, 100",
                         " Campinas - SP", regua, " Nro: 000007 Data: 17/12/2026", regua, " Maria", " Tel: 19999990000",
                         regua, "Codigo - Produto - Quant - Valor", regua,
                         "S000003 -  Entrega", "1 x 75,00 = 75,00", "000001 -  Pão de queijo", "2 x 12,50 = 25,00",
                         regua, " Forma de pagamento: Dinheiro", recuo + "Total R$: 100,00", " ",
                         " Obrigado pela preferência", " ", " Volte sempre"};
    for (int i = 0; i < 7; ++i) esperado << " ";
    EXPECT_EQ(linhasCupom(s, QDate(2026, 12, 17)), esperado);

    // A discount gives three total lines; a delivery street the address block; a CPF its line.
    v.cpf = QStringLiteral("123.456.789-09");
    v.entrega.rua = QStringLiteral("Av. Brasil");
    v.entrega.cidade = QStringLiteral("Campinas");
    s.DD2 = "10,00";
    s.tt = "90,00";
    const QStringList l = linhasCupom(s, QDate(2026, 12, 17));
    const int e = int(l.indexOf("Endereco"));
    ASSERT_GT(e, 0);
    EXPECT_EQ(l.mid(e - 3, 3), (QStringList{" Tel: 19999990000", " Doc.: 123.456.789-09", regua}));
    EXPECT_EQ(l.mid(e + 1, 8), (QStringList{" Av. Brasil", " ", " ", " Campinas", " ", " ", " ", " "}));
    EXPECT_TRUE(l.contains(recuo + "Sub Total R$: 100,00"));
    EXPECT_TRUE(l.contains(recuo + "Desconto R$: 10,00"));
    EXPECT_TRUE(l.contains(recuo + "Total R$: 90,00"));

    // Without a settings row: no address and no note lines.
    s.empresa = EmpresaSaida{};
    const QStringList sem = linhasCupom(s, QDate(2026, 12, 17));
    EXPECT_FALSE(sem.contains(" Rua das Flores, 100"));
    EXPECT_FALSE(sem.contains(" Volte sempre"));
    // A settings row without the company's data (a fresh folder): no bare caption or separator,
    // and a part typed alone stands alone.
    for (const EmpresaSaida& vazia : {EmpresaSaida{}, EmpresaSaida{.existe = true}, EmpresaSaida{.existe = true, .x7 = "Campinas"}}) {
        s.empresa = vazia;
        const QStringList c = linhasCupom(s, QDate(2026, 12, 17));
        ASSERT_GE(c.size(), 4);
        EXPECT_EQ(c[2], regua);
        const QStringList cabecalho = c.mid(3, c.indexOf(regua, 3) - 3);
        EXPECT_EQ(cabecalho, vazia.x7.isEmpty() ? QStringList{} : QStringList{" Campinas"});
    }
}

TEST(VendaSaidas, WhatsappAndEmail) {
    test::Ambiente amb;
    empresa();
    Venda v = vendaSimples();
    v.cli = QStringLiteral("Zé & Cia");
    SaidaVenda s{&v, "000007", "Dinheiro", "10,00", "90,00", leEmpresaSaida(), {}};
    const QUrl u = enderecoWhatsapp("https://api.whatsapp.com", " (019) 99999-0000 ", s);
    EXPECT_EQ(u.host(), "api.whatsapp.com");
    EXPECT_EQ(u.path(), "/send");
    const QString q = u.query(QUrl::FullyEncoded);
    EXPECT_TRUE(q.startsWith("phone=5519999990000&text=")) << q.toStdString();  // the leading zero goes
    EXPECT_TRUE(enderecoWhatsapp("https://api.whatsapp.com", "0019 0800", s).query().startsWith("phone=55190800&"));
    EXPECT_FALSE(q.contains("Cia&")) << "every value is encoded";
    EXPECT_EQ(QUrl::fromPercentEncoding(q.mid(q.indexOf("text=") + 5).toLatin1()),
              "Olá. Tudo bem? \nSegue as informações do seu pedido.\nNúmero: 000007\nNome: Zé & Cia\nValor: 100,00\n\n"
              "Itens:\n Entrega - R$75,00\n Pão de queijo - R$12,50\n");
    // The base address ending in "/" and a phone written with its country code: one "/send", one 55.
    EXPECT_EQ(enderecoWhatsapp("https://api.whatsapp.com/", "+55 19 99999-0000", s).toString(QUrl::FullyEncoded),
              "https://api.whatsapp.com/send?" + q);
    EXPECT_TRUE(enderecoWhatsapp("https://api.whatsapp.com", "(--)", s).isEmpty());
    EXPECT_TRUE(enderecoWhatsapp("https://api.whatsapp.com", "000", s).isEmpty());

    EXPECT_EQ(assuntoEmail("000007"), "Venda número: 000007");
    const QString t = textoEmail(s);
    const QString traco(88, u'_');
    EXPECT_EQ(t, "\r\nAos cuidados de: \r\nZé & Cia\r\n   \r\nReferente: Venda número: 000007\r\n \r\n" + traco +
                     "\r\nItens\r\nS000003 -   Entrega\r\n1  x  75,00 =  75,00\r\n000001 -   Pão de queijo\r\n2  x  12,50 =  25,00\r\n" +
                     traco + "\r\n \r\nQualquer dúvida, estamos a disposição.\r\nPadaria São João\r\nTelefone: (19) 3333-4444"
                             "\r\nE-mail: loja@exemplo.com.br");
}

// A price of 13,7389 (cost 10,00 with a margin of 37,389) sold 100 times: read back from the
// printed bytes, the item line shows the line's own total and the lines add up to the total.
TEST(VendaSaidas, PrintedReceiptLinesAddUpToItsTotal) {
    test::Ambiente amb;
    RestauraImpressao r;
    empresa();
    {
        Db db = Db::open(arq::cavoro6());
        db.insert("cada", {{"CD", "000050"}, {"A3", "Parafuso"}, {"A10", "10,00"}, {"A11", "37,389"}, {"A12", "13,7389"},
                           {"A13", "13,7389"}});
    }
    Venda v;
    ASSERT_TRUE(entraItem(v, "000050", "100").adicionada);
    SaidaVenda s{&v, "000008", "Dinheiro", "0,00", v.vlr, leEmpresaSaida(), {}};
    instalaSaidaImpressao(std::make_unique<SaidaArquivo>(amb.arquivo("cupom.prn")));
    ASSERT_TRUE(imprimeCupom(linhasCupom(s, QDate(2026, 12, 17)), "Venda 000008"));
    QFile f(amb.arquivo("cupom.prn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList impresso = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    static const QRegularExpression linhaItem(QStringLiteral("^(\\S+) x (\\S+) = (\\S+)$"));
    static const QRegularExpression linhaTotal(QStringLiteral("^\\s+Total R\\$: (\\S+)$"));
    QStringList itens;
    Money soma;
    std::optional<Money> total;
    for (const QString& l : impresso) {
        if (const auto m = linhaItem.match(l); m.hasMatch()) {
            itens << l;
            soma += Money::fromText(m.captured(3));
        } else if (const auto t = linhaTotal.match(l); t.hasMatch()) {
            total = Money::fromText(t.captured(1));
        }
    }
    EXPECT_EQ(itens, QStringList{"100 x 13,74 = 1.373,89"});
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, Money::fromText(u"1.373,89"));
    EXPECT_EQ(soma, *total);
}

TEST(VendaSaidas, ReceiptBytesThroughAPrivatePrintServer) {
    test::Ambiente amb;
    RestauraImpressao r;
    empresa();
    Venda v = vendaSimples();
    SaidaVenda s{&v, "000007", "Dinheiro", "0,00", "100,00", leEmpresaSaida(), {}};
    const QStringList linhas = linhasCupom(s, QDate(2026, 12, 17));
    const QByteArray esperado = montaCupom(linhas);
    EXPECT_TRUE(esperado.endsWith("\r\n \r\n\x1bi\r\n"));
    EXPECT_TRUE(esperado.contains(" Padaria S\xc6o Jo\xc6o\r\n"));  // CP850

    test::ImpressoraRede impressora;
    test::ServidorCups cups(impressora.porta());
    if (!cups.pronto()) {
        // No print server can run here: the same job goes to a file.
        instalaSaidaImpressao(std::make_unique<SaidaArquivo>(amb.arquivo("cupom.prn")));
        ASSERT_TRUE(imprimeCupom(linhas, "Venda 000007"));
        QFile f(amb.arquivo("cupom.prn"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), esperado);
        GTEST_SKIP() << "no private print server (" << cups.motivo() << "); checked through a file";
    }
    ASSERT_TRUE(imprimeCupom(linhas, "Venda 000007")) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(impressora.recebido(), esperado);
}

// The whole road on windows: payment, save, receipt, report, search, reopening and deletion.
TEST(VendaSaidas, ASaleFromPaymentToSearch) {
    test::Ambiente amb;
    RestauraImpressao r;
    copiaLayout(amb);
    empresa();
    instalaSaidaImpressao(std::make_unique<SaidaArquivo>(amb.arquivo("cupom.prn")));
    Db::open(arq::cavoro10()).insert("cada", {{"nome", "Cartão"}, {"A1", "Caixa"}});

    venda& tela = form<venda>();
    tela.estado() = vendaSimples();
    tela.mostra();
    const QString pdf = amb.arquivo("venda.pdf");
    bool impeMostrado = false;
    amb.dialogos().aoModal = [&](QWidget* w) {
        if (auto* f = qobject_cast<venda_fecha*>(w)) {
            EXPECT_EQ(f->tt->text(), "100,00");
            EXPECT_EQ(f->Grid1->rowCount(), 3);  // Cartão, Dinheiro, FIADO
            f->finaliza();                       // no seller yet
            EXPECT_EQ(amb.dialogos().ultima(), kMsgSemVendedor);
            f->a7->setCurrentText("ANA");
            f->finaliza();
            EXPECT_EQ(amb.dialogos().ultima(), kMsgSemPagamento);
            f->DD1->setText("10");
            f->saiPercentual();
            EXPECT_EQ(f->tt->text(), "90,00");
            f->A1->setCurrentText("Cartão");
            f->entraForma();
            f->entraValor();
            EXPECT_EQ(f->a2->text(), "90,00");
            f->a2->setText("50,00");
            f->saiValor();
            f->A1->setCurrentText("FIADO");
            f->saiForma();
            EXPECT_FALSE(f->D1->isHidden());
            f->entraForma();
            f->entraValor();
            EXPECT_EQ(f->a2->text(), "40,00");
            f->saiValor();
            f->entraForma();
            EXPECT_EQ(f->resta->text(), ",00");
            f->finaliza();
        } else if (auto* i = qobject_cast<venda_impe*>(w)) {
            impeMostrado = true;
            EXPECT_EQ(i->doc->text(), "000001");
            EXPECT_EQ(i->n4->text(), "Telefone: (19) 3333-4444 -  12.345.678/0001-99");
            EXPECT_EQ(tela.orca->text(), "000001");
            i->cupom();
            EXPECT_TRUE(i->relatorioPdf(pdf)) << amb.dialogos().ultima().toStdString();
            i->fecha();
        }
    };
    tela.cpf->setFocus(Qt::OtherFocusReason);  // the last box used before the payment
    tela.avanca();
    ASSERT_TRUE(impeMostrado);
    EXPECT_EQ(tela.focusWidget(), tela.A1);  // the next sale starts at the quantity
    EXPECT_EQ(tela.estado().cli, "Consumidor");
    EXPECT_TRUE(tela.estado().orca.isEmpty());
    EXPECT_FALSE(carregado<venda_fecha>());

    // Saved with its discount, its two payments and their postings.
    const Db itens = Db::open(arq::cavoro13());
    EXPECT_EQ(itens.scalar("SELECT COUNT(*) FROM cada WHERE doc = '000001' AND totalorca = '90,00' AND dd2 = '10,00' "
                           "AND vende = 'ANA' AND forma = 'FIADO'").toInt(), 2);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT VALOR FROM cada WHERE FORMA = 'Cartão'").toString(), "50,00");
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT A4 FROM cada WHERE A5 = 'Maria'").toString(), "40,00");

    // The receipt and the report.
    QFile prn(amb.arquivo("cupom.prn"));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    const QByteArray bytes = prn.readAll();
    EXPECT_TRUE(bytes.contains(" Nro: 000001 Data: 17/12/2026\r\n"));
    EXPECT_TRUE(bytes.contains(QString(15, u' ').toLatin1() + "Desconto R$: 10,00\r\n"));
    EXPECT_TRUE(bytes.endsWith("\x1bi\r\n"));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    const QString texto = roda("pdftotext", {"-layout", pdf, "-"});
    for (const char* t : {"Padaria São João", "Venda Nº", "000001", "17/12/2026", "Pão de queijo", "Entrega",
                          "Sub Total R$:", "100,00", "Desconto R$:", "10,00", "Total R$:", "90,00", "FIADO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    const QString info = roda("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[56][.\\d]* x 4(19|20)"))) << info.toStdString();

    // The search lists it today, reopens it and deletes it.
    mostraVendaPesquisa();
    venda_pesquisa& p = form<venda_pesquisa>();
    ASSERT_EQ(p.Grid1->rowCount(), 1);
    EXPECT_EQ(p.Grid1->texto(0, 3), "Maria");
    EXPECT_EQ(p.Grid1->texto(0, 4), "90,00");
    EXPECT_EQ(p.NR->text(), "Total vendas = R$ 90,00");
    p.duploClique(0, 0);
    EXPECT_EQ(tela.estado().orca, "000001");
    EXPECT_EQ(tela.estado().linhas.size(), 2u);
    EXPECT_EQ(tela.estado().cli, "Maria");
    // Its payment form comes back with the discount, the amounts and the seller; Esc drops them.
    bool fechaMostrado = false;
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* f = qobject_cast<venda_fecha*>(w);
        ASSERT_TRUE(f);
        fechaMostrado = true;
        EXPECT_EQ(f->DD2->text(), "10,00");
        EXPECT_EQ(f->tt->text(), "90,00");
        EXPECT_EQ(f->a7->currentText(), "ANA");
        EXPECT_EQ(f->Grid1->texto(0, 1), "50,00");
        EXPECT_EQ(f->Grid1->texto(2, 1), "40,00");
        EXPECT_EQ(f->resta->text(), ",00");
        f->fecha();
    };
    tela.avanca();
    EXPECT_TRUE(fechaMostrado);
    EXPECT_EQ(tela.estado().xa1, "FIADO");
    amb.dialogos().respostas = {true};
    p.duploClique(0, 1);
    EXPECT_EQ(p.Grid1->rowCount(), 0);
    EXPECT_EQ(p.NR->text(), "Total vendas = R$ 90,00");
    EXPECT_EQ(itens.scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    EXPECT_EQ(Db::open(arq::cavoro24()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    // Its postings go with it: the cash credit and the open receivable.
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    p.descarrega();
    tela.descarrega();
}

// The payment keyed in on the window: typing completes the method, Enter walks the boxes and
// books the rest, F2 finishes; Esc on the output form comes back to an empty sale screen.
// A refused discount keeps the total the amounts were booked against, so the sale is saved at what
// the client owes; finishing with part of the total unbooked asks first, "Não" leaving it unsaved.
TEST(VendaSaidas, ARefusedDiscountKeepsTheTotalAndAnUnbookedRestIsAsked) {
    test::Ambiente amb;
    venda& tela = form<venda>();
    Venda v;
    v.cli = QStringLiteral("Maria");
    v.adicionaLinha("000001", "Bolo", "000001", "1", Money::fromText(u"77,70"));
    tela.estado() = v;
    tela.mostra();
    bool salva = false;
    amb.dialogos().aoModal = [&](QWidget* w) {
        if (auto* f = qobject_cast<venda_fecha*>(w)) {
            f->a7->setCurrentText("ANA");
            f->DD1->setText("10");
            EXPECT_TRUE(f->saiPercentual());
            f->A1->setCurrentText("FIADO");
            f->entraForma();
            f->entraValor();
            EXPECT_EQ(f->a2->text(), "69,93");
            f->saiValor();
            f->entraForma();  // the booking hands the focus back to the method box
            f->DD2->setText("20,00");
            EXPECT_FALSE(f->saiDesconto());
            EXPECT_EQ(amb.dialogos().ultima(), kMsgDescontoLancado);
            EXPECT_EQ(QStringList({f->DD1->text(), f->DD2->text(), f->tt->text(), f->resta->text()}),
                      QStringList({"10", "7,77", "69,93", ",00"}));
            f->finaliza();  // all booked: no question
        } else if (auto* i = qobject_cast<venda_impe*>(w)) {
            salva = true;
            i->fecha();
        }
    };
    tela.avanca();
    ASSERT_TRUE(salva);
    const Db itens = Db::open(arq::cavoro13());
    EXPECT_EQ(itens.scalar("SELECT totalorca || ' ' || dd2 FROM cada WHERE doc = '000001'").toString(), "69,93 7,77");
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT A4 FROM cada WHERE A3 = '000001'").toString(), "69,93");

    // 40,00 of 100,00 booked: the question names the 60,00 left; "Não" keeps the payment open.
    tela.estado() = vendaSimples();
    tela.mostra();
    salva = false;
    const QString pergunta = "Ainda restam R$ 60,00 sem pagamento lançado. Deseja finalizar a venda assim mesmo?";
    amb.dialogos().aoModal = [&](QWidget* w) {
        if (auto* f = qobject_cast<venda_fecha*>(w)) {
            f->a7->setCurrentText("ANA");
            f->A1->setCurrentText("Dinheiro");
            f->a2->setText("40,00");
            f->saiValor();
            amb.dialogos().respostas = {false};
            f->finaliza();
            EXPECT_EQ(amb.dialogos().ultima(), pergunta);
            EXPECT_FALSE(salva);
            EXPECT_EQ(f->resta->text(), "60,00");
            amb.dialogos().respostas = {true};
            f->finaliza();
        } else if (auto* i = qobject_cast<venda_impe*>(w)) {
            salva = true;
            i->fecha();
        }
    };
    tela.avanca();
    EXPECT_TRUE(salva);
    EXPECT_EQ(Db::open(arq::cavoro24()).scalar("SELECT valor FROM cada WHERE nrvenda = '000002'").toString(), "40,00");
    tela.descarrega();
}

TEST(VendaSaidas, PaymentKeyedInOnTheWindow) {
    test::Ambiente amb;
    venda& tela = form<venda>();
    tela.estado() = vendaSimples();
    tela.mostra();
    QString numero;
    amb.dialogos().aoModal = [&](QWidget* w) {
        if (auto* f = qobject_cast<venda_fecha*>(w)) {
            f->show();
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            f->A1->setFocus();
            f->A1->lineEdit()->clear();
            QTest::keyClicks(f->A1, "din");
            EXPECT_EQ(f->A1->currentText(), "Dinheiro");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the amount box, which offers the rest
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), f->a2) << QApplication::focusWidget()->objectName().toStdString();
            EXPECT_EQ(f->a2->text(), "100,00");
            QTest::keyClick(f->a2, Qt::Key_Return);  // books it; the focus goes back to the method box
            QCoreApplication::processEvents();
            EXPECT_EQ(f->Grid1->texto(0, 1), "100,00");
            EXPECT_EQ(f->resta->text(), ",00");
            f->a7->setCurrentText("ANA");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        } else if (auto* i = qobject_cast<venda_impe*>(w)) {
            numero = i->doc->text();
            i->show();
            i->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(i));
            QTest::keyClick(i, Qt::Key_Escape);
        }
    };
    tela.avanca();
    EXPECT_EQ(numero, "000001");
    EXPECT_TRUE(amb.dialogos().textos().isEmpty()) << amb.dialogos().textos().join(" | ").toStdString();
    EXPECT_FALSE(carregado<venda_impe>());
    EXPECT_TRUE(tela.estado().linhas.empty());
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT VALOR FROM cada WHERE FORMA = 'Dinheiro'").toString(), "100,00");
    tela.descarrega();
}

TEST(VendaPesquisa, F4OpensTheServiceOrdersWithTheNormalPointer) {
    test::Ambiente amb;
    venda_pesquisa& p = form<venda_pesquisa>();
    QTest::keyClick(&p, Qt::Key_F4);
    EXPECT_TRUE(carregado<ordemdeservico>());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    descarrega<ordemdeservico>();
    p.descarrega();
}

TEST(VendaPesquisa, PictureButtonsAreDrawnWithATooltip) {
    // A symbol glyph is an empty box where the font lacks it: the buttons carry drawn pictures.
    test::Ambiente amb;
    venda_pesquisa& p = form<venda_pesquisa>();
    for (QPushButton* b : {static_cast<QPushButton*>(p.Command25), static_cast<QPushButton*>(p.Command1),
                           static_cast<QPushButton*>(p.Image7), static_cast<QPushButton*>(p.Image3)}) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    }
    EXPECT_EQ(p.Image7->toolTip(), QStringLiteral("Buscar pelo nome"));
    EXPECT_EQ(p.Image3->toolTip(), QStringLiteral("Buscar pelo vendedor"));
    p.descarrega();
}

TEST(VendaPesquisa, SharedBandWithTheCloseMarkAtItsRightEnd) {
    test::Ambiente amb;
    venda_pesquisa& p = form<venda_pesquisa>();
    p.show();
    QApplication::processEvents();
    QLabel* fecha = nullptr;
    for (QLabel* l : p.Image1->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("x")) fecha = l;
    ASSERT_TRUE(fecha);
    EXPECT_GT(fecha->geometry().right(), p.Image1->width() - 40);  // at the end of the band, not mid-way
    EXPECT_EQ(p.nome->parentWidget(), p.Image1);                      // the company name on the band
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p.Image1, &ev);
    EXPECT_TRUE(p.descarregado());
}

// The dates, the name and the seller select their whole text on entry, by Enter as by a click, so
// typing replaces it (a date box's mask would otherwise leave the cursor at its first blank and
// drop what is typed); each date box stands under its words of the one caption.
TEST(VendaPesquisa, BoxesSelectOnEntryAndTheDatesStandUnderTheirCaption) {
    test::Ambiente amb;
    venda_pesquisa& p = form<venda_pesquisa>();
    p.show();
    p.activateWindow();
    const auto espera = [] {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    espera();
    p.A1->setText("Ana");
    p.a7->setEditText("JOSE");
    p.D1->setFocus(Qt::OtherFocusReason);
    espera();
    EXPECT_EQ(p.D1->selectedText(), p.D1->text());
    QTest::keyClick(p.D1, Qt::Key_Return);
    espera();
    ASSERT_EQ(QApplication::focusWidget(), p.D2);
    EXPECT_EQ(p.D2->selectedText(), p.D2->text());
    QTest::keyClicks(p.D2, "01012027");
    EXPECT_EQ(p.D2->text(), "01/01/2027");
    for (QLineEdit* c : {p.A1, p.a7->lineEdit(), p.D1}) {
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(5, c->height() / 2));
        espera();
        EXPECT_EQ(c->selectedText(), c->text()) << c->objectName().toStdString();
        EXPECT_FALSE(c->text().isEmpty());
    }

    QLabel* legenda = nullptr;
    for (QLabel* l : p.findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Data inical"))) legenda = l;
    ASSERT_TRUE(legenda);
    const int x0 = legenda->mapTo(&p, QPoint(0, 0)).x();
    EXPECT_NEAR(p.D1->mapTo(&p, QPoint(0, 0)).x(), x0, 2);
    const int final = QFontMetrics(legenda->font()).horizontalAdvance(QStringLiteral("Data inical") + QString(37, u' '));
    EXPECT_NEAR(p.D2->mapTo(&p, QPoint(0, 0)).x() - x0, final, 3);
    p.descarrega();
}

// "Ver todos" and a period of the search: a first page of sales now, the rest as the list scrolls,
// and the total line of every sale of the list (not of the page) once its figure arrives.
TEST(VendaPesquisa, WholeHistoryListsComeAPageAtATimeWithTheirTotal) {
    test::Ambiente amb;
    {
        Db itens = Db::open(arq::cavoro13());
        Transaction tx(itens);
        for (int i = 1; i <= 250; ++i)
            for (int linha = 1; linha <= 2; ++linha)
                itens.insert("cada", {{"doc", QString::number(i).rightJustified(6, u'0')},
                                      {"data", QDate(2026, 12, 17).addDays(-(i % 5))}, {"cliente", "Cliente"},
                                      {"totalorca", "2,00"}, {"item", QString::number(linha)}});
        tx.commit();
    }
    venda_pesquisa& p = form<venda_pesquisa>();
    const auto total = [&] {
        aguardaFiguras();
        QCoreApplication::processEvents();
        return p.NR->text();
    };
    p.Image12->click();
    EXPECT_EQ(p.Grid1->rowCount(), 200);
    EXPECT_EQ(p.Grid1->texto(0, 5), "000001");
    EXPECT_EQ(total(), "Total vendas = R$ 500,00");
    ASSERT_TRUE(p.Grid1->temMais());
    p.Grid1->leMais();
    EXPECT_EQ(p.Grid1->rowCount(), 250);
    EXPECT_EQ(p.Grid1->texto(249, 5), "000250");

    p.D1->setText("16/12/2026");
    p.D2->setText("17/12/2026");
    p.Image10->click();
    EXPECT_EQ(p.Grid1->rowCount(), 100);
    EXPECT_EQ(p.Grid1->texto(0, 2), "16/12/2026");
    EXPECT_EQ(total(), "Total vendas = R$ 200,00");

    p.A1->setText("cliente");
    p.Image7->click();
    EXPECT_EQ(p.Grid1->rowCount(), 200);
    EXPECT_EQ(total(), "Total vendas = R$ 500,00");
    p.A1->setText("Outro");
    p.Image7->click();
    EXPECT_EQ(p.Grid1->rowCount(), 0);
    EXPECT_EQ(total(), "Total vendas = R$ 0");

    // A total still being worked out when the next list shows its own (kept) total is dropped.
    p.A1->setText("Ninguém");
    p.Image7->click();
    p.Image10->click();
    EXPECT_EQ(total(), "Total vendas = R$ 200,00");
    p.descarrega();
}
