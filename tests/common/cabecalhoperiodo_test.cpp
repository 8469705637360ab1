// The period block of the list screens in both looks: the leaving rule of a half-typed date
// (on leaving the box, and before a search) and the calendar buttons (the day the calendar opens
// on, a cancel, a day chosen).
#include "common/ui/cabecalhoperiodo.h"

#include "common/ui/cale.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void foco(QWidget* w, QEvent::Type t, Qt::FocusReason r) {
    QFocusEvent e(t, r);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST(CabecalhoPeriodo, MeiaDataViraHojeECalendarioDeCadaEstilo) {
    struct Caso {
        const char* nome;
        CabecalhoPeriodo::Estilo estilo;
        // What a cancelled calendar leaves in a half-typed box: the finance box meets its leaving
        // rule first; the register box keeps what was typed.
        bool hojeAntesDoCalendario;
    };
    const Caso casos[] = {
        {"cadastro", CabecalhoPeriodo::Estilo::Cadastro, false},
        {"financeiro", CabecalhoPeriodo::Estilo::Financeiro, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb;
        QWidget tela;
        auto* g = new QGridLayout(&tela);
        CabecalhoPeriodo cab(&tela, g, c.estilo);
        EXPECT_EQ(cab.pesquisa->objectName(), "Image10");
        EXPECT_EQ(cab.Command25->focusPolicy(), Qt::NoFocus);

        // Leaving a half-typed box: today, but not when only the window lost the focus.
        cab.definePeriodo(QDate(2026, 12, 1), QDate(2026, 12, 5));
        cab.D1->setText("3");
        foco(cab.D1, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        EXPECT_EQ(cab.D1->text().left(1), "3");
        foco(cab.D1, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(cab.D1->text(), "17/12/2026");
        // A search clicked while a date is half typed (a picture takes no focus).
        cab.D2->setText("0");
        EXPECT_EQ(cab.ate(), QDate(2026, 12, 17));
        EXPECT_EQ(cab.de(), QDate(2026, 12, 17));

        // The calendar opens under its box on the box's date, today for a half-typed one.
        QDate aberta;
        bool escolhe = false;
        amb.dialogos().aoModal = [&](QWidget* w) {
            auto* cale = qobject_cast<Cale*>(w);
            ASSERT_NE(cale, nullptr);
            aberta = cale->dataAtual();
            if (escolhe) {
                cale->moveDia(QDate(2026, 11, 9));
                cale->escolhe();
            } else {
                cale->fecha();
            }
        };
        cab.D1->setText("2");
        cab.Command25->click();
        EXPECT_EQ(aberta, QDate(2026, 12, 17));
        EXPECT_EQ(cab.D1->text() == "17/12/2026", c.hojeAntesDoCalendario) << cab.D1->text().toStdString();
        cab.D2->setText("05/11/2026");
        escolhe = true;
        cab.Command1->click();
        EXPECT_EQ(aberta, QDate(2026, 11, 5));
        EXPECT_EQ(cab.D2->text(), "09/11/2026");
        amb.dialogos().aoModal = nullptr;
    }
}
