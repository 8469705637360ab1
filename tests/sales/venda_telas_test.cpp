// The sale screen on a window: opened from the sales menu, keyed in as a counter does (a scanner's
// burst included), its pickers, item editor, delivery address, history, client boxes, the moves
// through saved sales and the checks of F1.
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_fecha.h"
#include "sales/venda_janelas.h"
#include "sales/venda_pickers.h"
#include "settings/configuracoes.h"
#include "common/ui/telas.h"
#include "shell/vendas_menu.h"
#include "cash/formas_regras.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void espera() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void tecla(int key, const QString& texto = {}) {
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &k);
    espera();
}

void escreve(const QString& t) {
    for (const QChar c : t) tecla(0, QString(c));
}

// Leaves a box as Tab would.
void sai(QWidget* w) {
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

void entra(QWidget* w) {
    QFocusEvent ev(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

void descarregaTudo() {
    descarrega<venda>();
    descarrega<venda_produto>();
    descarrega<venda_cliente>();
    descarrega<venda_editar>();
    descarrega<venda_entrega>();
    descarrega<venda_ver>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Tela {
    test::Ambiente amb;
    int principal = 0;
    int pagamentos = 0;
    Tela() {
        descarregaTudo();
        defineMostraPrincipal([this] { ++principal; });
        definePagamentoVenda([this](venda&) {
            ++pagamentos;
            return true;
        });
        Db p = Db::open(arq::cavoro6());
        const auto prod = [&](const char* cd, const char* interno, const char* barras, const char* nome,
                              const char* p1, const char* p2) {
            p.insert("cada", {{"CD", cd}, {"A1", interno}, {"A2", barras}, {"A3", nome}, {"A12", p1},
                              {"A13", p2}, {"Check2", "0"}, {"A16", "0"}, {"A5", "Mercearia"}});
        };
        prod("000001", "CAF", "7891000100103", "Café 500g", "12,90", "11,50");
        prod("000002", "ACU", "7891000200200", "Açúcar", "4,00", "3,50");
        Db::open(arq::cavoro4()).insert("cada", {{"cd", "000003"}, {"A1", "Entrega"}, {"A5", "10,00"}});
        Db::open(arq::cavoro21()).insert("cada", {{"a1", "Mercearia"}});
        Db::open(arq::cavoro2())
            .insert("cada", {{"cd", "000001"}, {"A1", "Maria"}, {"A3", "3333-1111"}, {"A14", "123.456.789-01"},
                             {"TB", "2"}, {"A6", "Rua das Flores"}, {"A7", "12"}, {"A9", "Campinas"}});
    }
    ~Tela() {
        defineMostraPrincipal(nullptr);
        definePagamentoVenda(nullptr);
        descarregaTudo();
    }
    test::ScriptedDialogs& d() { return amb.dialogos(); }
    venda& abre() {
        EXPECT_TRUE(abreTela(QStringLiteral("venda")));
        venda& v = form<venda>();
        espera();
        return v;
    }
};

QStringList coluna(const Grade* g, int c) {
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r) l << g->texto(r, c);
    return l;
}

}  // namespace

TEST(VendaTela, OpensFromTheSalesMenuFreshAndKeepsItsSaleAfterEsc) {
    Tela t;
    ASSERT_TRUE(gravaEmpresa({{"nome", "Padaria Pão Bom"}, {"x2", "3232-0000"}, {"x16", "9"}}));
    venda& v = t.abre();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.nome->text(), "Padaria Pão Bom");
    EXPECT_EQ(v.x2, "3232-0000");
    EXPECT_EQ(v.X16, "9");
    EXPECT_EQ(v.cli->text(), "Consumidor");
    EXPECT_EQ(v.tb->text(), "1");
    EXPECT_EQ(v.A1->text(), "1");
    EXPECT_EQ(v.VLR->text(), "0");
    EXPECT_EQ(v.orca->text(), "");
    EXPECT_EQ(v.Grid1->rowCount(), 0);

    v.a2->setText("CAF");
    v.entraItem();
    // Esc: No keeps the screen; Yes shows the main window and the sale stays.
    t.d().respostas = {false, true};
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    v.teclaForm(&esc);
    EXPECT_EQ(t.principal, 0);
    v.teclaForm(&esc);
    EXPECT_EQ(t.principal, 1);
    EXPECT_EQ(t.d().textos(), QStringList({"Confirma saída?", "Confirma saída?"}));
    EXPECT_EQ(&t.abre(), &v);
    EXPECT_EQ(v.Grid1->rowCount(), 1);
    // The close picture drops the sale; the next opening is empty.
    v.Image1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.abre().Grid1->rowCount(), 0);
}

