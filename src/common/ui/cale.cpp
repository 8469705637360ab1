/*
 * Shows a month as a 7 × 6 grid of days and lets the user pick one modally. GetDate sets the
 * current day, places the window and blocks in the modal call; meanwhile keys, arrows and grid
 * presses all go through moveDia, which changes atual_ and repaints what it must. The grid keeps
 * no date of its own: it reads atual_ and the cell sizes from its Cale, so carrega must have set
 * those sizes before a press is handled. The free functions do the month and placement arithmetic
 * without touching a window.
 */
#include "common/ui/cale.h"
#include "common/ui/icones.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace cavoro {

QPushButton* botaoCalendario(const QString& nome, QWidget* pai) {
    auto* b = new QPushButton(pai);
    b->setObjectName(nome);
    poeIcone(b, iconeCalendario(), QStringLiteral("Calendário"));
    // Taking no focus leaves the keyboard in the date box when the button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Counts the days up to the first of the next month, so leap years need no case of their own.
// August 2026 starts on a Saturday: deslocamento is 6 and dias 31, so day 31 falls in cell 36, on
// the sixth row.
MesCalendario mesDe(const QDate& d) {
    MesCalendario m;
    m.primeiro = QDate(d.year(), d.month(), 1);
    m.dias = m.primeiro.daysTo(m.primeiro.addMonths(1));
    m.deslocamento = m.primeiro.dayOfWeek() % 7;  // Qt: Monday 1 .. Sunday 7
    return m;
}

int celulaDoDia(const MesCalendario& m, int dia) { return m.deslocamento + dia - 1; }

// The inverse of celulaDoDia, with no range check: with deslocamento 6, column 6 of row 0 gives
// day 1 and column 0 gives -5. Callers must compare the result with 1 and dias.
int diaDaCelula(const MesCalendario& m, int coluna, int linha) { return coluna + linha * 7 - m.deslocamento + 1; }

QString tituloMes(const QDate& d) {
    static const char* const nomes[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // An invalid date has month 0, which would index before the start of the table.
    if (!d.isValid()) return {};
    return QString::fromUtf8(nomes[d.month() - 1]) + u' ' + QString::number(d.year());
}

bool diaEmNegrito(const QDate& mostrado, int dia, const QDate& hoje) {
    return mostrado.year() == hoje.year() && mostrado.month() == hoje.month() && dia == hoje.day();
}

// QRect::right() and bottom() are the last pixel inside, hence each + 1. A box at x 100, 80 wide,
// ends at 180, so a calendar 150 wide starts at 30.
QPoint posicaoCalendario(const QRect& caixa, const QSize& cal, const QRect& area) {
    int x = caixa.right() + 1 - cal.width();
    int y = caixa.bottom() + 1;
    // Goes above only if it fits there whole; otherwise the clamp below pushes it up from the
    // bottom edge, even over the box.
    if (y + cal.height() > area.bottom() + 1 && caixa.top() - cal.height() >= area.top()) y = caixa.top() - cal.height();
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow; a calendar larger than the area then sits at its left or top edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - cal.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - cal.height()));
    return {x, y};
}

namespace {

// "<<" and ">>": every press of the left button moves, the presses of a double click included.
class Seta : public QLabel {
public:
    Seta(const QString& nome, const QString& texto, QWidget* pai, std::function<void()> acao)
        : QLabel(texto, pai), acao_(std::move(acao)) {
        setObjectName(nome);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) acao_();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) acao_();
    }

private:
    std::function<void()> acao_;
};

QFont fonteRotulo() {
    QFont f = msSansSerif(8.25, true);
    return f;
}

}  // namespace

Cale::Cale() : Form(QStringLiteral("Cale")) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Calendário"));
    setFixedSize(150, 132);  // 2250 × 1980 twips

    auto rotulo = [this](QLabel* l, int x, int y, int w, int h) {
        l->setGeometry(x, y, w, h);
        l->setFont(fonteRotulo());
        l->setAlignment(Qt::AlignCenter);
    };
    // The lambda reads atual_ at each press, so repeated presses keep counting from the day last
    // reached.
    lblPrev = new Seta(QStringLiteral("lblPrev"), QStringLiteral("<<"), this, [this] { moveDia(somaMeses(atual_, -1)); });
    rotulo(lblPrev, 0, 8, 25, 17);
    lblMonth = new QLabel(this);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    rotulo(lblMonth, 24, 8, 105, 17);
    lblNext = new Seta(QStringLiteral("lblNext"), QStringLiteral(">>"), this, [this] { moveDia(somaMeses(atual_, 1)); });
    rotulo(lblNext, 128, 8, 25, 17);

    struct Cab {
        const char* nome;
        const char* letra;
        int x;
    };
    // The x values are twips, 15 to a pixel: 180 becomes 12 and 450 becomes 30. The 180 also marks
    // the Sunday column, the one painted red.
    const Cab cabs[] = {{"Label1", "D", 180},    {"Label2(0)", "S", 450},  {"Label3", "T", 730},   {"Label2(1)", "Q", 1010},
                        {"Label2(2)", "Q", 1290}, {"Label2(3)", "S", 1560}, {"Label2(4)", "S", 1840}};
    for (const Cab& c : cabs) {
        auto* l = new QLabel(QString::fromLatin1(c.letra), this);
        l->setObjectName(QString::fromLatin1(c.nome));
        l->setFont(fonteRotulo());
        l->setGeometry(c.x / 15, 24, 12, 15);
        if (c.x == 180) l->setStyleSheet(QStringLiteral("color: #ff0000;"));
    }

    picMonth = new GradeDias(this);
    picMonth->setGeometry(8, 40, 129, 81);  // 1935 × 1215 twips
}

