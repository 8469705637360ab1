/*
 * Draws the shared window frame in two steps that depend on their order: preparaJanela fixes the
 * window's size, and BarraTitulo takes its widths from that size once, when it is built.
 */
#include "fiscal/nfce_moldura.h"

namespace cavoro::nfce {

BarraTitulo::BarraTitulo(const QString& nome, const QString& titulo, QWidget* janela) : QPushButton(janela) {
    setObjectName(nome);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { background: #202830; border: none; }"));
    setGeometry(0, 0, janela->width(), 36);
    doc = new QLabel(titulo, this);
    doc->setObjectName(QStringLiteral("doc"));
    doc->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    doc->setGeometry(12, 0, janela->width() / 2, 36);
    // Clicks on the label fall through to the button, so the whole bar answers as one.
    doc->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ends 40 pixels before the right edge, clear of the x, which starts 28 pixels before it.
    Label1->setGeometry(janela->width() / 2, 0, janela->width() / 2 - 40, 36);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* x = new QLabel(QStringLiteral("x"), this);
    x->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    x->setGeometry(janela->width() - 28, 0, 20, 36);
    x->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void preparaJanela(QWidget* janela, int largura, int altura, const QString& cor) {
    // Changing the flags hides a window already on screen, so call this before showing it.
    janela->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    janela->setFixedSize(largura, altura);
    janela->setAutoFillBackground(true);
    // The selector needs the window's object name, so set that name before this call.
    janela->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(janela->objectName(), cor));
    QPalette p = janela->palette();
    p.setColor(QPalette::Window, QColor(cor));
    janela->setPalette(p);
}

}  // namespace cavoro::nfce