TEST(VendaTela, KeyedInAtTheCounterWithAScannerBurst) {
    Tela t;
    venda& v = t.abre();
    ASSERT_TRUE(v.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), v.A1);
    escreve("2");
    tecla(Qt::Key_Return, "\r");
    ASSERT_EQ(QApplication::focusWidget(), v.a2);
    escreve("caf");
    tecla(Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), v.a2);
    EXPECT_EQ(v.a2->text(), "");
    EXPECT_EQ(v.A1->text(), "1");
    EXPECT_EQ(coluna(v.Grid1, 1), QStringList({"000001"}));
    EXPECT_EQ(coluna(v.Grid1, 5), QStringList({"25,80"}));
    EXPECT_EQ(v.VLR->text(), "25,80");

    // A scanner types three codes, each with its Enter, before the screen handles any of them.
    for (int i = 0; i < 3; ++i) {
        for (const QChar c : QStringLiteral("7891000200200"))
            QCoreApplication::postEvent(v.windowHandle(), new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(v.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    espera();
    EXPECT_EQ(coluna(v.Grid1, 0), QStringList({"4", "3", "2", "1"}));
    EXPECT_EQ(coluna(v.Grid1, 2), QStringList({" Açúcar", " Açúcar", " Açúcar", " Café 500g"}));
    EXPECT_EQ(v.VLR->text(), "37,80");
    EXPECT_EQ(QApplication::focusWidget(), v.a2);

    // A service; Tab out of the code box enters it and brings the focus back without running the
    // phone box's look-up.
    v.tel->setText("3333-1111");
    escreve("S000003");
    tecla(Qt::Key_Tab, "\t");
    EXPECT_EQ(coluna(v.Grid1, 1).first(), "S000003");
    EXPECT_EQ(QApplication::focusWidget(), v.a2);
    EXPECT_EQ(v.cli->text(), "Consumidor");
    EXPECT_EQ(v.VLR->text(), "47,80");
    // Enter in the empty code box moves on to the phone; leaving it finds the client.
    tecla(Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), v.tel);
    tecla(Qt::Key_Return, "\r");
    EXPECT_EQ(v.cli->text(), "Maria");
    EXPECT_EQ(v.tb->text(), "2");
    EXPECT_EQ(v.cpf->text(), "123.456.789-01");
    EXPECT_EQ(v.estado().entrega.rua, "Rua das Flores");
    EXPECT_EQ(QApplication::focusWidget(), v.cpf);
    // The CPF box drops letters.
    v.cpf->clear();
    escreve("1a2");
    EXPECT_EQ(v.cpf->text(), "12");
    // Letters in the quantity box are dropped; a point becomes the decimal comma.
    v.A1->setFocus();
    espera();
    escreve("1x.5.");
    EXPECT_EQ(v.A1->text(), "1,5");
}

TEST(VendaTela, ClientBoxesRules) {
    Tela t;
    venda& v = t.abre();
    // Twelve digits: the message and an empty box; eleven: formatted and looked up.
    v.cpf->setText("123456789012");
    entra(v.cpf);
    sai(v.cpf);
    EXPECT_EQ(t.d().ultima(), kMsgDocumentoVenda);
    EXPECT_EQ(v.cpf->text(), "");
    v.cpf->setText("12345678901");
    entra(v.cpf);
    sai(v.cpf);
    EXPECT_EQ(v.cpf->text(), "123.456.789-01");
    EXPECT_EQ(v.cli->text(), "Maria");
    EXPECT_EQ(v.tel->text(), "3333-1111");
    EXPECT_EQ(v.tb->text(), "2");
    EXPECT_EQ(v.estado().entrega.rua, "");  // the document look-up fills no address
    // Leaving the formatted CPF again keeps it.
    entra(v.cpf);
    sai(v.cpf);
    EXPECT_EQ(v.cpf->text(), "123.456.789-01");

    // The price table: 3 or empty give the message and "1".
    v.tb->setText("3");
    entra(v.tb);
    sai(v.tb);
    EXPECT_EQ(t.d().ultima(), kMsgTabelaPreco);
    EXPECT_EQ(v.tb->text(), "1");
    EXPECT_EQ(v.estado().tb, "1");
}

TEST(VendaTela, AdvanceChecksRightsAndLines) {
    Tela t;
    venda& v = t.abre();
    v.Image9->click();
    EXPECT_EQ(t.d().textos(), QStringList({kMsgSemLinha}));
    EXPECT_EQ(t.pagamentos, 0);
    v.a2->setText("CAF");
    v.entraItem();
    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade({{"VENDAS", "GRAVAR", "NÃO"}});
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    v.teclaForm(&f1);
    EXPECT_EQ(t.d().ultima(), mensagemRecusa("ANA"));
    EXPECT_EQ(t.pagamentos, 0);
    Sessao::atual().preencheGrade({{"VENDAS", "GRAVAR", "SIM"}});
    v.teclaForm(&f1);
    EXPECT_EQ(t.pagamentos, 1);
}

TEST(VendaTela, ProductPickerHandsTheCodeOver) {
    Tela t;
    Db::open(arq::cavoro6()).insert("cada", {{"CD", "000009"}, {"A1", "ZZZ"}, {"A3", "Café oculto"}, {"Check2", "1"}});
    venda& v = t.abre();
    v.a2->setText("lixo");
    int aberturas = 0;
    t.d().aoModal = [&](QWidget* w) {
        auto* p = qobject_cast<venda_produto*>(w);
        ASSERT_TRUE(p);
        ++aberturas;
        EXPECT_EQ(p->A5->count(), 1);
        p->A1->setText("caf");
        sai(p->A1);
        ASSERT_EQ(p->Grid1->rowCount(), 1);
        EXPECT_EQ(p->Grid1->texto(0, 1), "Café 500g");
        EXPECT_EQ(p->Grid1->texto(0, 2), "0");
        EXPECT_FALSE(p->Grid1->fundo(0, 2).isValid());  // 0 is not below the minimum 0
        EXPECT_EQ(p->Grid1->texto(0, 3), "12,90");
        EXPECT_EQ(p->Grid2->rowCount(), 0);
        p->A1->clear();
        sai(p->A1);  // an empty name keeps the products and lists every service
        EXPECT_EQ(p->Grid1->rowCount(), 1);
        EXPECT_EQ(p->Grid2->rowCount(), 1);
        if (aberturas == 1) {
            // On the keyboard: typing part of the category completes it, Enter searches.
            p->Grid1->limpa();
            p->show();
            espera();
            p->A5->setFocus();
            espera();
            escreve("merc");
            EXPECT_EQ(p->A5->currentText(), "Mercearia");
            tecla(Qt::Key_Return, "\r");
        } else {
            p->A5->setEditText("mercearia");
            sai(p->A5);
        }
        ASSERT_EQ(p->Grid1->rowCount(), 2);
        EXPECT_EQ(p->Grid1->texto(0, 5), "000002");  // by internal code
        if (aberturas == 1) p->escolheProduto(0);
        else p->escolheServico(0);
    };
    v.Image7->click();  // the picture empties the code box first
    EXPECT_EQ(v.a2->text(), "000002");
    v.entraItem();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    v.teclaForm(&f5);
    EXPECT_EQ(v.a2->text(), "S000003");
    v.entraItem();
    EXPECT_EQ(coluna(v.Grid1, 1), QStringList({"S000003", "000002"}));
    EXPECT_EQ(aberturas, 2);
    EXPECT_FALSE(carregado<venda_produto>());
}

TEST(VendaTela, ClientPickerThenPhoneLookUp) {
    Tela t;
    venda& v = t.abre();
    QWidget* editor = nullptr;
    t.d().aoModal = [&](QWidget* w) {
        if (w->objectName() == "clientes_grava") {
            editor = w;
            return;
        }
        auto* p = qobject_cast<venda_cliente*>(w);
        ASSERT_TRUE(p);
        p->a2->setText("flores");
        sai(p->a2);
        ASSERT_EQ(p->Grid1->rowCount(), 1);
        EXPECT_EQ(p->Grid1->texto(0, 4), "000001");
        // "Novo": the rights check, then the client editor, empty, shown modally over the picker.
        Sessao::atual().defineUsuario("ANA");
        Sessao::atual().preencheGrade({{"CLIENTES", "ACESSO", "NÃO"}});
        p->novo();
        EXPECT_EQ(t.d().ultima(), mensagemRecusa("ANA"));
        EXPECT_EQ(editor, nullptr);
        Sessao::atual().preencheGrade({});
        p->novo();
        EXPECT_EQ(editor ? editor->objectName() : QString(), "clientes_grava");
        descarrega<clientes_grava>();
        // Enter on the list's row chooses it, as a double click does.
        p->show();
        espera();
        p->Grid1->setFocus();
        espera();
        ASSERT_EQ(QApplication::focusWidget(), p->Grid1);
        p->Grid1->setCurrentIndex(p->Grid1->model()->index(0, 1));
        tecla(Qt::Key_Return, "\r");
    };
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    v.teclaForm(&f7);
    EXPECT_EQ(v.cli->text(), "Maria");
    EXPECT_EQ(v.tel->text(), "3333-1111");
    EXPECT_EQ(v.tb->text(), "1");  // not yet: the phone look-up completes it when tel is left
    entra(v.tel);
    sai(v.tel);
    EXPECT_EQ(v.tb->text(), "2");
    EXPECT_EQ(v.cpf->text(), "123.456.789-01");
}

TEST(VendaTela, ItemEditorDeliveryAndHistory) {
    Tela t;
    venda& v = t.abre();
    for (const char* c : {"CAF", "ACU", "ACU"}) {
        v.a2->setText(c);
        v.entraItem();
    }
    EXPECT_EQ(v.VLR->text(), "20,90");
    // Change line 2 (the middle row): quantity 3 at 5,00.
    t.d().aoModal = [&](QWidget* w) {
        auto* e = qobject_cast<venda_editar*>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->NR->text(), "2");
        EXPECT_EQ(e->A1->text(), " Açúcar");
        EXPECT_EQ(e->A2->text(), "4,00");
        e->qt->setText("3");
        e->A3->setText("5,00");
        t.d().respostas = {false};
        e->grava();  // No: stays open, nothing changes
        EXPECT_EQ(v.VLR->text(), "20,90");
        t.d().respostas = {true};
        e->grava();
    };
    emit v.Grid1->duploClique(1, 2);
    EXPECT_EQ(coluna(v.Grid1, 5), QStringList({"4,00", "15,00", "12,90"}));
    EXPECT_EQ(v.VLR->text(), "31,90");
    // Remove the top line.
    t.d().aoModal = [&](QWidget* w) {
        t.d().respostas = {true};
        qobject_cast<venda_editar*>(w)->retira();
    };
    emit v.Grid1->duploClique(0, 0);
    EXPECT_EQ(coluna(v.Grid1, 0), QStringList({"2", "1"}));
    EXPECT_EQ(v.VLR->text(), "27,90");
    EXPECT_EQ(t.d().ultima(), "Confirma retirada o item? 3");

    // Delivery: the client's address first, then the sale's own.
    v.tel->setText("3333-1111");
    t.d().aoModal = [&](QWidget* w) {
        auto* e = qobject_cast<venda_entrega*>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->A6->text(), "Rua das Flores");
        EXPECT_EQ(e->A9->text(), "Campinas");
        e->A6->setText("Rua Nova");
        e->A15->setPlainText("portão azul");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        e->teclaForm(&esc);
    };
    v.Image6->click();
    EXPECT_EQ(v.estado().entrega.rua, "Rua Nova");
    EXPECT_EQ(v.estado().entrega.numero, "12");
    EXPECT_EQ(v.estado().entrega.obs, "portão azul");
    t.d().aoModal = [&](QWidget* w) {
        EXPECT_EQ(qobject_cast<venda_entrega*>(w)->A6->text(), "Rua Nova");
        qobject_cast<venda_entrega*>(w)->fecha();
    };
    v.Image6->click();

    // History of the client on the screen.
    Db::open(arq::cavoro13())
        .insert("cada", {{"doc", "000001"}, {"data", QDate(2026, 12, 1)}, {"cliente", "Consumidor"}, {"item", "1"},
                         {"codigo", "000001"}, {"produto", " Café 500g"}, {"quantidade", "3"}, {"unitario", "10"}});
    t.d().aoModal = [&](QWidget* w) {
        auto* h = qobject_cast<venda_ver*>(w);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->A1->text(), "Consumidor");
        ASSERT_EQ(h->Grid1->rowCount(), 1);
        EXPECT_EQ(coluna(h->Grid1, 0), QStringList({"01/12/2026"}));
        EXPECT_EQ(h->Grid1->texto(0, 4), "10,00");
        h->fecha();
    };
    v.Image10->click();
}

