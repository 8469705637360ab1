#include "common/clock.h"
#include "common/dates.h"
#include "shell/apoio.h"
#include "common/ui/cale.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

TEST(Cale, MonthArithmetic) {
    struct Caso {
        QDate dia;
        int dias;
        int deslocamento;
    };
    const Caso casos[] = {
        {QDate(2024, 2, 10), 29, 4},  // leap year, begins on a Thursday
        {QDate(2023, 2, 1), 28, 3},
        {QDate(2000, 2, 29), 29, 2},  // divisible by 400: leap
        {QDate(2100, 2, 1), 28, 1},   // divisible by 100 only: not leap
        {QDate(2026, 3, 15), 31, 0},  // begins on a Sunday
        {QDate(2026, 8, 31), 31, 6},  // begins on a Saturday: uses all six rows
        {QDate(2026, 4, 30), 30, 3},
        {QDate(2026, 12, 17), 31, 2},
    };
    for (const Caso& c : casos) {
        const MesCalendario m = mesDe(c.dia);
        EXPECT_EQ(m.dias, c.dias) << c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(m.deslocamento, c.deslocamento) << c.dia.toString(Qt::ISODate).toStdString();
    }
    // 15/03/2026, a Sunday, stands in the first column; so does the 1st.
    const MesCalendario marco = mesDe(QDate(2026, 3, 15));
    EXPECT_EQ(celulaDoDia(marco, 15) % 7, 0);
    EXPECT_EQ(celulaDoDia(marco, 1) % 7, 0);
    // August 2026: the 30th and 31st in the sixth row.
    const MesCalendario agosto = mesDe(QDate(2026, 8, 1));
    EXPECT_EQ(celulaDoDia(agosto, 30) / 7, 5);
    EXPECT_EQ(celulaDoDia(agosto, 31) / 7, 5);
    EXPECT_EQ(diaDaCelula(agosto, 6, 0), 1);
    EXPECT_EQ(diaDaCelula(agosto, 0, 0), -5);  // empty cell before the 1st
    // Month moves keep the day number, cut to the month's last day.
    EXPECT_EQ(somaMeses(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
    EXPECT_EQ(somaMeses(QDate(2024, 2, 29), -1), QDate(2024, 1, 29));
    EXPECT_EQ(somaMeses(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(somaMeses(QDate(2026, 12, 31), 1), QDate(2027, 1, 31));
    EXPECT_EQ(somaMeses(QDate(2026, 3, 31), -1), QDate(2026, 2, 28));
    EXPECT_EQ(tituloMes(QDate(2026, 3, 1)), "março 2026");
    EXPECT_EQ(tituloMes(QDate(2027, 1, 5)), "janeiro 2027");
    EXPECT_TRUE(diaEmNegrito(QDate(2026, 12, 1), 17, QDate(2026, 12, 17)));
    EXPECT_FALSE(diaEmNegrito(QDate(2025, 12, 1), 17, QDate(2026, 12, 17)));
    EXPECT_FALSE(diaEmNegrito(QDate(2026, 12, 1), 16, QDate(2026, 12, 17)));
}

TEST(Cale, OpensUnderTheBoxInsideTheScreen) {
    const QRect tela(0, 0, 1280, 800);
    const QSize cal(150, 150);
    // Right edge on the box's right edge, right under it.
    EXPECT_EQ(posicaoCalendario(QRect(400, 300, 100, 22), cal, tela), QPoint(350, 322));
    // No room below: above the box.
    EXPECT_EQ(posicaoCalendario(QRect(400, 700, 100, 22), cal, tela), QPoint(350, 550));
    // A box at the left edge: kept on the screen.
    EXPECT_EQ(posicaoCalendario(QRect(0, 100, 60, 22), cal, tela), QPoint(0, 122));
    // On a second screen to the right.
    EXPECT_EQ(posicaoCalendario(QRect(1500, 100, 100, 22), cal, QRect(1280, 0, 1920, 1080)), QPoint(1450, 122));
}

namespace {
void tecla(Cale& c, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    c.teclaForm(&e);
}
void clicaDia(Cale& c, int coluna, int linha, bool duplo = false) {
    const QPointF p(coluna * c.larguraCelula() + 2, linha * c.alturaCelula() + 2);
    QMouseEvent press(QEvent::MouseButtonPress, p, c.picMonth->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(c.picMonth, &press);
    if (duplo) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, p, c.picMonth->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(c.picMonth, &dbl);
    }
}
}  // namespace

TEST(Cale, KeysMouseAndResult) {
    Ambiente amb;
    // The date box sits inside a frame inside the form, as on tabbed editors.
    QWidget chamador;
    chamador.setGeometry(100, 80, 600, 400);
    auto* moldura = new QWidget(&chamador);
    moldura->setGeometry(40, 60, 400, 300);
    auto* caixa = new QLineEdit(moldura);
    caixa->setGeometry(200, 100, 100, 22);
    chamador.show();

    // Page Down from 31/01/2024 frames 29/02; Page Up from there 29/01; Enter returns it.
    QDate d(2024, 1, 31);
    amb.dialogos().aoModal = [](QWidget* w) {
        auto& c = *static_cast<Cale*>(w);
        EXPECT_EQ(c.windowTitle(), "Data");
        // Right under the box, right edges together, in screen coordinates.
        EXPECT_EQ(c.frameGeometry().top(), 80 + 60 + 100 + 22);
        EXPECT_EQ(c.frameGeometry().right(), 100 + 40 + 200 + 100 - 1);
        EXPECT_EQ(c.larguraCelula(), 18);
        EXPECT_EQ(c.alturaCelula(), 13);
        tecla(c, Qt::Key_PageDown);
        EXPECT_EQ(c.dataAtual(), QDate(2024, 2, 29));
        EXPECT_EQ(c.lblMonth->text(), "fevereiro 2024");
        tecla(c, Qt::Key_PageUp);
        EXPECT_EQ(c.dataAtual(), QDate(2024, 1, 29));
        tecla(c, Qt::Key_Return);
    };
    EXPECT_TRUE(form<Cale>().GetDate(d, "Data", caixa));
    EXPECT_EQ(d, QDate(2024, 1, 29));
    EXPECT_FALSE(carregado<Cale>());

    // Arrows within the month move only the frame; crossing repaints the heading.
    d = QDate(2026, 3, 30);
    amb.dialogos().aoModal = [](QWidget* w) {
        auto& c = *static_cast<Cale*>(w);
        EXPECT_EQ(c.lblMonth->text(), "março 2026");
        tecla(c, Qt::Key_Left);
        tecla(c, Qt::Key_Up);
        EXPECT_EQ(c.dataAtual(), QDate(2026, 3, 22));
        EXPECT_EQ(c.lblMonth->text(), "março 2026");
        tecla(c, Qt::Key_Down);
        tecla(c, Qt::Key_Down);
        EXPECT_EQ(c.dataAtual(), QDate(2026, 4, 5));
        EXPECT_EQ(c.lblMonth->text(), "abril 2026");
        tecla(c, Qt::Key_Right);
        tecla(c, Qt::Key_Escape);
    };
    EXPECT_FALSE(form<Cale>().GetDate(d, "Data", caixa));
    EXPECT_EQ(d, QDate(2026, 3, 30));  // Esc: the caller's date untouched

    // Mouse: a press on a day moves there; on an empty cell nothing; a double click on an empty
    // cell returns the day already framed. The arrows move a month.
    d = QDate(2026, 8, 10);
    amb.dialogos().aoModal = [](QWidget* w) {
        auto& c = *static_cast<Cale*>(w);
        clicaDia(c, 0, 5);  // 30/08
        EXPECT_EQ(c.dataAtual(), QDate(2026, 8, 30));
        clicaDia(c, 2, 0);  // empty cell before the 1st
        EXPECT_EQ(c.dataAtual(), QDate(2026, 8, 30));
        clica(c.lblNext);
        EXPECT_EQ(c.dataAtual(), QDate(2026, 9, 30));
        clica(c.lblPrev);
        clica(c.lblPrev);
        EXPECT_EQ(c.dataAtual(), QDate(2026, 7, 30));
        clica(c.lblNext);
        clicaDia(c, 3, 0, true);
    };
    EXPECT_TRUE(form<Cale>().GetDate(d, "Calendário", caixa));
    EXPECT_EQ(d, QDate(2026, 8, 30));

    // An invalid date opens on today; closing returns false.
    QDate vazia;
    amb.dialogos().aoModal = [](QWidget* w) {
        auto& c = *static_cast<Cale*>(w);
        EXPECT_EQ(c.dataAtual(), hoje());
        c.close();
    };
    EXPECT_FALSE(form<Cale>().GetDate(vazia));
    EXPECT_FALSE(vazia.isValid());
}
