#pragma once
// The frame of the NFC-e windows: borderless, centred, a plain background, and the dark header
// bar `Image7` across the top with the heading `doc`, the hint "Esc - volta" (`Label1`) and a close
// mark; a click on the bar closes the window, as Esc does. F1 runs the window's main action.
#include "common/ui/forms.h"

#include <QLabel>
#include <QLineEdit>

namespace cavoro {

namespace nfce {

class BarraTitulo : public QPushButton {
    Q_OBJECT
public:
    // The bar across the top of `janela`; `titulo` is the label `doc`, "Esc - volta" is `Label1`.
    BarraTitulo(const QString& nome, const QString& titulo, QWidget* janela);
    QLabel* doc;
    QLabel* Label1;
};

}  // namespace nfce

class JanelaNfce : public Form {
    Q_OBJECT
public:
    // `cor` is the window's background.
    JanelaNfce(const QString& nome, const QString& titulo, int largura, int altura,
               const QString& cor = QStringLiteral("#FFFFFF"));
    // Esc closes (fecha), F1 runs f1.
    bool teclaForm(QKeyEvent* e) override;

protected:
    // The header bar; its heading is the window's title unless another is given. A click closes.
    nfce::BarraTitulo* barra(const QString& nome, const QString& titulo = {});
    // A labelled text box and a labelled value.
    QLineEdit* caixa(const QString& nome, const QString& rotulo, int x, int y, int largura);
    QLabel* valor(const QString& nome, const QString& rotulo, int x, int y, int largura);
    // F1's action.
    virtual void f1() {}
    // What Esc and the bar do: unload the window.
    virtual void fecha() { descarrega(); }
};

}  // namespace cavoro