TEST(VendaTela, NavigationAndNewSale) {
    Tela t;
    Db s = Db::open(arq::cavoro13());
    for (const char* d : {"000001", "000002"})
        s.insert("cada", {{"doc", d}, {"cliente", "Maria"}, {"tab", "2"}, {"item", "1"}, {"codigo", "000001"},
                          {"produto", " Café 500g"}, {"quantidade", "1"}, {"unitario", "12,9"}, {"total", "12,9"}});
    venda& v = t.abre();
    v.Command10->click();  // nothing with an empty number
    EXPECT_EQ(v.orca->text(), "");
    v.Command12->click();
    EXPECT_EQ(v.orca->text(), "000002");
    // The number shows whole in its box, not its last digits.
    v.show();
    QApplication::processEvents();
    EXPECT_GE(v.orca->contentsRect().width(), v.orca->fontMetrics().horizontalAdvance(v.orca->text()) + 4);
    EXPECT_EQ(v.cli->text(), "Maria");
    EXPECT_EQ(v.tb->text(), "2");
    EXPECT_EQ(coluna(v.Grid1, 4), QStringList({"12,90"}));
    EXPECT_EQ(v.VLR->text(), "12,90");
    v.Command11->click();  // on the last: nothing
    EXPECT_EQ(v.orca->text(), "000002");
    v.Command10->click();
    EXPECT_EQ(v.orca->text(), "000001");
    // A line entered on the reopened sale continues the numbers.
    v.a2->setText("CAF");
    v.entraItem();
    EXPECT_EQ(coluna(v.Grid1, 0), QStringList({"2", "1"}));
    // Novo: No keeps, Yes clears and keeps the table.
    t.d().respostas = {false, true};
    v.Image4->click();
    EXPECT_EQ(v.orca->text(), "000001");
    v.Image4->click();
    EXPECT_EQ(v.orca->text(), "");
    EXPECT_EQ(v.Grid1->rowCount(), 0);
    EXPECT_EQ(v.cli->text(), "Consumidor");
    EXPECT_EQ(v.tb->text(), "2");
    EXPECT_EQ(v.VLR->text(), "0");
    // A double click on an empty grid opens nothing.
    v.editaLinha(0);
    EXPECT_FALSE(carregado<venda_editar>());
}

