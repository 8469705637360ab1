/*
 * Drives the start window and the greeting that slides up from the bottom of the screen through
 * their real widgets, on the folder that test::Shell sets up. Data and settings meant for the load
 * must be stored before form<inicio>(), because that call builds the window and fills it. Clicks,
 * key presses and emitted signals then act on it, and the result is read from the labels, from
 * formPedido(), from the files opened again, or from the dialogs, addresses and program ends that
 * the Shell records. Answers to questions are queued in respostas before the action that asks
 * them.
 */
#include "apoio_inicio.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"
#include "common/ui/telas.h"
#include "shell/avisomsn.h"
#include "shell/cadastros.h"
#include "shell/vendas_menu.h"
#include "shell/inicio.h"
#include "shell/inicio_regras.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QTimer>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QWindow>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Delivers the press straight to the widget and returns once it has been handled, so a check can
// follow on the next line and the window needs no keyboard focus. sendEvent does not take
// ownership, which is why the event can live on the stack.
void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Leaves the company table without a row, a state that differs from a row with empty fields. Call
// it after the Shell exists and before form<inicio>(), or the window will already have loaded the
// row.
void semLinhaEmpresa() {
    Db db = Db::open(arq::cavoro1());
    db.exec(QStringLiteral("DELETE FROM empresa"));
}

}  // namespace

TEST(Inicio, LoadShowsCompanyCountersAndGreeting) {
    test::Shell t;
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("nome"), QStringLiteral("Mercadinho Boa Vista")}}));
    test::venda(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("100,00"), 3);
    test::ordem(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("1234,5"), 2);
    test::conta(QDate(2026, 12, 17), QStringLiteral("Pagar"), QStringLiteral("20,00"));
    test::compromisso(QDate(2026, 12, 17));
    test::compromisso(QDate(2026, 12, 17));
    // The client's 17 and 12 match the 17/12/2026 that DD1 shows, which is what makes niver
    // visible further down.
    test::cliente(QStringLiteral("17"), QStringLiteral("12"));

    inicio& w = form<inicio>();
    EXPECT_EQ(w.nome->text(), QStringLiteral("Mercadinho Boa Vista"));
    // The two appointments of the day give 2, while the other three tiles show sums of money. The
    // order stored as 1234,5 comes out as 1.234,50, so the tile formats the value again instead of
    // copying the stored text.
    EXPECT_EQ(w.n1->text(), QStringLiteral("2"));
    EXPECT_EQ(w.n2->text(), QStringLiteral("20,00"));
    EXPECT_EQ(w.n3->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(w.n4->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(w.niver->isHidden());
    EXPECT_EQ(w.usuario->text(), QString());
    EXPECT_EQ(w.DD1->text(), QStringLiteral("17/12/2026"));
    // Asked before form<avisomsn>() is used, because form<> builds a window that is not loaded yet
    // and would hide the fact that the main window had not opened the greeting.
    ASSERT_TRUE(carregado<avisomsn>());
    EXPECT_TRUE(form<avisomsn>().TxtMensagem->toPlainText().contains(QStringLiteral(" 2 compromisso(s) agendado(s).")));
    EXPECT_TRUE(form<avisomsn>().TxtMensagem->toPlainText().contains(QStringLiteral(" 1 conta(s) para pagar.")));
    EXPECT_TRUE(t.dialogos().mensagens.empty());

    // A sale saved elsewhere shows at once: the counter follows its file.
    test::venda(QStringLiteral("000002"), QDate(2026, 12, 17), QStringLiteral("50,00"), 2);
    // The same window object is still open and nothing reloads it: 100,00 from the first sale plus
    // 50,00 from the second gives 150,00.
    EXPECT_EQ(w.n4->text(), QStringLiteral("150,00"));
}

TEST(Inicio, StartPictureLogoAndMissingRow) {
    {
        test::Shell t;
        // With no row to read, the label keeps a general text, and the start picture and its check
        // box stay hidden, unlike the next block, where the row exists and both are shown.
        semLinhaEmpresa();
        inicio& w = form<inicio>();
        EXPECT_EQ(w.nome->text(), QStringLiteral("Nome da empresa"));
        EXPECT_TRUE(w.Image3->isHidden());
        EXPECT_TRUE(w.Check1->isHidden());
        EXPECT_TRUE(w.niver->isHidden());
    }
    {
        test::Shell t;  // fresh folder: the welcome picture
        inicio& w = form<inicio>();
        EXPECT_FALSE(w.Image3->isHidden());
        EXPECT_FALSE(w.Check1->isHidden());
    }
    {
        test::Shell t;  // a logo named but missing: empty area, no message
        gravaEmpresa({{QStringLiteral("logo"), QStringLiteral("logotipo.jpg")}});
        inicio& w = form<inicio>();
        EXPECT_TRUE(w.Image3->isHidden());
        EXPECT_TRUE(w.IMG1->pixmap().isNull());
        EXPECT_TRUE(t.dialogos().mensagens.empty());
    }
    {
        test::Shell t;  // the logo wins over the start picture; only its file name counts
        // QImage::save does not create folders, so fotos has to exist before the picture is
        // written.
        QDir().mkpath(t.amb.arquivo(QStringLiteral("fotos")));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(t.amb.arquivo(QStringLiteral("fotos/logotipo.jpg"))));
        // The stored path names a folder other than fotos, yet the picture exists only as
        // fotos/logotipo.jpg. A loaded pixmap therefore shows that the folders in the path are
        // dropped and the bare name is looked up in fotos. Check1 is set to 1 so that the start
        // picture would be due if the logo did not take its place.
        gravaEmpresa({{QStringLiteral("logo"), QStringLiteral("..\\..\\outra\\logotipo.jpg")}, {QStringLiteral("Check1"), QStringLiteral("1")}});
        inicio& w = form<inicio>();
        EXPECT_TRUE(w.Image3->isHidden());
        EXPECT_TRUE(w.Check1->isHidden());
        EXPECT_FALSE(w.IMG1->pixmap().isNull());
    }
}

