/*
 * Builds the shared frame of the NFC-e windows and the helpers with which a window places its
 * controls. The constructor fixes size and title first, because barra() later takes the bar's
 * width and default heading from them. Clicks on the bar and the Esc key both end in the virtual
 * fecha(), while F1 ends in f1().
 */
#include "fiscal/nfce_tela.h"

#include <QKeyEvent>

namespace cavoro {

namespace nfce {

BarraTitulo::BarraTitulo(const QString& nome, const QString& titulo, QWidget* janela) : QPushButton(janela) {
    setObjectName(nome);
    setFlat(true);
    // Without focus, a click on the bar or the Tab key does not take the cursor out of a text box.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { background: #202830; border: none; }"));
    setGeometry(0, 0, janela->width(), 36);
    doc = new QLabel(titulo, this);
    doc->setObjectName(QStringLiteral("doc"));
    doc->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    doc->setGeometry(12, 0, janela->width() / 2, 36);
    // The labels cover the button, so they let the mouse through and the click lands on the bar
    // itself.
    doc->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(janela->width() / 2, 0, janela->width() / 2 - 40, 36);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* x = new QLabel(QStringLiteral("x"), this);
    x->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    x->setGeometry(janela->width() - 28, 0, 20, 36);
    x->setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace nfce

JanelaNfce::JanelaNfce(const QString& nome, const QString& titulo, int largura, int altura, const QString& cor)
    : Form(nome) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(largura, altura);
    setWindowTitle(titulo);
    setAutoFillBackground(true);
    // The selector names the window's own object, which keeps this background from spreading to
    // the child controls.
    setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(nome, cor));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(cor));
    setPalette(p);
}

nfce::BarraTitulo* JanelaNfce::barra(const QString& nome, const QString& titulo) {
    auto* b = new nfce::BarraTitulo(nome, titulo.isEmpty() ? windowTitle() : titulo, this);
    connect(b, &QPushButton::clicked, this, [this] { fecha(); });
    return b;
}

QLineEdit* JanelaNfce::caixa(const QString& nome, const QString& rotulo, int x, int y, int largura) {
    if (!rotulo.isEmpty()) {
        auto* l = new QLabel(rotulo, this);
        l->setGeometry(x, y, largura, 18);
        l->setStyleSheet(QStringLiteral("font: bold 9pt 'Verdana';"));
    }
    auto* c = new QLineEdit(this);
    c->setObjectName(nome);
    // The box sits 20 below y even without a label, so labelled and unlabelled boxes given the
    // same y line up.
    c->setGeometry(x, y + 20, largura, 26);
    return c;
}

QLabel* JanelaNfce::valor(const QString& nome, const QString& rotulo, int x, int y, int largura) {
    auto* l = new QLabel(rotulo, this);
    l->setGeometry(x, y, largura, 18);
    l->setStyleSheet(QStringLiteral("font: bold 9pt 'Verdana';"));
    auto* v = new QLabel(this);
    v->setObjectName(nome);
    v->setGeometry(x, y + 20, largura, 22);
    return v;
}

bool JanelaNfce::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        fecha();
        return true;
    }
    if (e->key() == Qt::Key_F1) {
        f1();
        return true;
    }
    // Keys other than Esc and F1 keep the base form's handling.
    return Form::teclaForm(e);
}

}  // namespace cavoro