TEST(VendaTela, SalesMenuF3OpensThePointOfSaleAfterItsRightsCheck) {
    Tela t;
    vendas_menu& m = form<vendas_menu>();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade({{"VENDAS", "ACESSO", "NÃO"}});
    m.teclaForm(&f3);
    EXPECT_FALSE(carregado<venda>());
    EXPECT_EQ(t.d().ultima(), mensagemRecusa("ANA"));
    Sessao::atual().preencheGrade({{"VENDAS", "ACESSO", "SIM"}});
    m.teclaForm(&f3);
    ASSERT_TRUE(carregado<venda>());
    EXPECT_TRUE(form<venda>().isVisible());
    EXPECT_TRUE(carregado<vendas_menu>());  // the menu stays open
    descarrega<vendas_menu>();
}

// Every money box of the sale (quantity, payment amount, discount value and percent, the item
// editor's price and quantity) reads "." or "," as one decimal comma and drops other keys:
// "10.50" is never 1.050,00.
TEST(VendaTela, MoneyBoxesTakeADotAsTheDecimalComma) {
    Tela t;
    venda& v = t.abre();
    venda_fecha& f = form<venda_fecha>();
    venda_editar& ed = form<venda_editar>();
    const std::vector<std::pair<const char*, QLineEdit*>> caixas{
        {"Quant.", v.A1}, {"Valor", f.a2}, {"Desconto R$", f.DD2}, {"Novo valor", ed.A3}, {"Quantidade", ed.qt}};
    const std::vector<std::pair<QString, QString>> teclas{
        {"10.50", "10,50"}, {"10,50", "10,50"}, {"1.2.3", "1,23"}, {"1,2,3", "1,23"}, {"x7a", "7"}, {".5", ",5"}};
    for (const auto& [nome, caixa] : caixas) {
        for (const auto& [digitado, esperado] : teclas) {
            caixa->clear();
            for (const QChar c : digitado) {
                QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(caixa, &k);
            }
            EXPECT_EQ(caixa->text(), esperado) << nome << " " << digitado.toStdString();
        }
    }
    // The percent box takes two characters: "5.5" keeps "5,".
    f.DD1->clear();
    for (const QChar c : QStringLiteral("5.5")) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(f.DD1, &k);
    }
    EXPECT_EQ(f.DD1->text(), "5,");
    descarrega<venda_fecha>();
}

