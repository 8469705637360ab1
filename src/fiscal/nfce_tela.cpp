#include "fiscal/nfce_tela.h"

#include <QKeyEvent>

namespace cavoro {

JanelaNfce::JanelaNfce(const QString& nome, const QString& titulo, int largura, int altura)
    : Form(nome), titulo_(titulo) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(largura, altura);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setWindowTitle(titulo);
}

Rotulo* JanelaNfce::barra(const QString& nome) {
    auto* b = new Rotulo(nome, QStringLiteral("  ") + titulo_, this);
    b->setGeometry(0, 0, width(), 48);
    b->setStyleSheet(QStringLiteral("background: #1f3b63; color: white; font: bold 14pt 'Verdana';"));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &Rotulo::clicado, this, [this] { descarrega(); });
    auto* x = new QLabel(QStringLiteral("x"), b);
    x->setGeometry(width() - 30, 6, 24, 24);
    x->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    x->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* esc = new QLabel(QStringLiteral("Esc - volta"), b);
    esc->setObjectName(QStringLiteral("Label1"));
    esc->setGeometry(width() - 140, 26, 110, 18);
    esc->setStyleSheet(QStringLiteral("color: white; font: 8pt 'Verdana';"));
    esc->setAttribute(Qt::WA_TransparentForMouseEvents);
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
        descarrega();
        return true;
    }
    if (e->key() == Qt::Key_F1) {
        f1();
        return true;
    }
    return Form::teclaForm(e);
}

}  // namespace cavoro
