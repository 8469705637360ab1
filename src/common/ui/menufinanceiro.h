#pragma once
// The finance side menu: the seven finance screens behind F1 to F7 (cash book, cash flow,
// payables, receivables, receipts, results, bank slip) that the finance forms share. Five forms
// show them as a column of purple pictures on a grey side panel; the receivables forms have the
// keys alone. A form builds one with its variant (its pictures' names and what its own picture and
// key do), passes its keys to tecla() from its teclaForm, and the menu opens the targets by name
// through the screen registry (a target whose area is not built opens nothing).
#include "common/ui/comandos.h"

#include <QLabel>
#include <array>

namespace cavoro {

class MenuFinanceiro : public QWidget {
    Q_OBJECT
public:
    enum Destino { Caixa, Fluxo, Pagar, Receber, Recibo, Resultados, Boleto };
    // What a picture or a key does: open the target (rights check, hourglass, then the form that
    // handled it unloads), open it with the form staying loaded behind it, close the form (an
    // editor on its own list's target: the list comes back in front, read again when its file
    // changed), or nothing.
    enum class Acao { Abre, AbreEFica, Fecha, Nada };
    struct Item {
        QString figura;            // its picture's name on this form; empty: no picture
        Acao clique = Acao::Abre;  // what the picture does
        Acao tecla = Acao::Abre;   // what the key does
    };
    using Variante = std::array<Item, 7>;  // in key order, F1 first

    // The seven targets (picture name empty: each form names its own).
    static const Comandos& destinos();

    // The forms' variants.
    static Variante caixaInicial();
    static Variante caixaGrava();
    static Variante reciboInicial();
    static Variante reciboGrava();
    static Variante receberInicial();  // keys only
    static Variante receberGrava();    // keys only
    static Variante boleto();
    static Variante pagarInicial();    // keys only
    static Variante pagarGrava();      // keys only
    static Variante fluxo();
    static Variante resultados();  // F7: the bank slip in front, the results screen behind it

    // Built on `dono` (the finance form) under its header band. A variant without pictures builds
    // nothing visible. `topoDica` places the "Esc - volta" hint (twips; the bank-slip form's
    // differs).
    MenuFinanceiro(Form* dono, const Variante& v, int esquerdaDicaTwips = 1440, int topoDicaTwips = 8280);

    QLabel* Image2 = nullptr;  // side panel
    QLabel* Label1 = nullptr;  // "Esc - volta"
    // The picture of target d (nullptr when the form has none).
    Figura* figura(Destino d) const { return figuras_[d]; }

    // F1 to F7 and Esc of the form; true when taken. Only the key code counts.
    bool tecla(QKeyEvent* e);
    // Runs target d as its picture (or its key) does.
    void executa(Destino d, bool pelaTecla);

private:
    Form* dono_;
    Variante v_;
    std::array<Figura*, 7> figuras_{};
};

}  // namespace cavoro
