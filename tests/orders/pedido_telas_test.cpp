// The order windows driven as a user would: a quote typed for a client picked by name, given a
// schedule, saved with its follow-up appointment, printed, found in the list and reopened.
#include "accounts/arquivos.h"
#include "agenda/agenda_grava.h"
#include "agenda/agenda_regras.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/telas.h"
#include "orders/arquivos.h"
#include "orders/pedido.h"
#include "orders/pedido_cli.h"
#include "orders/pedido_grava.h"
#include "registers/arquivos.h"
#include "sales/venda_janelas.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void sai(QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

void entra(QWidget* w) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST(PedidoTelas, QuoteTypedSavedPrintedListedAndReopened) {
    test::Ambiente amb;
    QString raiz = qEnvironmentVariable("CAVORO_SOURCE");
    if (raiz.isEmpty()) raiz = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../..";
    ASSERT_TRUE(QFile::copy(raiz + "/resources/programa/pedido.rpt", amb.arquivo("pedido.rpt")));
    Db::open(arq::cavoro6()).insert("cada", {{"CD", "000007"}, {"A3", "Tijolo baiano"}, {"A4", "UN"}, {"A10", "1,25"}});
    Db::open(arq::cavoro2()).insert("cada", {{"cd", "000001"}, {"A1", "Construtora Alfa"}, {"A3", "(11) 9 8765-4321"},
                                             {"A6", "Rua B"}, {"A13", "12.345.678/0001-95"}});
    auto& d = amb.dialogos();

    pedido_grava& g = mostraPedidoGrava();
    EXPECT_EQ(g.D1->text(), "17/12/2026");
    // The client picker, by a part of the name.
    d.aoModal = [&](QWidget* w) {
        if (auto* c = qobject_cast<pedido_cli*>(w)) {
            c->A1->setText("alfa");
            c->pesquisa(true);
            ASSERT_EQ(c->Grid1->rowCount(), 1);
            c->escolhe(0);
        }
    };
    g.cliente();
    EXPECT_EQ(g.OO3->text(), "Construtora Alfa");
    EXPECT_EQ(g.OO14->text(), "12.345.678/0001-95");
    g.OO1->setEditText("01- Emitido");
    g.OO2->setEditText("ANA");
    // A line: the product looked up at cost; a quantity that is no number is refused.
    g.produtos();
    g.p3->setEditText("tijolo baiano");
    sai(g.p3);
    EXPECT_EQ(g.p5->text(), "1,25");
    EXPECT_EQ(g.p2->text(), "000007");
    g.p1->setText("dez");
    g.lancaItem();
    EXPECT_EQ(d.ultima(), pedidos::kMsgNumeroItem);
    EXPECT_EQ(g.Gridma->rowCount(), 0);
    g.p1->setText("100");
    g.lancaItem();
    EXPECT_EQ(g.V4->text(), "125,00");
    g.V3->setText("10,00");
    sai(g.V3);
    g.V1->setText("5,00");
    sai(g.V1);
    EXPECT_EQ(g.V4->text(), "130,00");
    g.V3->setText("0");
    sai(g.V3);
    g.V1->setText("");
    sai(g.V1);
    EXPECT_EQ(g.V4->text(), "125,00");
    // A discount or a lowered charge that would take the total below zero is refused: the box and
    // the total stay as they were before the typing.
    entra(g.V3);
    g.V3->setText("30,00");
    sai(g.V3);
    entra(g.V1);
    g.V1->setText("150,00");
    sai(g.V1);
    EXPECT_EQ(QStringList({g.V3->text(), g.V1->text(), g.V4->text()}), QStringList({"30,00", "150,00", "5,00"}));
    entra(g.V1);
    g.V1->setText("200,00");
    sai(g.V1);
    EXPECT_EQ(d.ultima(), pedidos::kMsgDescontoAcima);
    entra(g.V3);
    g.V3->setText("0");
    sai(g.V3);
    EXPECT_EQ(QStringList({g.V3->text(), g.V1->text(), g.V4->text()}), QStringList({"30,00", "150,00", "5,00"}));
    entra(g.V1);
    g.V1->setText("");
    sai(g.V1);
    entra(g.V3);
    g.V3->setText("0");
    sai(g.V3);
    EXPECT_EQ(g.V4->text(), "125,00");
    // The schedule.
    g.ff2->setText("25");
    g.ff3->setEditText("Sinal");
    g.ff4->setEditText("Caixa");
    g.lancaParcela();
    g.ff1->setText("17/01/2027");
    g.ff2->setText("100");
    g.ff3->setEditText("Parcela");
    g.ff4->setEditText("C. Receber");
    g.lancaParcela();
    EXPECT_EQ(g.Gridfina->rowCount(), 2);
    EXPECT_EQ(g.Gridfina->texto(1, 1), "100,00");

    // An appointment being edited in the agenda's editor meanwhile.
    const QString outro = agenda::grava({QString(), "18/12/2026", "14:00", "Bruno", "", "Ligar"}).gravado.cd;
    ASSERT_TRUE(abreTela("agenda_grava", {{"cd", outro}}));
    agenda_grava& aberto = form<agenda_grava>();
    aberto.A5->setPlainText("Ligar e confirmar a entrega");

    // Saved with a return date: the appointment is proposed and saved in an agenda editor of its
    // own; the one being edited keeps its appointment and what was typed.
    g.D2->setText("20/12/2026");
    d.aoModal = [&](QWidget* w) {
        if (auto* a = qobject_cast<agenda_grava*>(w)) {
            EXPECT_EQ(a->A1->text(), "20/12/2026");
            EXPECT_EQ(a->a2->text(), "09:30");
            EXPECT_EQ(a->A5->toPlainText(), "Pedido novo emitido :000001 Tipo: ");
            a->grava();
            a->descarrega();
        }
    };
    d.respostas = {true, false, false};
    g.grava();
    EXPECT_EQ(g.NR->text(), "000001");
    EXPECT_EQ(agenda::total(), 2);
    ASSERT_TRUE(carregado<agenda_grava>());
    EXPECT_EQ(aberto.NR->text(), outro);
    EXPECT_EQ(aberto.A3->text(), "Bruno");
    EXPECT_EQ(aberto.A5->toPlainText(), "Ligar e confirmar a entrega");
    EXPECT_EQ(agenda::busca(outro)->tarefa, "Ligar");
    descarrega<agenda_grava>();
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);

    ASSERT_TRUE(g.imprimePdf(amb.arquivo("p.pdf")));
    EXPECT_GT(QFileInfo(amb.arquivo("p.pdf")).size(), 1000);

    // The list finds it today; the edit picture reopens it.
    descarrega<pedido_grava>();
    pedido& l = form<pedido>();
    ASSERT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.nr->text(), "Total Pedidos = R$ 125,00");
    l.cdc->setText("1");
    l.listaNumero();
    EXPECT_EQ(l.cdc->text(), "000001");
    EXPECT_EQ(l.nr->text(), "Total em obras = R$ 125,00");
    emit l.Grid1->duploClique(0, 0);
    pedido_grava& r = form<pedido_grava>();
    EXPECT_EQ(r.NR->text(), "000001");
    EXPECT_EQ(r.OO3->text(), "Construtora Alfa");
    EXPECT_EQ(r.Gridma->rowCount(), 1);
    EXPECT_EQ(r.Gridfina->rowCount(), 2);
    EXPECT_EQ(r.V1->text(), ",00");

    // An app order goes only into an empty editor: the loaded one is cleared when the user agrees.
    pedidos::Pedido app;
    app.OO[1] = "01- Emitido";
    app.OO[3] = "Cliente do app";
    app.OO[12] = "Pedido emitido pela internet: 77";
    app.itens = {*pedidos::item("2", "Tijolo baiano", "000007", "UN", "1,50")};
    d.respostas = {false};
    EXPECT_FALSE(r.recebePedido(app));
    EXPECT_EQ(r.NR->text(), "000001");
    d.respostas = {true};
    EXPECT_TRUE(r.recebePedido(app));
    EXPECT_EQ(r.NR->text(), "");
    EXPECT_EQ(r.OO3->text(), "Cliente do app");
    EXPECT_EQ(r.V4->text(), "3,00");
    EXPECT_EQ(r.Gridfina->rowCount(), 0);
    descarrega<pedido_grava>();
    descarrega<pedido>();
}

TEST(PedidoTelas, StatusAndScheduleCombosCompleteWhatIsTyped) {
    test::Ambiente amb;
    pedido_grava& g = mostraPedidoGrava();
    g.OO1->setFocus();
    QTest::keyClicks(g.OO1, "02");  // as the window system delivers it
    EXPECT_EQ(g.OO1->currentText(), "02- Enviado");
    g.ff4->setFocus();
    QTest::keyClicks(g.ff4->lineEdit(), "c.");
    EXPECT_EQ(g.ff4->currentText(), "C. Receber");
    descarrega<pedido_grava>();
}
