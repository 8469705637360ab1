#pragma once
// The frame the menus share: a borderless white window kept out of the taskbar, a top bar whose
// click closes the menu, the heading and the company name, a side column of picture buttons with
// their keys, and tiles carrying counters. Sizes follow the menus' design in twips (15 a pixel).
#include "common/ui/forms.h"

#include <QLabel>
#include <functional>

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

protected:
    // A picture button of the side column, `linha` 0 from the top, caption and key drawn in it.
    Figura* botao(const QString& objeto, const QString& legenda, const QString& tecla, int linha);
    // A tile of the row right of the column, `coluna` 0 from the left, with its counter label.
    Rotulo* ladrilho(const QString& objeto, const QString& legenda, const QColor& cor, int coluna,
                     const QString& contador, Rotulo** rotulo, const QString& sob = {});
    // Puts the "Esc - volta" hint under `linhas` buttons.
    void dicaEsc(int linhas);
    // The support area's top bar (the company name on its light band) and side column (Vídeo Aulas
    // F1, Chamado Técnico F2, Chat F3, Dúvidas Frequentes F4, Backup F6, "Esc - volta"), shared by
    // the support menu and the backup screen.
    void montaSuporte(Figura*& Image4, Figura*& Image3, Figura*& Image5, Figura*& Image7, Figura*& Image11);

    // The command of a menu entry: the rights check of `area` ("ACESSO"; none when empty), the
    // hourglass when asked, then the opener. When the opener showed nothing the pointer comes
    // back. True when a screen was shown.
    static bool comando(const QString& area, bool comAmpulheta, const std::function<bool()>& abre);
    // The same for a screen opened by name (common/ui/telas.h).
    static bool comando(const QString& area, bool comAmpulheta, const QString& tela);

    // Fills a counter from a computation; a file that cannot be read leaves it empty and says why.
    void preenche(QLabel* rotulo, const std::function<QString()>& calcula);
    // The company name from a computation, read failures reported as above.
    void preencheNome(const std::function<QString()>& le);
};

// Shows a menu (loading it first when it is not loaded) and brings it to the front.
template <class F>
F& mostraMenu() {
    F& f = form<F>();
    f.show();
    f.raise();
    f.activateWindow();
    return f;
}

// Writes a counter of menu F, loading the menu hidden first when it is not loaded: its load step
// runs, then the written value lands.
template <class F>
void escreveRotulo(const QString& rotulo, const QString& texto) {
    form<F>().escreve(rotulo, texto);
}

// Recomputes a counter of menu F from the data files, loading the menu hidden first when needed.
template <class F>
void recalculaRotulo(const QString& rotulo) {
    form<F>().recalcula(rotulo);
}

}  // namespace cavoro
