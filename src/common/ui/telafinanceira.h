#pragma once
// The frame the finance screens share: the header band `Image1` (dark blue above the side panel
// with the close mark, light grey beyond; title and company name `nome` over it; a click closes
// the form), the grey side panel `Image2` with the finance side menu and "Esc - volta", and the
// keys F1 to F7 and Esc acting wherever the focus is. The side menu is one table of seven
// targets (key, caption, screen, rights area, hourglass); each form says only which pictures it
// shows under which names and what its own target does. Also the finance forms' date box.
#include "common/ui/forms.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <array>

class QHBoxLayout;
class QVBoxLayout;

namespace cavoro {

// The seven targets, in key order (F1 ... F7).
struct DestinoFinanceiro {
    const char* tecla;    // "F1"
    const char* legenda;  // caption drawn in the picture
    const char* tela;     // the screen's name, "caixa_inicial"
    const char* area;     // rights area checked with "ACESSO"
    bool ampulheta;       // hourglass before showing
};
const std::array<DestinoFinanceiro, 7>& destinosFinanceiros();

// The opener of one target: the rights check on (area, "ACESSO"), the hourglass where the table
// says so, then the screen by its name (common/ui/telas.h). True when a screen was shown.
bool abreDestinoFinanceiro(int indice);

// What a picture or a key of the side menu does on one form.
enum class AcaoFinanceira { Abre, Fecha, Nada };

// One form's side menu: the object name of each picture (empty: the form has no picture for it)
// and what each picture and each key does.
struct VarianteFinanceira {
    std::array<const char*, 7> figuras{};
    std::array<AcaoFinanceira, 7> figura{};
    std::array<AcaoFinanceira, 7> tecla{};

    // Every target opens by picture and key but the form's own `propria` (0 to 6), whose picture
    // does `fig` and key does `tec`.
    static VarianteFinanceira padrao(std::array<const char*, 7> nomes, int propria, AcaoFinanceira fig,
                                     AcaoFinanceira tec);
    // The variants of the finance forms.
    static VarianteFinanceira caixaInicial();
    static VarianteFinanceira caixaGrava();
    static VarianteFinanceira reciboInicial();
    static VarianteFinanceira reciboGrava();
    static VarianteFinanceira receberInicial();
    static VarianteFinanceira receberGrava();
    static VarianteFinanceira boleto();
    static VarianteFinanceira pagarInicial();
    static VarianteFinanceira pagarGrava();
    static VarianteFinanceira fluxo();
};

// The finance date box: mask "##/##/####" with a blank prompt, light orange background, its text
// selected on focus; left without a valid date it takes today's date.
class CaixaData : public QLineEdit {
    Q_OBJECT
public:
    CaixaData(const QString& nome, QWidget* parent = nullptr);
    QDate data() const;
    void defineData(const QDate& d);
    // The leaving rule, run by a search or a save clicked while the box still holds a half-typed
    // date (a picture takes no focus). Returns the date.
    QDate aplicaRegra();

signals:
    void recebeuFoco();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TelaFinanceira : public Form {
    Q_OBJECT
public:
    // `comMenu`: the side panel with its pictures (the receivables forms have the keys only).
    TelaFinanceira(const QString& nomeForm, const QString& titulo, const VarianteFinanceira& v, bool comMenu = true,
                   int larguraTwips = 16590, int alturaTwips = 10755);
    bool teclaForm(QKeyEvent* e) override;
    void carrega() override;

    QLabel* Image1 = nullptr;  // header band: a click closes the form
    QLabel* titulo = nullptr;
    QLabel* nome = nullptr;    // company name
    QWidget* Image2 = nullptr; // side panel (null without the menu)
    QLabel* dica = nullptr;    // "Esc - volta"
    // The side-menu picture of target `indice` (null where the form has none).
    Figura* figura(int indice) const { return figuras_[size_t(indice)]; }
    // Runs the picture or the key of target `indice` as the form's variant says.
    void cliqueMenu(int indice);
    void teclaMenu(int indice);

    // Shows the form, not modally, in front.
    void mostra();

protected:
    QVBoxLayout* corpo = nullptr;  // the area right of the side panel

private:
    void age(int indice, AcaoFinanceira a);
    VarianteFinanceira v_;
    std::array<Figura*, 7> figuras_{};
};

}  // namespace cavoro
