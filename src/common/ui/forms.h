#pragma once
// The frame every screen stands on: one program-wide object per form, created (and its load step
// run) the first time anything touches it; keys reaching the form before its controls; the focus
// colour; Enter as Tab; picture buttons; the list grid (common/ui/grade.h).
#include "common/listafixa.h"
#include "common/ui/estilo.h"
#include "common/ui/grade.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

namespace cavoro {

// Screen sizes of the forms are given in twips, 15 to a pixel.
inline constexpr int px(int twips) { return twips / 15; }

// The program's borderless windows: no frame, the given background, a size in twips.
void janelaSemMoldura(QWidget* w, const QColor& fundo, int larguraTwips, int alturaTwips);

class Form : public QWidget {
    Q_OBJECT
public:
    // `nome` is the form's name (object name), e.g. "clientes_grava".
    explicit Form(const QString& nome, QWidget* parent = nullptr);

    // The load step; run once when the form is created by form<F>().
    virtual void carrega() {}
    // Closes and destroys the form; the next touch creates it again.
    void descarrega();
    bool descarregado() const { return descarregado_; }
    // Keys of the form, before its controls (Esc, F-keys). True when taken.
    virtual bool teclaForm(QKeyEvent* e);

protected:
    // Forms whose Enter must stay in the field (multi-line text) set this on that control.
    static void enterNormal(QWidget* w);

private:
    bool descarregado_ = false;
};

// The slot of form F's program-wide object.
template <class F>
QPointer<F>& instancia() {
    static QPointer<F> p;
    return p;
}

// The program-wide object of form F: created and loaded on first touch (again after an unload).
template <class F>
F& form() {
    QPointer<F>& p = instancia<F>();
    if (!p || p->descarregado()) {
        p = new F;
        p->carrega();
    }
    return *p;
}

// Whether form F exists now (without creating it).
template <class F>
bool carregado() {
    const QPointer<F>& p = instancia<F>();
    return p && !p->descarregado();
}

template <class F>
void descarrega() {
    if (carregado<F>()) instancia<F>()->descarrega();
}

// Shows a window (not modally) in front of the others, with the keyboard.
void poeNaFrente(QWidget* janela);
// The program-wide form F (loaded the first time) shown in front.
template <class F>
F& mostraNaFrente() {
    F& f = form<F>();
    poeNaFrente(&f);
    return f;
}

// Installs the program-wide key and focus handling (once, at start-up; tests call it too).
void instalaComportamentoDosForms();

// --- the shared field and grid procedures

// Enter moves to the next field: key 13 becomes 0 and the focus moves on as with Tab.
void entertab(QWidget* form, int& tecla);
// Completes a combo box's text from its list while typing (see the program's rules).
void autocompleta(QComboBox* combo, int& tecla);
// Every combo box of a form takes the keyboard the same way: typed keys complete its text from its
// list (autocompleta: case and accents ignored, "deb" shows "DÉBITO"), and leaving it with a text
// that names an option ("debito", "dinheiro") keeps that option as the list spells it, so Tab and
// Enter keep what was typed.
//
// A combo box whose text must be one of its options (an operation, a payment method): leaving it
// with a text that names none (opcaoDigitada of common/textfold.h: the option, or the first that
// begins with the text) is refused with `mensagem`, the focus kept in the box with its text
// selected; it is never taken as another option. An empty text passes when `vaziaPassa`, and so
// does a stored value the box still shows as its window loaded it (property kDataGuardada of
// common/ui/regradata.h, which the register frame sets on its tied boxes).
// The message names the list's options when it does not already (lists of up to twelve). The same
// check runs when a command starts while the box has the keyboard: F2 and the other function keys,
// Enter, a click on a picture (which takes no focus) are stopped by a text that names no option.
void escolhaDaLista(QComboBox* combo, const QString& mensagem, bool vaziaPassa);
// A list declared once for the box and the rule that stores it: the box gets its options (as
// addItems gives them) and refuses with the list's message.
void escolhaDaLista(QComboBox* combo, const ListaFixa& lista, bool vaziaPassa);
// Whether the box was declared a fixed list.
bool listaFechada(const QComboBox* combo);
// A fixed list's check at a save clicked while its box may still have the focus (a picture takes
// none): the text is made the option it names and true comes back, else the refusal and false.
bool confereEscolha(QComboBox* combo);
// Every fixed-list box of a window that is shown and enabled, through confereEscolha: false at
// the first refused (its message shown, the focus in it).
// A box `deixa` answers true for is left as it is (a stored value the user did not touch). A box on
// a tab not shown is checked as well, its tab brought forward for the refusal.
bool confereListas(QWidget* janela, const std::function<bool(const QComboBox*)>& deixa = {});
// An editable combo box (Verdana of `pontos`) that adds nothing typed to its list and completes
// only through autocompleta.
QComboBox* comboEditavel(const QString& nome, qreal pontos, QWidget* pai);
// For an event filter on combo box `c` or its line: a printable key typed there goes through
// autocompleta; true when the key was taken.
bool completaDigitado(QObject* o, QEvent* e, QComboBox* c);
// A focus change that the user made (Enter, Tab, a click, the program moving it), not the window
// losing or regaining activation around a message box.
bool focoDoUsuario(QEvent* e);
// Centres a window on the screen's free area (without a taskbar); a window bigger than that area
// never starts left of or above it.
void centraliza(QWidget* form);

// The file-open dialog of a photo ("Arquivos de fotos - JPG" *.jpg) opening in `pastaInicial` at
// `nomeInicial` (may be empty): the chosen path, or nullopt when the user cancelled. Tests replace it.
using EscolheArquivo = std::function<std::optional<QString>(const QString& pastaInicial, const QString& nomeInicial)>;
EscolheArquivo& escolheFoto();

// Hourglass pointer before a heavy form; the form shown puts the normal pointer back.
void ampulheta();
void cursorNormal();

// A picture button: a flat button with its caption drawn in it.
class Figura : public QPushButton {
    Q_OBJECT
public:
    Figura(const QString& nome, const QString& legenda, QWidget* parent = nullptr);
};


}  // namespace cavoro
