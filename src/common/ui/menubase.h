#pragma once
// The frame the menus share: a borderless white window kept out of the taskbar, a top bar whose
// click closes the menu, the heading and the company name, a side column of picture buttons with
// their keys, and tiles carrying counters. Sizes follow the menus' design in twips (15 a pixel).
#include "common/avisos.h"
#include "common/figuras.h"
#include "common/ui/comandos.h"
#include "common/ui/forms.h"
#include "common/ui/releitura.h"

#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

namespace cavoro {


// A label that reports a press of any mouse button (tiles, counters, the top bar).
class Rotulo : public QLabel {
    Q_OBJECT
public:
    explicit Rotulo(const QString& nome, const QString& texto = {}, QWidget* parent = nullptr);

signals:
    void clicado();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Makes a counter's text fit its label: its font (of the label's style sheet, or its own font)
// gets smaller than the design's size as far as the text needs, so "5.333.320,00" never loses a
// digit. Call it after each change of the text.
void cabeNoRotulo(QLabel* rotulo);
// The same now and again whenever the label's width changes: a label whose width comes from a
// layout (the main window's tiles).
void cabeSempreNoRotulo(QLabel* rotulo);

// A tile of the row right of the side column (left to right in table order): its counter label and
// the command it runs, the command whose `contador` names that label.
struct Ladrilho {
    QString objeto;            // "Image6"
    QString legenda;           // "Clientes"
    QColor cor;
    QString contador;          // its counter label ("n1")
    QString sob = {};          // a small line under the counter ("todos")
    bool contadorRoda = true;  // a click on the counter label runs the command too
};

// A counter of a menu: its label, the data files it is computed from and how. The menu computes
// it when it loads, again whenever this copy of the program commits to one of the files while it
// is loaded, and when one of them changed by any copy (or was put in place) since it was computed:
// when the menu comes back and while it has the keyboard (common/ui/releitura.h). A counter over
// the whole history of its files names them in `historia`: it is kept while they stay the same
// and otherwise worked out off the screen's thread, the menu shown at once with "…" in its place
// until the figure is ready (common/figuras.h).
struct Contador {
    QString rotulo;
    std::vector<const FileLayout*> arquivos;
    std::function<QString()> calcula;
    std::vector<const FileLayout*> historia = {};
};

class MenuBase : public Form {
    Q_OBJECT
public:
    // `barra` is the top bar's name ("Image1"; the finance menu's is "Image11").
    MenuBase(const QString& nome, const QString& titulo, int larguraTwips, int alturaTwips,
             const QString& barra = QStringLiteral("Image1"));

    Rotulo* barra;      // top bar: a click anywhere on it closes the menu
    QLabel* Label17;    // heading
    QLabel* nome;       // company name
    QLabel* Image2;     // side panel
    QLabel* Label1;     // "Esc - volta"

    // Writes a label of the menu by its name (the counters other forms keep current).
    void escreve(const QString& rotulo, const QString& texto);
    QString texto(const QString& rotulo) const;

    // The menu's keys from its table, then Esc (the main window; the menu unloads instead when
    // escDescarrega). True when taken.
    bool teclaForm(QKeyEvent* e) override;
    // Computes one counter of the table again (a label it does not know: nothing).
    void recalcula(const QString& rotulo);
    void recalculaTodos();
    const Comandos& comandos() const { return comandos_; }

protected:
    // Builds the menu from its table: the pictures of the side column (the rows with a picture, top
    // to bottom in table order, with the "Esc - volta" hint under them; a menu that places its
    // pictures itself passes colunaLateral false and ties them with ligaFigura), the keys, the tiles.
    void montaComandos(Comandos comandos, const std::vector<Ladrilho>& ladrilhos = {}, bool colunaLateral = true);
    // Ties a picture the menu placed itself to its command (a menu without a side column).
    void ligaFigura(Figura* f, int indiceComando);
    // The counters: computed by recalculaTodos() (the load step calls it) and when their files change.
    void montaContadores(std::vector<Contador> contadores);
    // Runs a command of the table; a menu that unloads after opening a screen does so here.
    bool roda(int indiceComando);
    Figura* figuraDe(const QString& objeto) const { return findChild<Figura*>(objeto); }
    Rotulo* rotuloDe(const QString& objeto) const { return findChild<Rotulo*>(objeto); }

    bool descarregaAposAbrir = false;  // the menu unloads once a command showed a screen
    bool escDescarrega = false;        // Esc unloads the menu instead of showing the main window

    // A picture button of the side column, `linha` 0 from the top, caption and key drawn in it.
    Figura* botao(const QString& objeto, const QString& legenda, const QString& tecla, int linha);
    // A tile of the row right of the column, `coluna` 0 from the left, with its counter label.
    Rotulo* ladrilho(const QString& objeto, const QString& legenda, const QColor& cor, int coluna,
                     const QString& contador, Rotulo** rotulo, const QString& sob = {});
    // Puts the "Esc - volta" hint under `linhas` buttons.
    void dicaEsc(int linhas);
    // The support area's top bar: the company name on its light band (the support menu and the backup
    // screen; their side columns come from their tables).
    void montaSuporte();


    // Fills a counter from a computation; a file that cannot be read leaves it empty and says why.
    void preenche(QLabel* rotulo, const std::function<QString()>& calcula);
    void preenche(QLabel* rotulo, const Contador& c);
    // The company name from a computation, read failures reported as above.
    void preencheNome(const std::function<QString()>& le);

private:
    Comandos comandos_;
    std::vector<Contador> contadores_;
    std::unique_ptr<Observacao> observacao_;
};

// Shows a menu (loading it first when it is not loaded) and brings it to the front; a list it
// shows is read again when its file changed since (common/ui/releitura.h).
template <class F>
F& mostraMenu() {
    F& f = form<F>();
    poeNaFrente(&f);
    return f;
}

}  // namespace cavoro