TEST(Inicio, ShortDateGuardEndsBeforeAnyCounter) {
    test::Shell t;
    test::venda(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("100,00"), 1);
    // Gives dates such as 17/12/26, with a two-digit year. It has to be in place before
    // form<inicio>(), since the format is checked while the window loads.
    injetaDataCurta([](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yy")); });
    inicio& w = form<inicio>();
    EXPECT_TRUE(w.encerrado());
    EXPECT_EQ(t.encerramentos, 1);
    ASSERT_EQ(t.dialogos().mensagens.size(), 1u);
    EXPECT_TRUE(t.dialogos().ultima().startsWith(QStringLiteral("Antes de iniciar o uso do software mude o formato da data.")));
    EXPECT_EQ(t.dialogos().mensagens[0].icone, Icone::Nenhum);
    // A sale of 100,00 is stored for the day, so a tile still at 000 shows that loading stopped
    // before the counters were read. The greeting, which a normal load opens, is missing for the
    // same reason.
    EXPECT_EQ(w.n4->text(), QStringLiteral("000"));
    EXPECT_FALSE(carregado<avisomsn>());
}

TEST(Inicio, RightsCheckGuardsTilesAndCounters) {
    test::Shell t;
    inicio& w = form<inicio>();
    // Nobody signed in: every tile opens its form.
    w.Image8->click();
    EXPECT_EQ(w.formPedido(), QStringLiteral("agenda_inicial"));
    w.Image13->click();
    EXPECT_EQ(w.formPedido(), QStringLiteral("pagar_inicial"));

    Sessao& s = Sessao::atual();
    s.defineUsuario(QStringLiteral("Carla"));
    // Two areas are refused and the others have no line at all. An area without a line stays open,
    // as the ordemdeservico and pagar_inicial cases below show.
    s.preencheGrade({{QStringLiteral("AGENDA"), QStringLiteral("ACESSO"), QStringLiteral("NÃO")},
                     {QStringLiteral("RESULTADOS"), QStringLiteral("ACESSO"), QStringLiteral("NÃO")}});
    // An empty alvo stands for a refusal: no form is asked for and one message appears. The tile
    // and the counter of the same area are both tried, such as Image8 and n1 for AGENDA, since
    // each is a separate way in.
    struct Caso { std::function<void()> acao; QString alvo; } casos[] = {
        {[&] { w.Image8->click(); }, {}},
        {[&] { emit w.n1->clicado(); }, {}},
        {[&] { emit w.n4->clicado(); }, {}},
        {[&] { w.Image10->click(); }, QStringLiteral("ordemdeservico")},
        {[&] { emit w.n2->clicado(); }, QStringLiteral("pagar_inicial")},
    };
    for (const Caso& c : casos) {
        // Both records outlast an action. Without the reset, a refused click would still find
        // pagar_inicial from the earlier click in formPedido(), and the message count would
        // include those of the cases before.
        t.dialogos().mensagens.clear();
        w.limpaPedido();
        c.acao();
        EXPECT_EQ(w.formPedido(), c.alvo);
        if (c.alvo.isEmpty()) {
            ASSERT_EQ(t.dialogos().mensagens.size(), 1u);
            EXPECT_EQ(t.dialogos().ultima(), QStringLiteral("Aviso:\r\nCarla\r\nSua senha não permite a operação, verifique."));
            EXPECT_EQ(t.dialogos().mensagens[0].icone, Icone::Informacao);
        } else {
            EXPECT_TRUE(t.dialogos().mensagens.empty());
        }
    }
    // Menu keys have no check of their own.
    tecla(&w, Qt::Key_F2);
    EXPECT_EQ(w.formPedido(), QStringLiteral("financeiro"));
    tecla(&w, Qt::Key_F1);
    EXPECT_EQ(w.formPedido(), QStringLiteral("vendas_menu"));
    tecla(&w, Qt::Key_F12);
    EXPECT_EQ(w.formPedido(), QStringLiteral("niverx"));
}

TEST(Inicio, KeysAndTilesReachTheMenusAndOpenersAndTheMenusComeBack) {
    test::Shell t;
    QStringList abertos;
    // The list is captured by reference, so the interceptor must be removed before this test
    // returns; the call with nullptr at the end does that.
    defineInterceptadorAbridores([&](const QString& alvo) {
        abertos << alvo;
        return false;  // screens of areas not built: nothing shows
    });
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("nome"), QStringLiteral("Mercadinho Boa Vista")}}));
    inicio& w = form<inicio>();
    // F3 shows the registers menu with the window's company name; its Esc brings the window back.
    tecla(&w, Qt::Key_F3);
    ASSERT_TRUE(carregado<cadastros>());
    EXPECT_TRUE(form<cadastros>().isVisible());
    EXPECT_EQ(form<cadastros>().nome->text(), QStringLiteral("Mercadinho Boa Vista"));
    // Hidden by hand so that the visibility check after Esc can succeed only if the menu shows the
    // window again.
    w.hide();
    tecla(&form<cadastros>(), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    // F1: the sales menu, the pointer back to normal once it shows.
    tecla(&w, Qt::Key_F1);
    EXPECT_TRUE(carregado<vendas_menu>());
    // The tiles go through the openers; a list that shows nothing leaves no hourglass.
    w.Image13->click();
    w.Image10->click();
    w.Image8->click();
    w.Image12->click();
    tecla(&w, Qt::Key_F12);
    // The names come in the order of the four clicks and F12. F3 and F1 were pressed with the
    // interceptor in place and left no entry, so the two menus do not pass through it.
    EXPECT_EQ(abertos, (QStringList{"pagar_inicial", "ordemdeservico", "agenda_inicial", "resultados", "niverx"}));
    // Qt keeps override cursors on a stack, so a null result means that each one set on the way
    // was also restored, even where the opener showed nothing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    defineInterceptadorAbridores(nullptr);
}

