#pragma once
// The frame the NFC-e windows share: borderless, grey, centred, a dark header bar with the title
// and "Esc - volta" that closes the window when clicked.
#include "common/forms.h"

#include <QLabel>

namespace cavoro::nfce {

class BarraTitulo : public QPushButton {
    Q_OBJECT
public:
    // The bar across the top of `janela`; `titulo` is the label `doc`, "Esc - volta" is `Label1`.
    BarraTitulo(const QString& nome, const QString& titulo, QWidget* janela);
    QLabel* doc;
    QLabel* Label1;
};

// Borderless grey window of the given size in pixels.
void preparaJanela(QWidget* janela, int largura, int altura, const QString& cor = QStringLiteral("#C0C0C0"));

}  // namespace cavoro::nfce