// A box entered by a click selects its text like one entered by Tab: "Quant." showing 1 and a
// typed 2 sells 2; the payment method box takes "Din" in place of what it showed.
TEST(VendaTela, BoxesEnteredByAClickSelectTheirText) {
    Tela t;
    venda& v = t.abre();
    v.activateWindow();
    v.A1->setText("1");
    v.a2->setFocus(Qt::TabFocusReason);
    espera();
    QTest::mouseClick(v.A1, Qt::LeftButton, Qt::NoModifier, QPoint(5, v.A1->height() / 2));
    espera();
    EXPECT_EQ(v.A1->selectedText(), "1");

    venda_fecha& f = form<venda_fecha>();
    EXPECT_EQ(f.a7->lineEdit()->placeholderText(), kDicaVendedor);  // the seller's name can be typed
    f.show();
    f.activateWindow();
    espera();
    f.A1->setEditText("Dinheiro");
    f.DD2->setFocus(Qt::TabFocusReason);
    espera();
    QTest::mouseClick(f.A1->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, f.A1->height() / 2));
    espera();
    EXPECT_EQ(f.A1->lineEdit()->selectedText(), f.A1->currentText());
    EXPECT_FALSE(f.A1->currentText().isEmpty());
    descarrega<venda_fecha>();
}