TEST(Inicio, HiddenValuesEditor) {
    {
        test::Shell t;
        {
            // The inner braces close this handle before the window opens the same file.
            Db db = Db::open(arq::cavoro60());
            db.exec(QStringLiteral("UPDATE cada SET a1 = '5511999990000', a2 = 'https://videos.exemplo.com.br/aulas'"));
        }
        inicio& w = form<inicio>();
        // The boxes run one behind the columns: telbase holds a1, the box a1 holds a2, and the box
        // a4 holds a5. Keep this shift in mind when adding a value, because box and column names
        // do not match.
        EXPECT_EQ(w.telbase->text(), QStringLiteral("5511999990000"));
        EXPECT_EQ(w.a1->text(), QStringLiteral("https://videos.exemplo.com.br/aulas"));
        EXPECT_TRUE(w.Command5->isHidden());
        tecla(&w, Qt::Key_F7);
        EXPECT_FALSE(w.Command5->isHidden());
        EXPECT_FALSE(w.a4->isHidden());
        w.telbase->setText(QStringLiteral("5521888880000"));
        w.a4->setText(QStringLiteral("quinto"));
        w.Command5->click();
        // Saving also ends the program. The Shell counts the request instead of quitting, which
        // lets the test go on and read the file.
        EXPECT_EQ(t.encerramentos, 1);
        Db db = Db::open(arq::cavoro60());
        const auto r = db.first(QStringLiteral("SELECT * FROM cada"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text(QStringLiteral("a1")), QStringLiteral("5521888880000"));
        // Its box was not edited, so the save must write back the loaded address rather than blank
        // it.
        EXPECT_EQ(r->text(QStringLiteral("a2")), QStringLiteral("https://videos.exemplo.com.br/aulas"));
        EXPECT_EQ(r->text(QStringLiteral("a5")), QStringLiteral("quinto"));
    }
    {
        test::Shell t;  // an empty table: nothing added, the program still ends
        {
            Db db = Db::open(arq::cavoro60());
            db.exec(QStringLiteral("DELETE FROM cada"));
        }
        inicio& w = form<inicio>();
        tecla(&w, Qt::Key_F7);
        w.telbase->setText(QStringLiteral("1"));
        w.Command5->click();
        EXPECT_EQ(t.encerramentos, 1);
        Db db = Db::open(arq::cavoro60());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt(), 0);
    }
}

