#pragma once
// The frame of the small NFC-e windows: borderless, white, the dark header bar with the heading,
// "Esc - volta" and the close mark (a click on it closes, as Esc does), labelled fields.
#include "common/forms.h"
#include "shell/menubase.h"

#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class JanelaNfce : public Form {
    Q_OBJECT
public:
    JanelaNfce(const QString& nome, const QString& titulo, int largura, int altura);
    bool teclaForm(QKeyEvent* e) override;

protected:
    Rotulo* barra(const QString& nome);
    QLineEdit* caixa(const QString& nome, const QString& rotulo, int x, int y, int largura);
    QLabel* valor(const QString& nome, const QString& rotulo, int x, int y, int largura);
    // F1's action.
    virtual void f1() {}

private:
    QString titulo_;
};

}  // namespace cavoro
