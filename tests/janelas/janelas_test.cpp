// The keyboard as a user meets it in a real window manager: a report form, a message and the
// greeting closing, on an X server of the test's own (Xvfb) with openbox, keys typed through the X
// server (xdotool). The offscreen platform has no window manager, so these faults do not show there.
#include "accounts/contas_telas.h"
#include "accounts/fluxo.h"
#include "cash/caixa_dia.h"
#include "cash/caixa_grava.h"
#include "cash/caixa_inicial.h"
#include "cash/caixa_regras.h"
#include "catalogue/produtos_telas.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/principal.h"
#include "reports/rela_base.h"
#include "sales/venda.h"
#include "shell/avisomsn.h"
#include "shell/cadastros.h"
#include "shell/financeiro.h"
#include "shell/relatorios.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {

// Why the window tests cannot run here; empty when the X server and the window manager are up.
QString& semTela() {
    static QString motivo;
    return motivo;
}

pid_t servidorX = 0;
pid_t gerenciador = 0;

// Starts `programa` with `args` as a child that ends with this process.
pid_t inicia(const QString& programa, const QStringList& args, int fdHerdado = -1) {
    std::vector<QByteArray> partes{programa.toLocal8Bit()};
    for (const QString& a : args) partes.push_back(a.toLocal8Bit());
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nulo = ::open("/dev/null", O_RDWR);
    dup2(nulo, 0);
    dup2(nulo, 1);
    dup2(nulo, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != fdHerdado) ::close(fd);
    std::vector<char*> argv;
    for (QByteArray& p : partes) argv.push_back(p.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Runs a tool and gives its output (a plain pipe: it runs before the application object too).
QString roda(const QString& programa, const QStringList& args, int* saida = nullptr) {
    QString linha = programa;
    for (const QString& a : args) linha += QStringLiteral(" '") + a + u'\'';
    linha += QStringLiteral(" 2>/dev/null");
    FILE* f = popen(linha.toLocal8Bit().constData(), "r");
    if (!f) {
        if (saida) *saida = -1;
        return {};
    }
    QByteArray out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, qsizetype(n));
    const int st = pclose(f);
    if (saida) *saida = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return QString::fromLocal8Bit(out).trimmed();
}

QString caminho(const char* nome) { return QStandardPaths::findExecutable(QString::fromLatin1(nome)); }

// An X server on a free display (it names the display itself) and openbox on it, ready.
QString sobeTela() {
    QStringList faltam;
    for (const char* p : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
        if (caminho(p).isEmpty()) faltam << QString::fromLatin1(p);
    if (!faltam.isEmpty())
        return QStringLiteral("sem %1 (pacotes xvfb, openbox, xdotool, x11-utils)").arg(faltam.join(u", "));
    int tubo[2];
    if (pipe(tubo) != 0) return QStringLiteral("pipe falhou");
    servidorX = inicia(caminho("Xvfb"),
                       {QStringLiteral("-displayfd"), QString::number(tubo[1]), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                       tubo[1]);
    ::close(tubo[1]);
    QByteArray numero;
    pollfd p{tubo[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 20000) > 0 && ::read(tubo[0], &c, 1) == 1 && c != '\n') numero += c;
    ::close(tubo[0]);
    if (numero.isEmpty()) return QStringLiteral("o Xvfb não abriu uma tela");
    qputenv("DISPLAY", ":" + numero);
    gerenciador = inicia(caminho("openbox"), {QStringLiteral("--sm-disable")});
    for (int i = 0; i < 200; ++i) {
        if (roda(caminho("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id")))
            return {};
        usleep(50000);
    }
    return QStringLiteral("o openbox não subiu");
}

void desceTela() {
    for (pid_t p : {gerenciador, servidorX})
        if (p > 0) {
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
}

#define PRECISA_TELA()                                                 \
    do {                                                               \
        if (!semTela().isEmpty()) GTEST_SKIP() << semTela().toStdString(); \
    } while (0)

// The window the window manager gives the keyboard to (its client window), 0 when none.
quint64 ativaNoX() {
    int saida = 0;
    const QString t = roda(caminho("xdotool"), {QStringLiteral("getactivewindow")}, &saida);
    return saida == 0 ? t.toULongLong() : 0;
}

void teclaNoX(const QString& tecla) { roda(caminho("xdotool"), {QStringLiteral("key"), tecla}); }

// Types a text through the X server, as a user at the keyboard (accented letters included).
void digitaNoX(const QString& texto) {
    roda(caminho("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
}

// A click through the X server, in the middle of `w`: the window manager sees the user act.
void clicaNoX(QWidget* w) {
    const QPoint p = w->mapToGlobal(w->rect().center());
    roda(caminho("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                              QStringLiteral("click"), QStringLiteral("1")});
}

void clicaNoX(const QPoint& p) {
    roda(caminho("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                              QStringLiteral("click"), QStringLiteral("1")});
}

// The top left corner of window `w` on the screen as the X server has it.
QPoint posicaoNoX(QWidget* w) {
    const QString info = roda(caminho("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
    QPoint p(-1, -1);
    for (const QString& linha : info.split(u'\n')) {
        const QString l = linha.trimmed();
        if (l.startsWith(QStringLiteral("Absolute upper-left X:"))) p.setX(l.section(u':', 1).trimmed().toInt());
        if (l.startsWith(QStringLiteral("Absolute upper-left Y:"))) p.setY(l.section(u':', 1).trimmed().toInt());
    }
    return p;
}

// While a window of kind J has the keyboard (a modal one, shown inside the caller's wait), types
// `tecla` on it once; `vista` tells whether it came.
template <class J>
struct TeclaQuandoAtiva {
    QTimer t;
    bool vista = false;
    explicit TeclaQuandoAtiva(const QString& tecla) {
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, [this, tecla] {
            if (vista || !qobject_cast<J*>(QApplication::activeWindow()) || !QApplication::activeWindow()->isVisible()) return;
            vista = true;
            teclaNoX(tecla);
        });
        t.start();
    }
};

// Whether `w` has the keyboard, for the program and for the window manager alike.
bool temOTeclado(QWidget* w) { return QApplication::activeWindow() == w && ativaNoX() == quint64(w->winId()); }

// Which window has the keyboard, for a failure's message.
std::string quemTem(QWidget* principal = nullptr) {
    QWidget* a = QApplication::activeWindow();
    const QString nome = !a ? QStringLiteral("no window of the program")
                         : a == principal ? QStringLiteral("the main window")
                                          : QStringLiteral("\"%1\"").arg(a->objectName());
    return QStringLiteral("the keyboard is with %1 (window manager: window %2)").arg(nome).arg(ativaNoX()).toStdString();
}

// Waits until `w` has the keyboard, then a while longer (a window manager's late choice would
// take it away): true when it has it at the end.
bool ficaComOTeclado(QWidget* w) {
    if (!QTest::qWaitFor([w] { return temOTeclado(w); }, 10000)) return false;
    QTest::qWait(800);
    return temOTeclado(w);
}

// The program's main window as the window manager sees it: a normal window in the taskbar; F2
// opens the finance menu, F3 the registers menu, F5 the reports menu (through the operations
// menu in the program).
struct Principal : QWidget {
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F2) mostraMenu<financeiro>();
        if (e->key() == Qt::Key_F3) mostraMenu<cadastros>();
        if (e->key() == Qt::Key_F5) mostraMenu<relatorios>();
    }
    Principal() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("Cavoro"));
        setGeometry(0, 0, 1500, 950);
        show();
        raise();
        activateWindow();
    }
    // With the keyboard, as after the sign-in: a window manager just started may not give it to
    // the first window mapped, and the user then clicks it.
    bool pronta() {
        if (QTest::qWaitFor([this] { return temOTeclado(this); }, 3000)) return true;
        clicaNoX(this);
        return QTest::qWaitFor([this] { return temOTeclado(this); }, 5000);
    }
};

// The user in another program: a window of another process, with the keyboard.
struct OutroPrograma {
    QProcess p;
    quint64 janela = 0;
    OutroPrograma() {
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--outro-programa")});
        if (p.waitForReadyRead(15000)) janela = p.readLine().trimmed().toULongLong();
    }
    ~OutroPrograma() {
        p.kill();
        p.waitForFinished(5000);
    }
};

int outroPrograma(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Outro programa"));
    w.setGeometry(100, 100, 600, 400);
    w.show();
    w.raise();
    w.activateWindow();
    std::printf("%llu\n", static_cast<unsigned long long>(w.winId()));
    std::fflush(stdout);
    return app.exec();
}

class Janelas : public ::testing::Test {
protected:
    void SetUp() override {
        if (!semTela().isEmpty()) return;
        amb_ = std::make_unique<Ambiente>();
        reais_ = instalaDialogs(nullptr);  // real modal loops and message boxes
        defineNomeDoPrincipal([] { return std::optional<QString>(QStringLiteral("Padaria Pão Quente")); });
        defineMostraPrincipal([this] {
            ++principalMostrado_;
            if (principal_) poeNaFrente(principal_);  // as the program's main window does
        });
    }
    void TearDown() override {
        if (!amb_) return;
        descarrega<relatorios>();
        descarrega<avisomsn>();
        descarrega<financeiro>();
        descarrega<cadastros>();
        descarrega<produtos_inicial>();
        descarrega<caixa_grava>();
        descarrega<caixa_inicial>();
        descarrega<pagar_inicial>();
        descarrega<receber_inicial>();
        descarrega<fluxo>();
        descarrega<venda>();
        principal_ = nullptr;
        defineNomeDoPrincipal(nullptr);
        defineMostraPrincipal(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cursorNormal();
        instalaDialogs(std::move(reais_));
        amb_.reset();
    }
    std::unique_ptr<Ambiente> amb_;
    std::unique_ptr<Dialogs> reais_;
    int principalMostrado_ = 0;
    QWidget* principal_ = nullptr;  // brought forward by Esc when set
};

// Esc on a report form gives the keyboard back to the reports menu that opened it, never to the
// main window behind the menu: the menu's own Esc then works without a click. The same for a
// message over the menu.
TEST_F(Janelas, FecharRelatorioOuMensagemDevolveOTecladoAoMenu) {
    PRECISA_TELA();
    Principal principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    teclaNoX(QStringLiteral("F5"));
    ASSERT_TRUE(QTest::qWaitFor([] { return carregado<relatorios>(); }, 5000));
    relatorios& menu = form<relatorios>();
    ASSERT_TRUE(ficaComOTeclado(&menu)) << quemTem(&principal);

    for (Figura* botao : {menu.Image8, menu.Image12, menu.Image13}) {
        const QString nome = botao->text();
        TeclaQuandoAtiva<FormRelatorio> esc(QStringLiteral("Escape"));
        clicaNoX(botao);  // the report form, modal, until Esc closes it
        EXPECT_TRUE(QTest::qWaitFor([&] { return esc.vista && QApplication::activeModalWidget() == nullptr; }, 10000))
            << nome.toStdString();
        cursorNormal();
        EXPECT_TRUE(ficaComOTeclado(&menu)) << nome.toStdString() << ": " << quemTem(&principal);
    }
    // The keys reach the menu: its Esc brings the main window forward.
    const int antes = principalMostrado_;
    teclaNoX(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return principalMostrado_ == antes + 1; }, 3000));

    // A message over the menu, closed by Enter.
    TeclaQuandoAtiva<QMessageBox> enter(QStringLiteral("Return"));
    QTimer::singleShot(0, &menu, [] { msg(QStringLiteral("Relatório gerado.")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return enter.vista && QApplication::activeModalWidget() == nullptr; }, 10000));
    EXPECT_TRUE(ficaComOTeclado(&menu)) << quemTem(&principal);
}

// The greeting closing on its own while the user works in another program raises and activates
// nothing: what the user types stays in that program.
TEST_F(Janelas, SaudacaoAoFecharNaoTomaOTecladoDeOutroPrograma) {
    PRECISA_TELA();
    Principal principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    avisomsn& aviso = form<avisomsn>();
    aviso.acompanha(&principal);
    aviso.TxtMensagem->setPlainText(QStringLiteral("Olá,"));
    QTest::qWait(300);
    ASSERT_TRUE(aviso.isVisible());

    OutroPrograma outro;
    ASSERT_NE(outro.janela, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ativaNoX() == outro.janela && !QApplication::activeWindow(); }, 5000));
    aviso.fecha();  // the end of its slide-out
    QTest::qWait(1500);
    EXPECT_EQ(ativaNoX(), outro.janela);
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

// The entry's kind typed on the keyboard ("debito" without its accent, "DÉBITO" with it) and Tab:
// the box keeps the debit and the keyboard goes on to the description.
TEST_F(Janelas, OperacaoDigitadaFicaComTab) {
    PRECISA_TELA();
    caixa_grava& ed = form<caixa_grava>();
    poeNaFrente(&ed);
    ASSERT_TRUE(ficaComOTeclado(&ed)) << quemTem();
    // A layout with an "É" key (Canadian French: a keyboard the X server has by default lacks it,
    // and xdotool's stand-in key comes too late for the program to read it).
    QStringList digitados{QStringLiteral("debito")};
    if (!caminho("setxkbmap").isEmpty()) {
        roda(caminho("setxkbmap"), {QStringLiteral("ca")});
        digitados << QStringLiteral("DÉBITO");
    }
    for (const QString& digitado : digitados) {
        ed.A1->setEditText(caixa::kCredito);
        ed.A1->setFocus(Qt::TabFocusReason);
        ed.A1->lineEdit()->selectAll();
        QTest::qWait(100);
        digitaNoX(digitado);
        teclaNoX(QStringLiteral("Tab"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ed.a2->hasFocus(); }, 5000)) << digitado.toStdString();
        EXPECT_EQ(ed.A1->currentText(), caixa::kDebito) << digitado.toStdString();
    }
    if (!caminho("setxkbmap").isEmpty()) roda(caminho("setxkbmap"), {QStringLiteral("us")});
}

// A finance screen called again from the finance menu (by its key and by its picture), while it
// is still open behind the main window, comes in front of the main window with the keyboard: its
// own keys (Esc) work at once.
TEST_F(Janelas, TelaChamadaDeNovoVemNaFrenteComOTeclado) {
    PRECISA_TELA();
    Principal principal;
    principal_ = &principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    struct Alvo {
        const char* tecla;
        std::function<QWidget*()> tela;
        std::function<Figura*(financeiro&)> figura;
    };
    const std::vector<Alvo> alvos = {
        {"F3", [] { return carregado<pagar_inicial>() ? &form<pagar_inicial>() : nullptr; },
         [](financeiro& m) { return m.Image5; }},
        {"F4", [] { return carregado<receber_inicial>() ? &form<receber_inicial>() : nullptr; },
         [](financeiro& m) { return m.Image7; }},
        {"F2", [] { return carregado<fluxo>() ? &form<fluxo>() : nullptr; }, [](financeiro& m) { return m.Image3; }},
        {"F1", [] { return carregado<caixa_inicial>() ? &form<caixa_inicial>() : nullptr; },
         [](financeiro& m) { return m.Image4; }},
    };
    for (const Alvo& a : alvos) {
        for (int vez = 0; vez < 3; ++vez) {
            const std::string onde = std::string(a.tecla) + (vez == 2 ? " (picture)" : "") + " #" + std::to_string(vez + 1);
            teclaNoX(QStringLiteral("F2"));
            ASSERT_TRUE(QTest::qWaitFor([] { return carregado<financeiro>(); }, 5000)) << onde;
            financeiro& menu = form<financeiro>();
            ASSERT_TRUE(ficaComOTeclado(&menu)) << onde << ": " << quemTem(&principal);
            if (vez == 2) clicaNoX(a.figura(menu));
            else teclaNoX(QString::fromLatin1(a.tecla));
            ASSERT_TRUE(QTest::qWaitFor([&] { return a.tela() != nullptr; }, 5000)) << onde;
            cursorNormal();
            QWidget* tela = a.tela();
            EXPECT_TRUE(ficaComOTeclado(tela)) << onde << ": " << quemTem(&principal);
            // Its Esc brings the main window back, the screen staying loaded behind it.
            teclaNoX(QStringLiteral("Escape"));
            EXPECT_TRUE(ficaComOTeclado(&principal)) << onde << ": " << quemTem(&principal);
            ASSERT_EQ(a.tela(), tela) << onde;
        }
    }
}

// The product list called again from the registers menu (F3, F3) while it is still open behind
// the main window comes in front with the keyboard, as the finance screens do: its Esc works at
// once.
TEST_F(Janelas, ListaDeProdutosChamadaDeNovoVemNaFrenteComOTeclado) {
    PRECISA_TELA();
    Principal principal;
    principal_ = &principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    for (int vez = 0; vez < 3; ++vez) {
        const std::string onde = "#" + std::to_string(vez + 1);
        teclaNoX(QStringLiteral("F3"));
        ASSERT_TRUE(QTest::qWaitFor([] { return carregado<cadastros>(); }, 5000)) << onde;
        ASSERT_TRUE(ficaComOTeclado(&form<cadastros>())) << onde << ": " << quemTem(&principal);
        teclaNoX(QStringLiteral("F3"));
        ASSERT_TRUE(QTest::qWaitFor([] { return carregado<produtos_inicial>() && !carregado<cadastros>(); }, 5000)) << onde;
        cursorNormal();
        produtos_inicial& lista = form<produtos_inicial>();
        EXPECT_TRUE(ficaComOTeclado(&lista)) << onde << ": " << quemTem(&principal);
        EXPECT_TRUE(lista.A1->hasFocus()) << onde;
        teclaNoX(QStringLiteral("Escape"));
        EXPECT_TRUE(ficaComOTeclado(&principal)) << onde << ": " << quemTem(&principal);
        ASSERT_TRUE(carregado<produtos_inicial>()) << onde;
    }
}

// F1 on the entry editor closes it and brings the day view beneath it in front, with the
// keyboard and with the entry saved meanwhile in its list.
TEST_F(Janelas, F1DoEditorTrazODiaNaFrenteComOLancamento) {
    PRECISA_TELA();
    Principal principal;
    principal_ = &principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    caixa_inicial& dia = form<caixa_inicial>();
    poeNaFrente(&dia);
    ASSERT_TRUE(ficaComOTeclado(&dia)) << quemTem(&principal);
    const int antes = dia.Grid1->rowCount();
    clicaNoX(dia.Image14);  // Novo Cadastro
    ASSERT_TRUE(QTest::qWaitFor([] { return carregado<caixa_grava>(); }, 5000));
    caixa_grava& ed = form<caixa_grava>();
    ASSERT_TRUE(ficaComOTeclado(&ed)) << quemTem(&principal);
    caixa::lancacaixa(caixa::Lancamento{caixa::kDebito, QStringLiteral("Gás"), {}, {}, QStringLiteral("35,50")});
    teclaNoX(QStringLiteral("F1"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !carregado<caixa_grava>(); }, 5000));
    EXPECT_TRUE(ficaComOTeclado(&dia)) << quemTem(&principal);
    EXPECT_EQ(dia.Grid1->rowCount(), antes + 1);
}

// Esc on the sale screen and "Sim" on "Confirma saída?": the main window in front with the
// keyboard; the sale screen stays loaded.
TEST_F(Janelas, EscSimNaVendaTrazAPrincipalComOTeclado) {
    PRECISA_TELA();
    Principal principal;
    principal_ = &principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    venda& v = form<venda>();
    poeNaFrente(&v);
    ASSERT_TRUE(ficaComOTeclado(&v)) << quemTem(&principal);
    TeclaQuandoAtiva<QMessageBox> sim(QStringLiteral("Return"));
    teclaNoX(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.vista && QApplication::activeModalWidget() == nullptr; }, 10000));
    EXPECT_TRUE(ficaComOTeclado(&principal)) << quemTem(&principal);
    EXPECT_TRUE(carregado<venda>());
}

// The greeting closed by a click on its band (its cross), also when no window of the program had
// the keyboard before the click (the user was in another program): the main window has it, so
// its function keys work without another click.
TEST_F(Janelas, CruzDaSaudacaoDevolveOTecladoAPrincipal) {
    PRECISA_TELA();
    Principal principal;
    ASSERT_TRUE(principal.pronta()) << quemTem();
    for (const bool deOutroPrograma : {true, false}) {
        SCOPED_TRACE(deOutroPrograma ? "from another program" : "from the main window");
        avisomsn& aviso = form<avisomsn>();
        aviso.acompanha(&principal);
        aviso.TxtMensagem->setPlainText(QStringLiteral("Olá,"));
        std::unique_ptr<OutroPrograma> outro;
        if (deOutroPrograma) {
            outro = std::make_unique<OutroPrograma>();
            ASSERT_NE(outro->janela, 0u);
            ASSERT_TRUE(QTest::qWaitFor([&] { return ativaNoX() == outro->janela && !QApplication::activeWindow(); }, 5000));
        }
        // Once it has arrived (it stays put), where the window manager put it: the band is its top,
        // its cross at the band's right end.
        const int fundo = aviso.screen()->geometry().bottom();
        QPoint faixa, antes;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QPoint agora = posicaoNoX(&aviso);
            const bool parada = agora == antes && agora.y() > 0;
            antes = agora;
            faixa = agora + QPoint(aviso.width() - 24, aviso.Image24->height() / 2);
            if (!parada) QTest::qWait(150);
            return parada && aviso.isVisible() && faixa.y() + aviso.Image24->height() / 2 < fundo;
        }, 15000));
        QPointer<avisomsn> p = &aviso;
        clicaNoX(faixa);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p || p->descarregado(); }, 5000))
            << "clicked at " << faixa.x() << "," << faixa.y() << "; the greeting is at " << posicaoNoX(p).x() << ","
            << posicaoNoX(p).y();
        EXPECT_TRUE(ficaComOTeclado(&principal)) << quemTem(&principal);
        teclaNoX(QStringLiteral("F5"));
        EXPECT_TRUE(QTest::qWaitFor([] { return carregado<relatorios>() && QApplication::activeWindow() == &form<relatorios>(); }, 5000))
            << quemTem(&principal);
        descarrega<relatorios>();
        EXPECT_TRUE(ficaComOTeclado(&principal)) << quemTem(&principal);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--outro-programa") == 0) return outroPrograma(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    semTela() = sobeTela();
    if (!semTela().isEmpty()) {
        if (qgetenv("CI") == "true") {
            std::fprintf(stderr, "Window tests cannot run in CI: %s\n", qPrintable(semTela()));
            desceTela();
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int r = 0;
    {
        Aplicacao app(argc, argv);
        instalaComportamentoDosForms();
        r = RUN_ALL_TESTS();
    }
    desceTela();
    return r;
}
