#include "common/ui/forms.h"
#include "common/textfold.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <thread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

class FormTeste : public Form {
public:
    FormTeste() : Form(QStringLiteral("form_teste")) {
        auto* l = new QVBoxLayout(this);
        A1 = new QLineEdit(this);
        A1->setObjectName("A1");
        A2 = new QLineEdit(this);
        A2->setObjectName("A2");
        C1 = new QComboBox(this);
        C1->setEditable(true);
        C1->addItems({"Cartão", "Cheque", "Dinheiro"});
        C1->setCurrentIndex(-1);
        C1->setEditText("");
        G1 = new Figura(QStringLiteral("G1"), QStringLiteral("Grava"), this);
        connect(G1, &QPushButton::clicked, this, [this] { ++cliques; });
        B1 = new QPushButton(QStringLiteral("01- CONFIRMA"), this);
        connect(B1, &QPushButton::clicked, this, [this] { ++confirmas; });
        l->addWidget(A1);
        l->addWidget(A2);
        l->addWidget(C1);
        l->addWidget(G1);
        l->addWidget(B1);
    }
    void carrega() override { ++cargas; }
    bool teclaForm(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            ++escs;
            return true;
        }
        if (e->key() == Qt::Key_F2) {
            ++f2s;
            return true;
        }
        return false;
    }
    QLineEdit* A1;
    QLineEdit* A2;
    QComboBox* C1;
    Figura* G1;
    QPushButton* B1;
    int cargas = 0;
    int escs = 0;
    int f2s = 0;
    int cliques = 0;
    int confirmas = 0;
};

// Types a text key by key, accented letters included (as a keyboard sends them).
void digitaTexto(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void mostra(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}

}  // namespace

TEST(Forms, OneObjectLoadedOnFirstTouchAndAgainAfterUnload) {
    test::Ambiente amb;
    EXPECT_FALSE(carregado<FormTeste>());
    FormTeste& f = form<FormTeste>();
    EXPECT_EQ(&f, &form<FormTeste>());
    EXPECT_EQ(f.cargas, 1);
    EXPECT_EQ(f.objectName(), "form_teste");
    descarrega<FormTeste>();
    EXPECT_FALSE(carregado<FormTeste>());
    FormTeste& g = form<FormTeste>();
    EXPECT_EQ(g.cargas, 1);
    EXPECT_TRUE(carregado<FormTeste>());
    descarrega<FormTeste>();
    QApplication::processEvents();
}

TEST(Forms, EnterMovesOnFocusColourAndFormKeysFirst) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    mostra(&f);
    f.A1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.A1->palette().color(QPalette::Base), kCorFoco);
    QTest::keyClicks(f.A1, "abc");
    QTest::keyClick(f.A1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.A1->text(), "abc");  // the Enter left nothing in the field
    EXPECT_TRUE(f.A2->hasFocus());
    EXPECT_EQ(f.A1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(f.A2->palette().color(QPalette::Base), kCorFoco);
    QTest::keyClick(f.A2, Qt::Key_Escape);
    EXPECT_EQ(f.escs, 1);
    // entertab on any other key changes nothing.
    int k = 'x';
    entertab(&f, k);
    EXPECT_EQ(k, 'x');
    descarrega<FormTeste>();
    QApplication::processEvents();
}

TEST(Forms, AWindowOpenedOverAFormKeepsItsOwnKeys) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    mostra(&f);
    // A file chooser or a print preview opened with the form as its parent.
    QDialog janela(&f);
    auto* caixa = new QLineEdit(&janela);
    auto* outra = new QLineEdit(&janela);
    auto* l = new QVBoxLayout(&janela);
    auto* ok = new QPushButton("OK", &janela);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &janela, &QDialog::accept);
    l->addWidget(caixa);
    l->addWidget(outra);
    l->addWidget(ok);
    bool aceito = false;
    QObject::connect(&janela, &QDialog::accepted, [&] { aceito = true; });
    janela.show();
    janela.activateWindow();
    caixa->setFocus();
    QApplication::processEvents();
    QTest::keyClick(caixa, Qt::Key_Escape);
    EXPECT_EQ(f.escs, 0);  // Esc is the window's, not the form's
    janela.show();
    caixa->setFocus();
    QApplication::processEvents();
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_TRUE(aceito);  // Enter accepts it instead of moving to the next box
    EXPECT_NE(caixa->palette().color(QPalette::Base), kCorFoco);
    descarrega<FormTeste>();
    QApplication::processEvents();
}