// With the grid at 129 × 81 the cells come out as 128 / 7 = 18 wide and 80 / 6 = 13 high. The
// choice flag is cleared here and not in GetDate.
void Cale::carrega() {
    // Cells from the inner size less one pixel, so the frame of the last column and row shows.
    largura_ = (picMonth->width() - 1) / 7;
    altura_ = (picMonth->height() - 1) / 6;
    escolhido_ = false;
}

bool Cale::GetDate(QDate& data, const QString& titulo, QWidget* controle) {
    atual_ = data.isValid() ? data : hoje();
    lblMonth->setText(tituloMes(atual_));
    if (!titulo.isEmpty()) setWindowTitle(titulo);
    QScreen* tela = controle && controle->screen() ? controle->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    if (controle) {
        const QRect caixa(controle->mapToGlobal(QPoint(0, 0)), controle->size());
        move(posicaoCalendario(caixa, frameGeometry().size(), area));
    } else {
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    picMonth->setFocus();
    dialogs().modal(this);
    // The flag and the date are taken before descarrega, so nothing of the form is read after it
    // unloads.
    const bool escolhido = escolhido_;
    if (escolhido) data = atual_;
    descarrega();
    return escolhido;
}

void Cale::moveDia(const QDate& d) {
    if (!d.isValid()) return;
    if (d.year() == atual_.year() && d.month() == atual_.month()) {
        const MesCalendario m = mesDe(atual_);
        // The old frame must be located before atual_ changes, or its cell would be lost and the
        // frame would stay on screen. Both days share the month, so one m serves for both.
        const QRect antes = picMonth->retanguloCelula(celulaDoDia(m, atual_.day()));
        atual_ = d;
        // paintEvent draws the right and bottom lines at x + width and y + height, one pixel
        // outside the cell, so the area to repaint has to be larger than the cell.
        picMonth->update(antes.adjusted(-1, -1, 2, 2));
        picMonth->update(picMonth->retanguloCelula(celulaDoDia(m, d.day())).adjusted(-1, -1, 2, 2));
        return;
    }
    atual_ = d;
    lblMonth->setText(tituloMes(atual_));
    picMonth->update();
}

void Cale::escolhe() {
    // Set before hiding, so that GetDate finds it when the modal call returns.
    escolhido_ = true;
    hide();
}

void Cale::fecha() { hide(); }

// Steps that leave the month need no care here: Right on 31 January gives 1 February and moveDia
// repaints the whole grid. The result is true for every key, those without an action included.
bool Cale::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Right: moveDia(atual_.addDays(1)); break;
    case Qt::Key_Left: moveDia(atual_.addDays(-1)); break;
    case Qt::Key_Down: moveDia(atual_.addDays(7)); break;
    case Qt::Key_Up: moveDia(atual_.addDays(-7)); break;
    case Qt::Key_PageDown: moveDia(somaMeses(atual_, 1)); break;
    case Qt::Key_PageUp: moveDia(somaMeses(atual_, -1)); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: escolhe(); break;
    case Qt::Key_Escape: fecha(); break;
    default: break;
    }
    return true;
}

GradeDias::GradeDias(Cale* cale) : QWidget(cale), cale_(cale) {
    setObjectName(QStringLiteral("picMonth"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The automatic fill paints with the Window role, so that role is given the button colour.
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
}

QRect GradeDias::retanguloCelula(int celula) const {
    return QRect((celula % 7) * cale_->largura_, (celula / 7) * cale_->altura_, cale_->largura_, cale_->altura_);
}

void GradeDias::paintEvent(QPaintEvent*) {
    const QDate atual = cale_->atual_;
    // The width is zero until carrega has run; there is no grid to draw before that.
    if (!atual.isValid() || cale_->largura_ <= 0) return;
    QPainter p(this);
    const MesCalendario m = mesDe(atual);
    const QDate hj = hoje();
    QFont normal = msSansSerif(8.25);
    QFont negrito = normal;
    negrito.setBold(true);
    for (int dia = 1; dia <= m.dias; ++dia) {
        const int c = celulaDoDia(m, dia);
        p.setFont(diaEmNegrito(atual, dia, hj) ? negrito : normal);
        p.setPen(c % 7 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        p.drawText(retanguloCelula(c), Qt::AlignCenter, QString::number(dia));
    }
    // The frame of the current day, shadow on the left and top, highlight on the right and
    // bottom, so the day looks pressed in.
    const QRect r = retanguloCelula(celulaDoDia(m, atual.day()));
    const int x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(x0, y1, x0, y0);
    p.drawLine(x0, y0, x1, y0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x1, y0, x1, y1);
    p.drawLine(x1, y1, x0, y1);
}

void GradeDias::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // Seven columns of 18 cover 126 of the 129 pixels, so a press at x 127 would give column 7;
    // the clamp puts it in column 6. The rows leave a similar strip at the bottom.
    const int coluna = std::clamp(pt.x() / cale_->largura_, 0, 6);
    const int linha = std::clamp(pt.y() / cale_->altura_, 0, 5);
    const MesCalendario m = mesDe(cale_->atual_);
    const int dia = diaDaCelula(m, coluna, linha);
    // Cells before day 1 or after the last day do nothing.
    if (dia >= 1 && dia <= m.dias) cale_->moveDia(QDate(m.primeiro.year(), m.primeiro.month(), dia));
}

// The first press of the double click has already gone through mousePressEvent and moved the
// frame, so only the confirmation is left.
void GradeDias::mouseDoubleClickEvent(QMouseEvent*) { cale_->escolhe(); }

}  // namespace cavoro
