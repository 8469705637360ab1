#pragma once
// The greeting pop-up: slides up at the bottom right of the work area, waits four seconds, slides
// away and closes itself. A click on its header band closes it at once. It belongs to the main
// window: it never stays on top of the other windows, and once the user works in another window
// (or the main window gives way to a menu) it closes, so it never covers the window in front.
#include "common/ui/forms.h"

#include <QPointer>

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
    // Closes the pop-up (slide-out end) and, when no window of the program has the keyboard while
    // the program is the active application, gives it to the main window (never taking it from
    // another program). `devolveTeclado` false: the user went on to another window, which keeps
    // it. A click on the band closes it when the button is let go (nothing of the click reaches
    // the window beneath) and gives the keyboard to the window the user was working in: the
    // click was the user acting in this program.
    void fecha(bool devolveTeclado = true);
    // Makes the pop-up a window of `janela` (the main window): kept over it, closed when another
    // window of the program becomes active or when `janela` is hidden.
    void acompanha(QWidget* janela);
    QWidget* dono() const { return dono_; }

    int passo() const { return passo_; }
    // The slide-out counter's next value: (counter - 1.5) rounded half to even.
    static int proximoPasso(int passo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int passo_ = 100;
    int faixa_ = 0;  // height of the strip below the work area (the taskbar at the bottom)
    bool chegou_ = false;  // slid all the way in: the wait has started
    QPointer<QWidget> dono_;
    // The click on the band: the window of the program the user was working in when pressing.
    bool clicado_ = false;
    QPointer<QWidget> veioDe_;
};

}  // namespace cavoro