// A method typed in the payment form is that method ("dinheiro" is "Dinheiro"); a text that names
// none is refused on leaving the box, the focus kept there.
TEST(VendaTela, TypedMethodIsThatMethodOrRefused) {
    Tela t;
    t.abre();
    venda_fecha& f = form<venda_fecha>();
    f.show();
    f.activateWindow();
    espera();
    for (const auto& [digitado, forma] : std::vector<std::pair<QString, QString>>{{"dinheiro", "Dinheiro"}, {"DIN", "Dinheiro"}}) {
        f.A1->setFocus(Qt::TabFocusReason);
        espera();
        f.A1->setEditText(digitado);
        f.a2->setFocus(Qt::TabFocusReason);
        espera();
        EXPECT_EQ(f.A1->currentText(), forma) << digitado.toStdString();
    }
    t.d().mensagens.clear();
    f.A1->setFocus(Qt::TabFocusReason);
    espera();
    f.A1->setEditText("Vale");
    f.a2->setFocus(Qt::TabFocusReason);
    espera();
    // The message names the methods there are.
    EXPECT_TRUE(t.d().textos().contains(formas::kFormaNaoCadastrada + "\nOpções: Dinheiro ou FIADO."))
        << t.d().textos().join(" / ").toStdString();
    EXPECT_TRUE(f.A1->hasFocus());
    EXPECT_EQ(f.A1->currentText(), "Vale");
    descarrega<venda_fecha>();
}

