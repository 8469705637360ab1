#pragma once
// The calendar picker: a small month calendar that opens under a date box, moves through days,
// weeks and months by keyboard or mouse, and hands the chosen day back through GetDate.
#include "common/ui/forms.h"

#include <QDate>
#include <QLabel>
#include <QRect>

namespace cavoro {

// --- the month arithmetic, without a window
struct MesCalendario {
    QDate primeiro;        // day 1 of the month
    int dias = 0;          // 28 to 31
    int deslocamento = 0;  // weekday of day 1, Sunday 0 to Saturday 6
};
MesCalendario mesDe(const QDate& d);
// Cell of a day in the 7 × 6 grid (0 to 41): column = cell % 7 (0 Sunday), row = cell / 7.
int celulaDoDia(const MesCalendario& m, int dia);
// Day number under a cell of the grid; outside 1..dias on the empty cells.
int diaDaCelula(const MesCalendario& m, int coluna, int linha);
// "março 2026": the month's name in Portuguese and the four-digit year.
QString tituloMes(const QDate& d);
// Today's day number is bold only in today's month and year.
bool diaEmNegrito(const QDate& mostrado, int dia, const QDate& hoje);
// Where the calendar opens: its right edge on the box's right edge, right under the box, kept
// inside the screen's work area (above the box when there is no room below). All in screen pixels.
QPoint posicaoCalendario(const QRect& caixaNaTela, const QSize& calendario, const QRect& areaDaTela);

// The small button beside a date box that opens the calendar: a calendar drawn as its picture
// (no font is needed for it), taking no focus.
QPushButton* botaoCalendario(const QString& nome, QWidget* pai);

class GradeDias;

class Cale : public Form {
    Q_OBJECT
public:
    Cale();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Opens the calendar modally on `data` under `controle`. True when a day was chosen, which
    // is then in `data`; false when closed without choosing, `data` untouched. An invalid date
    // opens on today. The calendar unloads when it returns.
    bool GetDate(QDate& data, const QString& titulo = {}, QWidget* controle = nullptr);

    QLabel* lblPrev;
    QLabel* lblMonth;
    QLabel* lblNext;
    GradeDias* picMonth;

    QDate dataAtual() const { return atual_; }
    int larguraCelula() const { return largura_; }
    int alturaCelula() const { return altura_; }
    // Moves to a day: within the month shown only the frame moves; otherwise the month repaints.
    void moveDia(const QDate& d);
    void escolhe();  // confirms the framed day and closes
    void fecha();    // closes without choosing

private:
    friend class GradeDias;
    QDate atual_;
    bool escolhido_ = false;
    int largura_ = 0;
    int altura_ = 0;
};

// The day grid: paints the month and takes the mouse.
class GradeDias : public QWidget {
    Q_OBJECT
public:
    explicit GradeDias(Cale* cale);
    QRect retanguloCelula(int celula) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Cale* cale_;
};

}  // namespace cavoro