TEST(Inicio, PagesOpenOnlyAsHttpsAddresses) {
    test::Shell t;
    {
        Db db = Db::open(arq::cavoro60());
        // The phone holds characters with a meaning of their own in a query, and the second value
        // is a well-formed address whose scheme is not https.
        db.exec(QStringLiteral("UPDATE cada SET a1 = '+55 11 98765-4321&x=1', a2 = 'file:///etc/passwd'"));
    }
    inicio& w = form<inicio>();
    emit w.Image4->clicado();
    ASSERT_EQ(t.enderecos.size(), 1u);
    const QUrl zap = t.enderecos[0];
    EXPECT_EQ(zap.scheme(), QStringLiteral("https"));
    EXPECT_EQ(zap.path(), QStringLiteral("/send"));
    // The plus sign, the space, the ampersand and the equals sign are all escaped, so x=1 stays
    // part of the phone value instead of becoming a second parameter.
    EXPECT_EQ(zap.query(QUrl::FullyEncoded), QStringLiteral("phone=%2B55%2011%2098765-4321%26x%3D1"));

    // The manual asks first; No opens nothing.
    t.dialogos().respostas = {false, true};
    tecla(&w, Qt::Key_F10);
    EXPECT_EQ(t.enderecos.size(), 1u);
    emit w.manual->clicado();
    ASSERT_EQ(t.enderecos.size(), 2u);
    EXPECT_EQ(t.enderecos[1].toString(), enderecoServico(QStringLiteral("manual")));
    EXPECT_EQ(t.dialogos().mensagens[0].texto,
              QStringLiteral("Para acessar este serviço é preciso estar conectado a internet, confirma?"));

    // The video lessons address is not a web page: nothing opens.
    t.dialogos().respostas = {true};
    emit w.Image3->clicado();
    EXPECT_EQ(t.dialogos().ultima(), QStringLiteral("Acessar  vídeo aulas?"));
    EXPECT_EQ(t.enderecos.size(), 2u);
}