TEST(Forms, TheKeyboardGoesBackWhenItsWindowCloses) {
    test::Ambiente amb;
    FormTeste principal, relatorio, outra;
    mostra(&principal);
    mostra(&relatorio);
    ASSERT_EQ(QApplication::activeWindow(), &relatorio);
    // The report closes (Esc): the window under it has the keyboard again, its keys work at once.
    relatorio.hide();
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &principal);
    // A message closes over a form: the form gets it back.
    QDialog mensagem(&principal);
    mostra(&mensagem);
    mensagem.hide();
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &principal);
    // A form shown right after a closing, its activation not yet arrived: the keyboard goes to it,
    // never back to the window under it.
    mostra(&relatorio);
    relatorio.hide();
    // A busy machine: the hand-back's moment has come before the next form's activation is seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    outra.show();
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &outra);
    outra.hide();
    QTest::qWait(200);
    // A notice that never takes the keyboard closing moves nothing: the form in use keeps it.
    mostra(&outra);
    QWidget aviso(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    aviso.setAttribute(Qt::WA_ShowWithoutActivating);
    aviso.show();
    QApplication::processEvents();
    aviso.hide();
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &outra);
    outra.hide();
    principal.hide();
}

TEST(Forms, Autocompleta) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    mostra(&f);
    QLineEdit* le = f.C1->lineEdit();
    int k = 'c';
    autocompleta(f.C1, k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(f.C1->currentText(), "Cartão");
    EXPECT_EQ(le->selectedText(), "artão");
    k = 'h';
    autocompleta(f.C1, k);
    EXPECT_EQ(f.C1->currentText(), "Cheque");
    EXPECT_EQ(le->selectedText(), "eque");
    k = 'x';
    autocompleta(f.C1, k);
    EXPECT_EQ(k, 'x');  // no match: the key goes on as typed
    EXPECT_EQ(f.C1->currentText(), "Cheque");
    // Over a selected whole text the key starts a new search: it replaces what was shown.
    le->selectAll();
    k = 'c';
    autocompleta(f.C1, k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(f.C1->currentText(), "Cartão");
    EXPECT_EQ(le->selectedText(), "artão");
    // An option typed whole shows as itself, never as a longer one it begins.
    f.C1->clear();
    f.C1->addItems({"Pagar", "Paga"});
    f.C1->setEditText(QString());
    for (const char c : {'p', 'a', 'g', 'a'}) {
        k = c;
        autocompleta(f.C1, k);
    }
    EXPECT_EQ(f.C1->currentText(), "Paga");
    EXPECT_EQ(f.C1->currentIndex(), 1);
    descarrega<FormTeste>();
    QApplication::processEvents();
}

// The option a typed text names: case and accents ignored, the whole option before a longer one
// it begins, a beginning only when it is the beginning of one option alone.
TEST(Forms, OpcaoDigitada) {
    const QStringList formas{"Cartão crédito", "Cartão débito", "Dinheiro", "DÉBITO"};
    const QStringList status{"Pagar", "Paga"};
    struct Caso {
        const QStringList& lista;
        QString texto;
        int opcao;
    };
    for (const Caso& c : std::vector<Caso>{{formas, "debito", 3},
                                          {formas, "  Débito ", 3},
                                          {formas, "cartao", -1},
                                          {formas, "CARTAO DEB", 1},
                                          {formas, "d", -1},
                                          {formas, "dé", 3},
                                          {formas, "Pix", -1},
                                          {formas, "dinheiro!", -1},
                                          {formas, "", -1},
                                          {formas, "  ", -1},
                                          {status, "paga", 1},
                                          {status, "PAGAR", 0},
                                          {status, "pag", -1}})
        EXPECT_EQ(opcaoDigitada(c.lista, c.texto), c.opcao) << c.texto.toStdString();
}

// A list declared once: the option a text names, the refusal naming every choice.
TEST(Forms, ListaFixaRecusaOTextoQueNaoENenhumaOpcao) {
    const ListaFixa l{"onde lançar a parcela", {"Caixa", "C. Receber"}};
    EXPECT_EQ(l.exige("c. receber"), "C. Receber");
    EXPECT_EQ(l.exige("cai"), "Caixa");
    EXPECT_EQ(l.mensagem(), "Escolha na lista onde lançar a parcela: Caixa ou C. Receber.");
    for (const QString& t : {QString("receber"), QString(""), QString("Caixa 2")}) {
        EXPECT_EQ(l.opcao(t), std::nullopt) << t.toStdString();
        EXPECT_THROW(l.exige(t), ForaDaLista) << t.toStdString();
    }
    EXPECT_EQ(nomeiaOpcoes({"A", "B", "C"}), "A, B ou C");
}

// Every combo box of a form: what is typed (any case, no accents, a beginning) picks the option
// and Tab keeps it; a free list keeps another text as typed; a fixed list refuses it with its
// message and keeps the focus, and lets an empty text pass only when told so.
TEST(Forms, ComboGuardaAOpcaoDigitadaEListaFechadaRecusaOutroTexto) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    mostra(&f);
    f.C1->clear();
    f.C1->addItems({"CRÉDITO", "DÉBITO"});
    const auto digita = [&](const QString& texto) {
        f.C1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        f.C1->lineEdit()->selectAll();
        QTest::keyClick(f.C1, Qt::Key_Delete);
        digitaTexto(f.C1, texto);
        QTest::keyClick(f.C1, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    for (const QString& t : {QString("debito"), QString("DÉBITO"), QString("Déb"), QString("d")}) {
        digita(t);
        EXPECT_EQ(f.C1->currentText(), "DÉBITO") << t.toStdString();
        EXPECT_EQ(f.C1->currentIndex(), 1) << t.toStdString();
        EXPECT_FALSE(f.C1->hasFocus()) << t.toStdString();
    }
    digita("cred");
    EXPECT_EQ(f.C1->currentText(), "CRÉDITO");
    // A free list: another text stays as typed, nothing is said.
    digita("xyz");
    EXPECT_EQ(f.C1->currentText(), "xyz");
    EXPECT_TRUE(amb.dialogos().textos().isEmpty());

    escolhaDaLista(f.C1, "Escolha a operação.", false);
    digita("xyz");
    EXPECT_EQ(amb.dialogos().textos(), QStringList{"Escolha a operação.\nOpções: CRÉDITO ou DÉBITO."});
    EXPECT_EQ(f.C1->currentText(), "xyz");
    EXPECT_TRUE(f.C1->hasFocus());
    EXPECT_EQ(f.C1->lineEdit()->selectedText(), "xyz");
    EXPECT_FALSE(confereEscolha(f.C1));
    f.C1->setEditText("débito");
    EXPECT_TRUE(confereEscolha(f.C1));
    EXPECT_EQ(f.C1->currentText(), "DÉBITO");
    amb.dialogos().mensagens.clear();
    f.C1->setEditText("");
    EXPECT_FALSE(confereEscolha(f.C1));
    escolhaDaLista(f.C1, "Escolha a operação.", true);
    EXPECT_TRUE(confereEscolha(f.C1));
    descarrega<FormTeste>();
    QApplication::processEvents();
}

namespace {
// What a form does for a box that selects on entry.
class SelecionaAoEntrar : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            if (auto* le = qobject_cast<QLineEdit*>(o)) le->selectAll();
            else if (auto* c = qobject_cast<QComboBox*>(o)) c->lineEdit()->selectAll();
        }
        return false;
    }
};
}  // namespace