// The payment form opened again shows the method chosen before, selected: typing "Din" puts
// "Dinheiro" in its place, never "DinheiroDin".
TEST(VendaTela, ReopenedPaymentFormReplacesTheShownMethod) {
    Tela t;
    definePagamentoVenda([](venda& tela) { return abreVendaFecha(tela); });
    venda& v = t.abre();
    v.activateWindow();
    v.a2->setText("CAF");
    v.entraItem();
    QStringList vistos;
    t.d().aoModal = [&](QWidget* w) {
        auto* f = qobject_cast<venda_fecha*>(w);
        if (!f) return;
        f->show();
        f->activateWindow();
        espera();
        QTest::keyClicks(f->A1->lineEdit(), "Din");
        vistos << f->A1->currentText();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(f->A1->lineEdit(), &esc);
    };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    v.teclaForm(&f1);
    v.teclaForm(&f1);
    EXPECT_EQ(vistos, QStringList({"Dinheiro", "Dinheiro"}));
}

// A discount typed and F2 pressed without leaving its box: the discount is applied as leaving the
// box applies it, so the sale is never finished with the booked 12,90 for a total of 10,00.
TEST(VendaTela, F2FromTheDiscountBoxAppliesItBeforeTheFinish) {
    Tela t;
    definePagamentoVenda([](venda& tela) { return abreVendaFecha(tela); });
    venda& v = t.abre();
    v.activateWindow();
    v.a2->setText("CAF");
    v.entraItem();
    QStringList saidas;
    QString total;
    t.d().aoModal = [&](QWidget* w) {
        auto* f = qobject_cast<venda_fecha*>(w);
        if (!f) {
            saidas << w->objectName();  // the output form, which saves the sale
            return;
        }
        f->A1->setEditText("Dinheiro");
        f->a2->setText("12,90");
        f->saiValor();
        f->a7->setEditText("ANA");
        f->DD2->setText("2,90");
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        f->teclaForm(&f2);
        total = f->tt->text();
        f->fecha();
    };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    v.teclaForm(&f1);
    EXPECT_TRUE(saidas.isEmpty());
    EXPECT_EQ(total, "12,90");  // the discount under the booked amount was refused, with its message
    EXPECT_EQ(t.d().ultima(), "Os valores já lançados passam do total com esse desconto. Retire um valor antes.");
    EXPECT_EQ(Db::open(arq::cavoro13()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
}

// The screen keeps its own size whatever the company's name, so it fits a 1366 x 768 laptop with its
// bottom row whole; a display smaller than the screen shows its top left corner, never cuts it off.
TEST(VendaTela, FitsItsOwnSizeAndStaysOnTheDisplay) {
    Tela t;
    ASSERT_TRUE(gravaEmpresa({{"nome", "Comércio de Materiais de Construção e Ferragens Boa Esperança do Vale Verde Ltda"}}));
    venda& v = t.abre();
    EXPECT_LE(v.minimumSizeHint().width(), px(16575));
    EXPECT_LE(v.minimumSizeHint().height(), px(10785));
    for (QWidget* w : {static_cast<QWidget*>(v.Image1), static_cast<QWidget*>(v.Image9), static_cast<QWidget*>(v.VLR)})
        EXPECT_TRUE(v.rect().contains(QRect(w->mapTo(&v, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    const QRect livre = v.screen()->availableGeometry();
    EXPECT_GE(v.x(), livre.x());
    EXPECT_GE(v.y(), livre.y());
    if (livre.width() >= px(16575) && livre.height() >= px(10785)) {
        EXPECT_EQ(v.size(), QSize(px(16575), px(10785)));
        EXPECT_TRUE(livre.contains(v.geometry()));
    }
}
