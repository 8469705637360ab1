#include "shell/avisomsn.h"

#include "common/ui/icones.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace cavoro {
namespace {

// Twips of the form's design at 96 dots per inch: 15 to a pixel.
constexpr int kDeslize = px(30);

QScreen* tela() { return QGuiApplication::primaryScreen(); }

}  // namespace

avisomsn::avisomsn() : Form(QStringLiteral("avisomsn")) {
    // A notice: it never takes the keyboard from the window the user is working in, and never
    // stays on top of the others.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The user went on to another window (a menu, the sale screen, a message): the greeting
    // has had its moment and must not cover it.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (!w || w == windowHandle() || (dono_ && w == dono_->windowHandle())) return;
        if (w->type() == Qt::Popup || w->type() == Qt::ToolTip) return;  // a list or a tip over the same window
        fecha(false);
    });
    setFixedSize(px(6840), px(6660));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image24 = new QLabel(this);
    Image24->setObjectName(QStringLiteral("Image24"));
    Image24->setFixedHeight(px(1050));
    Image24->setStyleSheet(QStringLiteral("background-color: #0b2a5b;"));
    Image24->setCursor(Qt::PointingHandCursor);
    auto* faixa = new QHBoxLayout(Image24);
    faixa->setContentsMargins(12, 0, 12, 0);
    auto* menu = new QLabel(Image24);
    poeIcone(menu, iconeMenu(Qt::white), QString(), 24);
    auto* fechar = new QLabel(Image24);
    poeIcone(fechar, iconeFecha(Qt::white), QString(), 24);
    Image24->setToolTip(QStringLiteral("Fechar"));
    nome = new QLabel(QStringLiteral("Avisos"), Image24);
    nome->setObjectName(QStringLiteral("nome"));
    QFont titulo = verdana(15.75, true);
    nome->setFont(titulo);
    for (QLabel* l : {menu, fechar, nome}) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    menu->setFont(titulo);
    fechar->setFont(titulo);
    faixa->addWidget(menu);
    faixa->addSpacing(10);
    faixa->addWidget(nome);
    faixa->addStretch();
    faixa->addWidget(fechar);
    Image24->installEventFilter(this);

    TxtMensagem = new QPlainTextEdit(this);
    TxtMensagem->setObjectName(QStringLiteral("TxtMensagem"));
    TxtMensagem->setEnabled(false);
    TxtMensagem->setFrameShape(QFrame::NoFrame);
    TxtMensagem->setFixedSize(px(6210), px(5175));
    QFont msg(QStringLiteral("Arial Narrow"));
    msg.setPointSizeF(15.75);
    msg.setBold(true);
    msg.setItalic(true);
    TxtMensagem->setFont(msg);
    // Disabled text keeps the design's dark grey, not the greyed-out colour.
    QPalette tp = TxtMensagem->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        tp.setColor(grupo, QPalette::Text, QColor(0x40, 0x40, 0x40));
        tp.setColor(grupo, QPalette::Base, Qt::white);
    }
    TxtMensagem->setPalette(tp);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(px(200));
    l->addWidget(Image24);
    l->addWidget(TxtMensagem, 0, Qt::AlignHCenter);
    l->addStretch();

    Timer1 = new QTimer(this);
    Timer1->setInterval(15);
    Timer2 = new QTimer(this);
    Timer2->setInterval(4000);
    Timer2->setSingleShot(true);
    Timer3 = new QTimer(this);
    Timer3->setInterval(35);
    connect(Timer1, &QTimer::timeout, this, &avisomsn::sobe);
    connect(Timer2, &QTimer::timeout, this, &avisomsn::espera);
    connect(Timer3, &QTimer::timeout, this, &avisomsn::desce);
}

void avisomsn::carrega() {
    show();
    if (QScreen* s = tela()) {
        const QRect g = s->geometry();
        move(g.x() + g.width() - width() - px(50), g.y() + g.height());
    }
    setWindowOpacity(1.0);
    passo_ = 100;
    Timer1->start();
    // Over the window whose load step called it, once that window is shown.
    QTimer::singleShot(0, this, [this] { raise(); });
}

void avisomsn::sobe() {
    QScreen* s = tela();
    if (!s) return;
    const QRect g = s->geometry();
    const QRect a = s->availableGeometry();
    faixa_ = (g.y() + g.height()) - (a.y() + a.height());
    if (y() + height() + faixa_ > g.y() + g.height()) {
        move(x(), y() - kDeslize);
        return;
    }
    if (!chegou_) {
        chegou_ = true;
        Timer2->start();
    }
}

void avisomsn::espera() {
    Timer1->stop();
    Timer3->start();
}

void avisomsn::desce() {
    QScreen* s = tela();
    const int fundo = s ? s->geometry().y() + s->geometry().height() : 0;
    if (y() >= fundo || passo_ < 1) {
        fecha();
        return;
    }
    move(x(), y() + kDeslize);
    passo_ = proximoPasso(passo_);
}

int avisomsn::proximoPasso(int passo) {
    const double v = passo - 1.5;
    const double baixo = std::floor(v);
    // v always ends in .5: the even neighbour.
    if (v - baixo == 0.5) return std::fmod(baixo, 2.0) == 0.0 ? int(baixo) : int(baixo) + 1;
    return int(std::lround(v));
}

void avisomsn::fecha(bool devolveTeclado) {
    if (descarregado()) return;
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    descarrega();
    cursorNormal();
    // The greeting never takes the keyboard, but a click on it may have left the program without
    // a window that has it: the main window's function keys must work at once, without a click
    // on it. Only while the program is the one the user works in: closing on its own while the
    // user is in another program, it raises nothing and takes the keyboard from no one.
    QWidget* ativa = QApplication::activeWindow();
    if (devolveTeclado && dono_ && dono_->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive &&
        (!ativa || ativa == this || !ativa->isVisible())) {
        dono_->raise();
        dono_->activateWindow();
    }
}

void avisomsn::acompanha(QWidget* janela) {
    if (!janela || janela == dono_) return;
    if (dono_) dono_->removeEventFilter(this);
    dono_ = janela;
    const bool visivel = isVisible();
    const QPoint onde = pos();
    // A window of the main window: a window manager keeps it over that window only. Already on
    // the screen, it is shown again as a new window: the window manager, still taking the old
    // one off, could otherwise leave the same window unmapped while the program believes it shown.
    if (visivel) {
        hide();
        destroy();
    }
    setParent(janela, windowFlags());
    move(onde);
    if (visivel) {
        show();
        raise();
    }
    janela->installEventFilter(this);
}

bool avisomsn::eventFilter(QObject* o, QEvent* e) {
    if (o == Image24 && e->type() == QEvent::MouseButtonPress) {
        clicado_ = true;
        QWidget* ativa = QApplication::activeWindow();
        veioDe_ = ativa && ativa != this && ativa->isVisible() ? ativa : dono_.data();
        return true;
    }
    if (o == Image24 && e->type() == QEvent::MouseButtonRelease && clicado_) {
        const QPointer<QWidget> alvo = veioDe_;
        fecha(false);
        QWidget* ativa = QApplication::activeWindow();
        if (alvo && alvo->isVisible() && (!ativa || ativa == this || !ativa->isVisible())) {
            alvo->raise();
            alvo->activateWindow();
        }
        return true;
    }
    // The main window gave way to a menu or a screen: the greeting goes with it.
    if (o == dono_ && e->type() == QEvent::Hide) {
        fecha(false);
        return false;
    }
    return Form::eventFilter(o, e);
}

}  // namespace cavoro
