// The service-order screens on a window: an order typed in the editor, saved and found in the
// list; the list's edit and delete; the client look-ups and picker; the status register.
#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "catalogue/arquivos.h"
#include "common/avisos.h"
#include "common/db.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "registers/arquivos.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico.h"
#include "service_orders/ordemdeservico_cliente.h"
#include "service_orders/ordemdeservico_fecha.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_status.h"
#include "common/ui/telas.h"
#include "common/ui/regradata.h"
#include "common/figuras.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void espera() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void sai(QWidget* w) {
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

void entra(QWidget* w) {
    QFocusEvent ev(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

void descarregaTudo() {
    descarrega<ordemdeservico>();
    descarrega<ordemdeservico_grava>();
    descarrega<ordemdeservico_cliente>();
    descarrega<ordemdeservico_status>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Tela {
    test::Ambiente amb;
    int n3 = 0;  // committed changes of the service orders (the main window's n3 follows them)
    Observacao ordens{{arq::cavoro14().fileName}, [this](const QString&) { ++n3; }};
    Tela() {
        descarregaTudo();
        defineMostraPrincipal([] {});
        Db s = Db::open(arq::cavoro4());
        s.insert("cada", {{"CD", "000003"}, {"A1", "Troca de tela"}, {"A5", "80,00"}});
        Db p = Db::open(arq::cavoro6());
        p.insert("cada", {{"CD", "000007"}, {"A1", "B1"}, {"A3", "Fonte"}, {"A12", "12,50"}});
        p.insert("cada", {{"CD", "000008"}, {"A1", "A1"}, {"A3", "Cabo"}, {"A12", "3,00"}});
        Db c = Db::open(arq::cavoro2());
        c.insert("cada", {{"cd", "000001"}, {"A1", "Maria Souza"}, {"A2", "Loja da Maria"}, {"A3", "1999-0000"},
                          {"A5", "maria@exemplo.com.br"}, {"A6", "Rua A"}, {"A11", "13000-000"}, {"A14", "123.456.789-09"}});
        Db st = Db::open(arq::cavoro15());
        st.insert("cada", {{"a1", "Aberta"}});
        st.insert("cada", {{"a1", "Fechada"}});
    }
    ~Tela() {
        descarregaTudo();
        defineMostraPrincipal(nullptr);
    }
};

// One line entered as the user does: the list, the name, leaving the name (price) and the price box.
void lanca(ordemdeservico_grava& g, bool servico, const QString& nome, const QString& qtda) {
    servico ? g.verServicos() : g.verProdutos();
    entra(g.D1);
    g.D1->setText(qtda);
    g.D2->setEditText(nome);
    sai(g.D2);
    sai(g.D3);
}

}  // namespace

// After a line is added, "Qtda" has the focus with its "1" wholly selected, also when the window
// takes the keyboard back only after the question (as after a real message box): a typed 2 sells
// 2, never 12.
TEST(OrdemServicoTelas, QuantidadeSelecionadaAposLancarUmaLinha) {
    Tela t;
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    g.show();
    g.activateWindow();
    QCoreApplication::processEvents();
    QWidget outra;  // the question box, in effect: the editor is not the active window
    outra.show();
    outra.activateWindow();
    QCoreApplication::processEvents();
    t.amb.dialogos().respostas = {true};
    lanca(g, false, "Fonte", "3");
    ASSERT_EQ(g.Grid1->rowCount(), 1);
    outra.hide();
    g.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.D1->hasFocus());
    EXPECT_EQ(g.D1->selectedText(), "1");
    QTest::keyClicks(g.D1, "2");
    EXPECT_EQ(g.D1->text(), "2");
}

TEST(OrdemServicoTelas, OrderTypedSavedAndFoundInTheList) {
    Tela t;
    ASSERT_TRUE(abreTela("ordemdeservico"));
    ordemdeservico& lista = form<ordemdeservico>();
    EXPECT_EQ(lista.NR->text(), "Total de  O.S. : 0");
    EXPECT_EQ(lista.TP->text(), "Produtos R$ 0");
    EXPECT_EQ(lista.A6->count(), 2);
    lista.novaOrdem();
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.data->text(), "17/12/2026");

    // The client by phone; a name cleaned when left.
    g.A3->setText("1999-0000");
    g.procuraCliente(g.A3, "a3");
    EXPECT_EQ(g.A1->text(), "Maria Souza");
    EXPECT_EQ(g.A11->text(), "13000-000");
    g.A1->setText("  Maria \"Souza\" ");
    sai(g.A1);
    EXPECT_EQ(g.A1->text(), "Maria Souza ");

    // "Lança" before a list is chosen; then a service and a product line.
    g.lancaLinha();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgSemLista);
    t.amb.dialogos().respostas = {true, true};
    lanca(g, true, "Troca de tela", "2");
    lanca(g, false, "Fonte", "1,5");
    ASSERT_EQ(g.Grid1->rowCount(), 2);
    EXPECT_EQ(g.Grid1->texto(0, 1), "000003");
    EXPECT_EQ(g.Grid1->texto(0, 4), "160,00");
    EXPECT_EQ(g.Grid1->texto(1, 5), "P");
    EXPECT_EQ(g.VV5->text(), "178,75");
    entra(g.VV4);
    g.VV4->setText("8,75");
    sai(g.VV4);
    EXPECT_EQ(g.VV5->text(), "170,00");
    // A discount above the subtotal is refused and leaves the discount and total accepted before.
    for (const char* recusado : {"500,00", "-1"}) {
        entra(g.VV4);
        g.VV4->setText(recusado);
        sai(g.VV4);
        EXPECT_EQ(QStringList({g.VV4->text(), g.VV5->text()}), QStringList({"8,75", "170,00"})) << recusado;
    }
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgNumeroInvalido);

    // The status is required first, on the closing tab.
    g.gravaOrdem();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgStatusVazio);
    EXPECT_EQ(g.SSTab1->currentIndex(), 3);
    EXPECT_TRUE(g.NR->text().isEmpty());
    g.S23->setEditText("Aberta");
    g.S20->setText("31/02/2026");  // an impossible planned date is refused at the save, kept as typed
    g.gravaOrdem();
    EXPECT_EQ(t.amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(g.S20->text(), "31/02/2026");
    EXPECT_TRUE(g.NR->text().isEmpty());
    g.S20->clear();  // an empty planned date stays empty
    t.amb.dialogos().respostas = {false};
    g.gravaOrdem();
    EXPECT_EQ(g.NR->text(), "000001");
    EXPECT_EQ(t.amb.dialogos().mensagens.back().texto, os::kPerguntaLimpar);
    EXPECT_EQ(t.n3, 1);
    EXPECT_TRUE(g.S20->text().remove('/').trimmed().isEmpty());

    lista.periodo();
    ASSERT_EQ(lista.Grid1->rowCount(), 1);
    EXPECT_EQ(lista.Grid1->texto(0, 3), "Maria Souza ");
    EXPECT_EQ(lista.Grid1->texto(0, 4), "Aberta");
    aguardaFiguras();  // the bottom line is worked out off the screen's thread
    QCoreApplication::processEvents();
    EXPECT_EQ(lista.NR->text(), "1");
    EXPECT_EQ(lista.TS->text(), "Serviços R$ 160,00");
    EXPECT_EQ(lista.tt->text(), "Total R$ 170,00");
    // A bottom line still being worked out when the next search shows its own (kept) one is dropped.
    lista.A1->setText("Ninguém");
    lista.cliente();
    lista.periodo();
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(lista.NR->text(), "1");
    EXPECT_EQ(lista.tt->text(), "Total R$ 170,00");

    // Opened from the list into a cleared editor: the lines and totals come back.
    g.limpa();
    EXPECT_EQ(g.Grid1->rowCount(), 0);
    lista.duploClique(0, 0);
    EXPECT_EQ(g.NR->text(), "000001");
    EXPECT_EQ(g.Grid1->rowCount(), 2);
    EXPECT_EQ(g.VV4->text(), "8,75");
    EXPECT_EQ(g.VV5->text(), "170,00");
    EXPECT_EQ(g.S23->currentText(), "Aberta");

    // Deleted from the list, after the warning and the question.
    t.amb.dialogos().respostas = {true};
    lista.duploClique(0, 1);
    EXPECT_EQ(lista.Grid1->rowCount(), 0);
    EXPECT_EQ(Db::open(arq::cavoro14()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    EXPECT_EQ(t.n3, 2);

    // Every search stripes its lines but the client search.
    for (const char* cd : {"000007", "000008"})
        Db::open(arq::cavoro14()).insert("cada", {{"cd", cd}, {"data", QDate(2026, 12, 17)}, {"a1", "Ana Lima"}, {"s23", "Aberta"}});
    lista.periodo();
    ASSERT_EQ(lista.Grid1->rowCount(), 2);
    EXPECT_NE(lista.Grid1->fundo(1, 2), lista.Grid1->fundo(0, 2));
    lista.A1->setText("ana");
    lista.cliente();
    ASSERT_EQ(lista.Grid1->rowCount(), 2);
    EXPECT_EQ(lista.Grid1->fundo(1, 2), lista.Grid1->fundo(0, 2));
}

TEST(OrdemServicoTelas, NewOrderIsNeverSavedOverTheLoadedOneAndAPendingDiscountCounts) {
    Tela t;
    const QString primeira = os::gravaOrdem(
        {}, {{"A1", "Ana"}, {"s23", "Aberta"}, {"data", "17/12/2026"}, {"vv2", "80,00"}, {"vv3", "80,00"}, {"vv5", "80,00"}},
        {*os::novaLinha("1", "000003", "Troca de tela", "80", os::kServico)});
    ordemdeservico& lista = form<ordemdeservico>();
    lista.duploClique(0, 0);
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    ASSERT_EQ(g.NR->text(), primeira);

    // F1 of the list: an empty order with no number, whatever the editor showed.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(lista.teclaForm(&f1));
    EXPECT_TRUE(g.NR->text().isEmpty());
    EXPECT_TRUE(g.A1->text().isEmpty());
    EXPECT_EQ(g.Grid1->rowCount(), 0);
    EXPECT_EQ(g.VV5->text(), "0,00");
    // Status and name both empty: the status is asked for first, on the closing tab.
    g.gravaOrdem();
    EXPECT_EQ(t.amb.dialogos().textos(), QStringList({os::kMsgStatusVazio}));
    EXPECT_EQ(g.SSTab1->currentIndex(), 3);

    // A discount typed and saved at once with the picture (the box still has the focus).
    g.A1->setText("Bruno");
    g.S23->setEditText("Aberta");
    t.amb.dialogos().respostas = {true};
    lanca(g, true, "Troca de tela", "1");
    g.SSTab1->setCurrentIndex(2);
    g.VV4->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(g.focusWidget(), g.VV4);
    g.VV4->setText("10");
    t.amb.dialogos().respostas = {false};
    g.gravaOrdem();
    const QString segunda = g.NR->text();
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(g.VV5->text(), "70,00");
    const Db ordens = Db::open(arq::cavoro14());
    EXPECT_EQ(ordens.scalar("SELECT vv4 || ' ' || vv5 FROM cada WHERE cd = ?", {segunda}).toString(), "10,00 70,00");
    EXPECT_EQ(ordens.scalar("SELECT a1 || ' ' || vv5 FROM cada WHERE cd = ?", {primeira}).toString(), "Ana 80,00");

    // The same before "Receber": the payment receives the total less the discount.
    g.VV4->setFocus(Qt::OtherFocusReason);
    g.VV4->setText("20");
    g.recebe();
    ASSERT_TRUE(carregado<ordemdeservico_fecha>());
    EXPECT_EQ(form<ordemdeservico_fecha>().VLR->text(), "60,00");
    descarrega<ordemdeservico_fecha>();
}

TEST(OrdemServicoTelas, DeletionAsksAboutTheOrdersOpenReceivables) {
    Tela t;
    const QString semContas = os::gravaOrdem({}, {{"A1", "Ana"}, {"s23", "Aberta"}, {"data", "17/12/2026"}}, {});
    const QString comContas = os::gravaOrdem({}, {{"A1", "Bia"}, {"s23", "Aberta"}, {"data", "17/12/2026"}}, {});
    {
        Db contas = Db::open(arq::cavoro7());
        receber::incluiConta(contas, receber::contaDoServico(comContas, "Bia", "50,00"));
        receber::ContaReceber q = receber::contaDoServico(comContas, "Bia", "30,00");
        q.status = receber::kQuitada;
        receber::incluiConta(contas, q);
    }
    const auto contas = [] { return Db::open(arq::cavoro7()).scalar("SELECT group_concat(A2) FROM cada").toString(); };
    ordemdeservico& lista = form<ordemdeservico>();
    ASSERT_EQ(lista.Grid1->rowCount(), 2);
    // No receivables: only the deletion question.
    t.amb.dialogos().respostas = {true};
    lista.duploClique(0, 1);
    EXPECT_EQ(std::count_if(t.amb.dialogos().mensagens.begin(), t.amb.dialogos().mensagens.end(),
                            [](const test::Mensagem& m) { return m.pergunta; }),
              1);
    // Open receivables: asked; No keeps them, the order goes.
    ASSERT_EQ(lista.Grid1->texto(0, 5), comContas);
    t.amb.dialogos().respostas = {true, false};
    lista.duploClique(0, 1);
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kPerguntaContasAbertas);
    EXPECT_EQ(Db::open(arq::cavoro14()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    EXPECT_EQ(contas(), "Receber,Recebido");
    // Yes takes the open ones with the order; the settled one stays. (The order's row made again
    // by hand: the program never saves under a deleted order's number.)
    Db::open(arq::cavoro14()).insert("cada", {{"cd", comContas}, {"a1", "Bia"}, {"s23", "Aberta"}, {"data", "17/12/2026"}});
    lista.periodo();
    t.amb.dialogos().respostas = {true, true};
    lista.duploClique(0, 1);
    EXPECT_EQ(contas(), "Recebido");
    (void)semContas;
}

TEST(OrdemServicoTelas, DeletionNeedsTheRight) {
    Tela t;
    os::gravaOrdem({}, {{"A1", "Ana"}, {"s23", "Aberta"}, {"data", "17/12/2026"}}, {});
    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade({{"ORD.SERVIÇOS", "APAGAR", "NÃO"}});
    ordemdeservico& lista = form<ordemdeservico>();
    ASSERT_EQ(lista.Grid1->rowCount(), 1);
    lista.duploClique(0, 1);
    EXPECT_EQ(t.amb.dialogos().mensagens.size(), 1u);
    EXPECT_EQ(lista.A1->text(), "Ana");
    EXPECT_EQ(lista.Grid1->rowCount(), 1);
    Sessao::atual().limpa();
}

TEST(OrdemServicoTelas, NavigationStepsThroughTheOrders) {
    Tela t;
    for (const char* n : {"000003", "000004", "000007"})
        for (int i = 0; i < 2; ++i)
            Db::open(arq::cavoro14()).insert("cada", {{"cd", n}, {"a1", QString("Cliente %1").arg(n)},
                                                      {"descricao", "Linha"}, {"qtda", "1"}, {"valor", "1"}, {"tp", "S"}});
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    g.Command11->click();  // next on a new order: nothing
    EXPECT_TRUE(g.NR->text().isEmpty());
    g.Command12->click();
    EXPECT_EQ(g.NR->text(), "000007");
    EXPECT_EQ(g.Grid1->rowCount(), 2);
    g.Command10->click();
    EXPECT_EQ(g.NR->text(), "000004");
    EXPECT_EQ(g.A1->text(), "Cliente 000004");
    g.Command9->click();
    EXPECT_EQ(g.NR->text(), "000003");
    g.Command10->click();
    EXPECT_EQ(g.NR->text(), "000003");
}

TEST(OrdemServicoTelas, PickerAndStatusRegister) {
    Tela t;
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    g.show();
    g.Image7->click();
    ASSERT_TRUE(carregado<ordemdeservico_cliente>());
    ordemdeservico_cliente& p = form<ordemdeservico_cliente>();
    p.A1->setText("souza");
    sai(p.A1);
    ASSERT_EQ(p.Grid1->rowCount(), 1);
    g.A14->setText("999");
    p.escolheCliente(0);
    EXPECT_EQ(g.A2->text(), "Loja da Maria");
    EXPECT_EQ(g.A14->text(), "123.456.789-09");
    espera();
    EXPECT_FALSE(carregado<ordemdeservico_cliente>());

    // A choice after the editor was closed never brings an editor back.
    g.Image7->click();
    ordemdeservico_cliente& p2 = form<ordemdeservico_cliente>();
    p2.A1->setText("maria");
    sai(p2.A1);
    descarrega<ordemdeservico_grava>();
    p2.escolheCliente(0);
    EXPECT_FALSE(carregado<ordemdeservico_grava>());

    // The status register refills the editor's status box after a change.
    ordemdeservico_grava& g2 = form<ordemdeservico_grava>();
    g2.S23->setEditText("Aberta");
    t.amb.dialogos().aoModal = [&](QWidget* w) {
        auto* s = qobject_cast<ordemdeservico_status*>(w);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Grid1->rowCount(), 2);
        s->A1->setEditText("Em análise");
        s->grava();
        s->A1->setEditText("");
        s->grava();
        s->apaga(0);  // "Aberta"
    };
    g2.Image15->click();
    EXPECT_EQ(t.amb.dialogos().textos(),
              QStringList({os::kMsgSucesso, os::kMsgStatusVazio}));
    QStringList lista;
    for (int i = 0; i < g2.S23->count(); ++i) lista << g2.S23->itemText(i);
    EXPECT_EQ(lista, QStringList({"Em análise", "Fechada"}));
    EXPECT_TRUE(g2.S23->currentText().isEmpty());
}

TEST(OrdemServicoTelas, EscOnTheEditorGoesBackToTheListThatOpenedIt) {
    Tela t;
    int principal = 0;
    defineMostraPrincipal([&] { ++principal; });
    ordemdeservico& lista = form<ordemdeservico>();
    poeNaFrente(&lista);
    QApplication::processEvents();
    lista.novaOrdem();
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    QApplication::processEvents();
    ASSERT_TRUE(g.isVisible());
    g.A1->setText("Maria Souza");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(g.A1, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(lista.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &lista);
    EXPECT_EQ(principal, 0);  // the main window does not come over the list
    EXPECT_EQ(g.A1->text(), "Maria Souza");  // what was typed is kept for the next showing
    // Opened without its list (the main window's tile), Esc goes to the main window as before.
    lista.hide();
    g.mostra();
    QApplication::sendEvent(g.A1, &esc);
    EXPECT_EQ(principal, 1);
    defineMostraPrincipal([] {});
}

TEST(OrdemServicoTelas, EmptyStatusListSaysWhereToCreateOne) {
    Tela t;
    {
        Db st = Db::open(arq::cavoro15());
        st.exec("DELETE FROM cada");
    }
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    g.show();
    g.A1->setText("Maria Souza");
    g.gravaOrdem();
    EXPECT_EQ(t.amb.dialogos().ultima(), os::kMsgSemStatus);
    EXPECT_TRUE(os::kMsgSemStatus.contains("botão \"Status\""));
    EXPECT_EQ(g.SSTab1->currentIndex(), 3);
    EXPECT_TRUE(g.NR->text().isEmpty());
    // The status box shows a long status name whole.
    g.S23->addItem("Aguardando peça");
    g.S23->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_GE(g.S23->lineEdit()->width(), g.S23->fontMetrics().horizontalAdvance("Aguardando peça"));
}

// "FIADO" on an order whose client name was emptied is refused with the order's own words: the
// sale screen has nothing to do with it.
TEST(OrdemServicoTelas, CreditWithoutAClientNamesTheServiceOrder) {
    Tela t;
    const QString nr = os::gravaOrdem(
        {}, {{"A1", "Ana"}, {"s23", "Aberta"}, {"data", "17/12/2026"}, {"vv2", "80,00"}, {"vv3", "80,00"}, {"vv5", "80,00"}},
        {*os::novaLinha("1", "000003", "Troca de tela", "80", os::kServico)});
    form<ordemdeservico>().duploClique(0, 0);
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    ASSERT_EQ(g.NR->text(), nr);
    g.recebe();
    ASSERT_TRUE(carregado<ordemdeservico_fecha>());
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    for (const char* cliente : {"", "Ana"}) {
        SCOPED_TRACE(cliente);
        g.A1->setText(QString::fromUtf8(cliente));
        t.amb.dialogos().mensagens.clear();
        f.a1->setEditText("FIADO");
        f.entraForma();
        f.a2->setText("30,00");
        f.saiValor();
        if (*cliente == 0) {
            EXPECT_EQ(t.amb.dialogos().textos(),
                      QStringList{"Você não pode usar a opção FIADO, sem identificar o cliente na ordem de serviço."});
            EXPECT_EQ(f.resta->text(), "80,00");
        } else {
            EXPECT_EQ(t.amb.dialogos().textos(), QStringList{});
            EXPECT_EQ(f.resta->text(), "50,00");
        }
    }
    descarrega<ordemdeservico_fecha>();
}