// A click that enters a box its form selects on entry leaves the text selected, so what is typed
// replaces it ("Quant." showing 1 and a typed 2 makes 2); a box that does not select stays as the
// click put it.
TEST(Forms, ABoxSelectedOnEntrySelectsOnAClickToo) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    SelecionaAoEntrar s;
    f.A2->installEventFilter(&s);
    f.C1->installEventFilter(&s);
    mostra(&f);
    f.A1->setText("10");
    f.A2->setText("1");
    f.C1->setEditText("Dinheiro");
    f.A1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(f.A2, Qt::LeftButton, Qt::NoModifier, QPoint(f.A2->width() - 5, f.A2->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(f.A2->hasFocus());
    EXPECT_EQ(f.A2->selectedText(), "1");
    QTest::keyClicks(f.A2, "2");
    EXPECT_EQ(f.A2->text(), "2");
    QTest::mouseClick(f.C1->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, f.C1->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(f.C1->lineEdit()->selectedText(), "Dinheiro");
    QTest::mouseClick(f.A1, Qt::LeftButton, Qt::NoModifier, QPoint(f.A1->width() - 5, f.A1->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(f.A1->hasFocus());
    EXPECT_FALSE(f.A1->hasSelectedText());
    descarrega<FormTeste>();
    QApplication::processEvents();
}

// The box a form opens in is met with its text selected, so typing replaces it; once the user has
// put the caret somewhere, the keyboard coming back (a message closed over the form, the window
// restored from the taskbar) leaves the caret where it was.
TEST(Forms, TheBoxAFormOpensInIsSelectedOnlyAtTheOpening) {
    test::Ambiente amb;
    FormTeste f;
    f.A1->setText(QStringLiteral("12,50"));
    f.A1->setFocus(Qt::OtherFocusReason);
    mostra(&f);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.A1);
    EXPECT_EQ(f.A1->selectedText(), QStringLiteral("12,50"));
    const auto caretNoMeio = [&] {
        f.A1->deselect();
        f.A1->setCursorPosition(2);
    };
    const auto caretFicou = [&] {
        EXPECT_FALSE(f.A1->hasSelectedText()) << f.A1->selectedText().toStdString();
        EXPECT_EQ(f.A1->cursorPosition(), 2);
    };
    caretNoMeio();
    QDialog mensagem(&f);
    mostra(&mensagem);
    mensagem.hide();
    mostra(&f);
    QApplication::processEvents();
    {
        SCOPED_TRACE("depois de uma mensagem");
        caretFicou();
    }
    caretNoMeio();
    f.showMinimized();
    mostra(&mensagem);  // what the user went on in meanwhile
    mensagem.hide();
    f.showNormal();
    mostra(&f);
    QApplication::processEvents();
    {
        SCOPED_TRACE("depois de minimizada");
        caretFicou();
    }
    f.hide();
}

// A command started while a fixed-list box has the keyboard (a function key, Enter, a click on a
// picture, which takes no focus) meets the box's check first: a text that names no option stops
// it with the message and the focus stays; an option typed in any form goes on as the option.
TEST(Forms, ComandoComAListaNoFocoPassaPelaLista) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    mostra(&f);
    escolhaDaLista(f.C1, ListaFixa{"o status", {"Pagar", "Paga"}}, false);
    const auto comTexto = [&](const QString& t) {
        f.C1->setFocus(Qt::TabFocusReason);
        f.C1->setEditText(t);
        amb.dialogos().mensagens.clear();
    };
    const QString recusa = "Escolha na lista o status: Pagar ou Paga.";
    comTexto("recebido");
    QTest::keyClick(f.C1, Qt::Key_F2);
    QApplication::processEvents();
    QTest::mouseClick(f.G1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f.f2s, 0);
    EXPECT_EQ(f.cliques, 0);
    EXPECT_EQ(amb.dialogos().textos(), (QStringList{recusa, recusa}));
    EXPECT_TRUE(f.C1->hasFocus());
    EXPECT_EQ(f.C1->currentText(), "recebido");
    QTest::keyClick(f.C1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.C1->hasFocus());
    comTexto("paga");
    QTest::keyClick(f.C1, Qt::Key_F2);
    EXPECT_EQ(f.f2s, 1);
    EXPECT_EQ(f.C1->currentText(), "Paga");
    comTexto("PAGAR");
    QTest::mouseClick(f.G1, Qt::LeftButton);
    EXPECT_EQ(f.cliques, 1);
    EXPECT_EQ(f.C1->currentText(), "Pagar");
    EXPECT_TRUE(amb.dialogos().textos().isEmpty());
    // A save's own check of the whole window finds a box left with another text.
    f.C1->setEditText("xyz");
    f.A1->setFocus();
    EXPECT_FALSE(confereListas(&f));
    EXPECT_TRUE(f.C1->hasFocus());
    descarrega<FormTeste>();
    QApplication::processEvents();
}

// Enter on a focused button presses it, as Space does.
TEST(Forms, EnterNoBotaoOAperta) {
    test::Ambiente amb;
    FormTeste& f = form<FormTeste>();
    mostra(&f);
    f.B1->setFocus();
    QTest::keyClick(f.B1, Qt::Key_Return);
    QTest::keyClick(f.B1, Qt::Key_Enter);
    EXPECT_EQ(f.confirmas, 2);
    // A check box is a field: Enter leaves it as it was.
    auto* marca = new QCheckBox(QStringLiteral("Produto em promoção"), &f);
    marca->show();
    marca->setFocus();
    QTest::keyClick(marca, Qt::Key_Return);
    EXPECT_FALSE(marca->isChecked());
    descarrega<FormTeste>();
    QApplication::processEvents();
}
