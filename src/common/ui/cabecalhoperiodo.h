#pragma once
// The period block the list screens open with: the caption of the two dates, the date boxes `D1`
// and `D2` each followed by its calendar button (`Command25`, `Command1`), and the period's search
// picture, on the first two rows of the screen's grid (columns 0 to 4; column 5 stretches). A date
// box selects its text when the user enters it and follows the date rule (regradata.h: empty,
// today; not a calendar date, refused); its calendar button opens the calendar under it and
// writes the day chosen. The screen keeps the
// controls in its own members, ties the search picture to its search and adds its other boxes to
// the same grid; the count line and the search boxes come from here too, in the block's look.
#include "common/ui/forms.h"
#include "common/ui/regradata.h"

#include <QDate>
#include <QLineEdit>
#include <QObject>
#include <tuple>

class QGridLayout;
class QLabel;

namespace cavoro {

class CabecalhoPeriodo : public QObject {
    Q_OBJECT
public:
    enum class Estilo {
        Cadastro,    // register lists: plain masked boxes in the register font
        Financeiro,  // finance lists: the finance date box CaixaData; D1's focus puts the pointer back
    };
    enum class Legendas {
        Juntas,     // one caption, "Data inical", 37 blanks, "Data final"
        Separadas,  // "Data inical" over D1, "Data final" over D2
    };
    // `nomePesquisa`, `legendaPesquisa`: the search picture. `textoCalendario` not empty: the
    // calendar buttons show this text and take the focus when clicked, so the box being edited
    // has met its leaving rule before the calendar opens.
    CabecalhoPeriodo(QWidget* form, QGridLayout* grade, Estilo estilo, Legendas legendas = Legendas::Juntas,
                     const QString& nomePesquisa = QStringLiteral("Image10"),
                     const QString& legendaPesquisa = QStringLiteral("Pesquisa"), const QString& textoCalendario = {});

    QLineEdit* D1;
    QPushButton* Command25;
    QLineEdit* D2;
    QPushButton* Command1;
    Figura* pesquisa;
    // For the screen's members: std::tie(D1, Command25, D2, Command1, Image10) = cabecalho->controles();
    std::tuple<QLineEdit*, QPushButton*, QLineEdit*, QPushButton*, Figura*> controles() const {
        return {D1, Command25, D2, Command1, pesquisa};
    }

    // The date rule on both boxes before a search or print reads them (a picture takes no focus,
    // so a box may still hold what is being typed): false after a refusal.
    bool confere() { return confereDatas({D1, D2}); }
    // The period's dates, read after confere().
    QDate de() const;
    QDate ate() const;
    void definePeriodo(const QDate& de, const QDate& ate);

    // A search box in the register font.
    QLineEdit* caixaBusca(const QString& nome) const;
    // A box of the screen whose text is selected when the user enters it, as the date boxes'.
    void selecionaAoEntrar(QLineEdit* caixa) { caixa->installEventFilter(this); }
    // The count or total line under the grid: the register font, or a caption on finance lists.
    QLabel* rotuloTotal(const QString& nome, const QString& texto = {}) const;

    // The search by a part of the name on the two rows under the period (finance lists): the
    // caption, the box `A1` with its picture "Pesquisa" `Image13`, and "Ver todos" `Image12` at
    // the right end (column 6): std::tie(A1, Image13, Image12) = cabecalho->buscaNome();
    std::tuple<QLineEdit*, Figura*, Figura*> buscaNome();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* caixaData(const QString& nome);
    QPushButton* botao(const QString& nome, QLineEdit* caixa, const QString& texto);
    void calendario(QLineEdit* caixa);

    QWidget* form_;
    QGridLayout* grade_;
    Estilo estilo_;
};

}  // namespace cavoro