TEST(Inicio, StopShowingTheStartPicture) {
    test::Shell t;
    inicio& w = form<inicio>();
    ASSERT_FALSE(w.Image3->isHidden());
    t.dialogos().respostas = {false};
    // Answering No must undo nothing and store nothing: the picture stays and the setting read
    // back from the file is still 1. The second click, answered Yes, writes 0 and hides both
    // widgets.
    w.Check1->click();
    EXPECT_FALSE(w.Image3->isHidden());
    EXPECT_EQ(leEmpresa()[QStringLiteral("Check1")], QStringLiteral("1"));
    t.dialogos().respostas = {true};
    w.Check1->click();
    EXPECT_EQ(t.dialogos().ultima(), QStringLiteral("Confirma operação?"));
    EXPECT_TRUE(w.Image3->isHidden());
    EXPECT_TRUE(w.Check1->isHidden());
    EXPECT_EQ(leEmpresa()[QStringLiteral("Check1")], QStringLiteral("0"));
}

TEST(Avisomsn, SlidesInWaitsAndSlidesOut) {
    test::Shell t;
    avisomsn& a = form<avisomsn>();
    a.Timer1->stop();  // the test drives the steps
    QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_TRUE(s);
    const QRect g = s->geometry();
    // The starting place is measured on the full screen height, so the window begins just below
    // the visible edge. The resting place further down is measured on the available area, which
    // leaves out a task bar.
    EXPECT_EQ(a.y(), g.y() + g.height());
    int subidas = 0;
    // Timer2 becoming active marks the end of the climb. The limit of 1000 steps makes a climb
    // that does not end fail the assertion instead of hanging the test.
    while (!a.Timer2->isActive() && subidas < 1000) {
        a.sobe();
        ++subidas;
    }
    ASSERT_TRUE(a.Timer2->isActive());
    const QRect area = s->availableGeometry();
    // The two checks enclose the stopping place within 2 pixels. With an available area ending at
    // 1040, the lower edge may rest at 1039 or 1040: 1038 would fail the second check and 1041 the
    // first.
    EXPECT_LE(a.y() + a.height(), area.y() + area.height());
    EXPECT_GT(a.y() + a.height() + 2, area.y() + area.height());
    a.sobe();  // later ticks neither move it nor restart anything
    EXPECT_LE(a.y() + a.height(), area.y() + area.height());

    a.espera();
    EXPECT_TRUE(a.Timer3->isActive());
    // Stopped so that the slide down advances only through the calls below.
    a.Timer3->stop();
    const int topo = a.y();
    // Fifty steps of 2 pixels move it down 100 and bring passo() to 0, yet the window is still
    // loaded. The next call finds nothing left to count and unloads it, so a must not be used
    // after that.
    for (int i = 0; i < 50; ++i) a.desce();
    EXPECT_EQ(a.y(), topo + 100);
    EXPECT_EQ(a.passo(), 0);
    EXPECT_TRUE(carregado<avisomsn>());
    a.desce();
    EXPECT_FALSE(carregado<avisomsn>());
}

TEST(Avisomsn, ClickOnTheBandClosesAtOnce) {
    test::Shell t;
    avisomsn& a = form<avisomsn>();
    // The press carries the left button as held, while the release below has no button held, as Qt
    // reports a real click.
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(a.Image24, &clique);
    // Closed when the button is let go: nothing of the click reaches the window beneath.
    EXPECT_TRUE(carregado<avisomsn>());
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(a.Image24, &solta);
    EXPECT_FALSE(carregado<avisomsn>());
}

// Closing, the greeting leaves the keyboard with the main window: its function keys work at once.
TEST(Avisomsn, ClosingGivesTheKeyboardToTheMainWindow) {
    test::Shell t;
    for (QWidget* j : QApplication::topLevelWidgets()) j->hide();  // windows other tests left open
    inicio& w = form<inicio>();
    w.show();
    QCoreApplication::processEvents();
    // The keyboard is with no form of the program (the sign-in that had it is gone, a click on
    // the greeting under a window manager that let it have it) while the greeting is up.
    descarrega<avisomsn>();
    // A plain QWindow is not a widget, so QApplication::activeWindow() is null while it is active.
    // The assertion confirms that state, since otherwise the last check could pass without fecha()
    // doing anything.
    QWindow fora;
    fora.show();
    fora.requestActivate();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    avisomsn& a = form<avisomsn>();
    // Names w as the window that gets the keyboard back, because this greeting was built directly
    // and not by the load of the main window.
    a.acompanha(&w);
    a.fecha();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &w);
    w.hide();
}

