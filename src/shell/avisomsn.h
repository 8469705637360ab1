#pragma once
// The greeting pop-up: slides up at the bottom right of the work area, waits four seconds, slides
// away and closes itself. A click on its header band closes it at once.
#include "common/ui/forms.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace cavoro {

class avisomsn : public Form {
    Q_OBJECT
public:
    avisomsn();
    void carrega() override;

    QLabel* Image24;             // header band
    QLabel* nome;                // "Avisos"
    QPlainTextEdit* TxtMensagem; // the greeting (disabled: neither changed nor selected)
    QTimer* Timer1;              // slide-in, every 15 ms
    QTimer* Timer2;              // wait, 4000 ms
    QTimer* Timer3;              // slide-out, every 35 ms

    // The steps of the three timers (the timers call them; tests call them too).
    void sobe();
    void espera();
    void desce();
    // Closes the pop-up (slide-out end or a click on the band).
    void fecha();

    int passo() const { return passo_; }
    // The slide-out counter's next value: (counter - 1.5) rounded half to even.
    static int proximoPasso(int passo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int passo_ = 100;
    int faixa_ = 0;  // height of the strip below the work area (the taskbar at the bottom)
    bool noTopo_ = false;
};

}  // namespace cavoro