// The greeting belongs to the main window: never on top of other windows, and gone once the user
// works in another window or the main window gives way to a menu.
TEST(Avisomsn, NeverCoversTheWindowInFront) {
    // Both ways of leaving the main window run the same steps up to the end. Each turn has its own
    // Shell and so starts with a newly loaded window and greeting.
    for (const bool outraJanela : {true, false}) {
        SCOPED_TRACE(outraJanela ? "another window activated" : "main window hidden");
        test::Shell t;
        for (QWidget* j : QApplication::topLevelWidgets()) j->hide();  // windows other tests left open
        QCoreApplication::processEvents();
        inicio& w = form<inicio>();
        w.show();
        w.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(carregado<avisomsn>());
        avisomsn& a = form<avisomsn>();
        EXPECT_EQ(a.dono(), &w);
        EXPECT_EQ(a.parentWidget(), &w);
        EXPECT_TRUE(a.isWindow());
        a.Timer1->stop();
        // The flag is checked at each step as well as at the end, so a climb that puts the window
        // on top for a moment is also caught.
        for (int i = 0; i < 1000 && !a.Timer2->isActive(); ++i) {
            a.sobe();
            EXPECT_FALSE(a.windowFlags() & Qt::WindowStaysOnTopHint);
        }
        ASSERT_TRUE(a.Timer2->isActive());
        EXPECT_FALSE(a.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(a.isVisible());
        QCoreApplication::processEvents();
        ASSERT_TRUE(carregado<avisomsn>());  // the main window active keeps it

        // Declared outside the branch so that it is still alive when the events below are
        // processed; a window destroyed earlier could hand activation back.
        QWidget outra;
        if (outraJanela) {
            outra.show();
            outra.activateWindow();
        } else {
            w.hide();
        }
        // Activation and hiding reach the greeting as events, so its unloading can be checked only
        // after they have been processed.
        QCoreApplication::processEvents();
        EXPECT_FALSE(carregado<avisomsn>());
    }
}

// Totals of millions keep every digit on the main window's tiles, as the window first shows
// them: the counter's font gets smaller only as far as the text needs once the tile is laid out;
// a small figure keeps the design's size.
TEST(Inicio, MillionsKeepEveryDigitOnTheTiles) {
    test::Shell t;
    test::venda(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("9.876.543,21"), 3);
    test::ordem(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("112322,80"), 2);
    test::conta(QDate(2026, 12, 17), QStringLiteral("Pagar"), QStringLiteral("5.333.320,00"));
    inicio& w = form<inicio>();
    w.show();
    // The tile widths are known only after the layout has run, and the fonts are fitted to those
    // widths.
    QApplication::processEvents();
    EXPECT_EQ(w.n4->text(), QStringLiteral("9.876.543,21"));
    EXPECT_EQ(w.n3->text(), QStringLiteral("112.322,80"));
    EXPECT_EQ(w.n2->text(), QStringLiteral("5.333.320,00"));
    for (QLabel* l : {w.n2, w.n3, w.n4}) {
        l->ensurePolished();
        const int largura = l->contentsRect().width();
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), largura) << l->text().toStdString();
        // One point more must no longer fit, give or take 2 pixels, which shows that the font was
        // not reduced further than needed. The check is skipped above 20, the design size, because
        // a font already at 20 has no larger step to justify.
        QFont maior = l->font();
        maior.setPointSize(maior.pointSize() + 1);
        if (maior.pointSize() <= 20)
            EXPECT_GT(QFontMetrics(maior).horizontalAdvance(l->text()), largura - 2) << l->text().toStdString();
    }
    EXPECT_EQ(w.n1->font().pointSize(), 20);
    EXPECT_LT(w.n4->font().pointSize(), 20);
}
