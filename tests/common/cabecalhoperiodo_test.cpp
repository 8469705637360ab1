// The date rule and the period block of the list screens in both looks: what a date box holds, the
// refusal of a date that is not a calendar date (on leaving the box, and before a search), today
// for an empty box, and the calendar buttons (the day the calendar opens on, a cancel, a day chosen).
#include "common/ui/cabecalhoperiodo.h"

#include "common/dates.h"
#include "common/ui/cale.h"
#include "common/ui/regradata.h"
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

TEST(RegraData, OQueUmaCaixaDeDataGuarda) {
    const std::pair<QString, DataDigitada> casos[] = {
        {"//", DataDigitada::Vazia},           {"  /  /    ", DataDigitada::Vazia},
        {"__/__/____", DataDigitada::Vazia},   {"17/12/2026", DataDigitada::Valida},
        {"17122026", DataDigitada::Valida},    {"29/02/2028", DataDigitada::Valida},
        {"29/02/2027", DataDigitada::Invalida}, {"31/02/2027", DataDigitada::Invalida},
        {"12/03/20", DataDigitada::Invalida},   {"1 /03/2026", DataDigitada::Invalida},
        {"3//", DataDigitada::Invalida},        {"00/00/0000", DataDigitada::Invalida},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(classificaData(texto), esperado) << texto.toStdString();
}

TEST(CabecalhoPeriodo, DataQueNaoExisteERecusadaVaziaEHojeECalendarioDeCadaEstilo) {
    struct Caso {
        const char* nome;
        CabecalhoPeriodo::Estilo estilo;
    };
    const Caso casos[] = {
        {"cadastro", CabecalhoPeriodo::Estilo::Cadastro},
        {"financeiro", CabecalhoPeriodo::Estilo::Financeiro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb;
        QWidget tela;
        auto* g = new QGridLayout(&tela);
        CabecalhoPeriodo cab(&tela, g, c.estilo);
        EXPECT_EQ(cab.pesquisa->objectName(), "Image10");
        EXPECT_EQ(cab.Command25->focusPolicy(), Qt::NoFocus);

        // Leaving a half-typed box: refused with the message once the focus has moved, the text
        // kept; nothing when only the window lost the focus. Leaving it empty: today.
        cab.definePeriodo(QDate(2026, 12, 1), QDate(2026, 12, 5));
        cab.D1->setText("3");
        foco(cab.D1, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(amb.dialogos().mensagens.empty());
        foco(cab.D1, QEvent::FocusOut, Qt::TabFocusReason);
        tela.show();  // the refusal gives the focus back only to a box on screen
        QApplication::processEvents();
        EXPECT_EQ(amb.dialogos().textos(), QStringList{kMsgDataInvalida});
        EXPECT_EQ(cab.D1->text(), "3//");
        cab.D1->clear();
        foco(cab.D1, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(cab.D1->text(), "17/12/2026");
        // A search clicked while a date is not a calendar date (a picture takes no focus):
        // refused, the box kept as typed.
        amb.dialogos().mensagens.clear();
        cab.D2->setText("31/02/2027");
        EXPECT_FALSE(cab.confere());
        EXPECT_EQ(amb.dialogos().textos(), QStringList{kMsgDataInvalida});
        EXPECT_EQ(cab.D2->text(), "31/02/2027");
        cab.D2->clear();
        EXPECT_TRUE(cab.confere());
        EXPECT_EQ(cab.ate(), QDate(2026, 12, 17));
        EXPECT_EQ(cab.de(), QDate(2026, 12, 17));
        tela.hide();

        // The calendar opens under its box on the box's date, today for a half-typed one, which
        // it leaves as typed when cancelled.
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
        EXPECT_EQ(cab.D1->text(), "2//");
        cab.D2->setText("05/11/2026");
        escolhe = true;
        cab.Command1->click();
        EXPECT_EQ(aberta, QDate(2026, 11, 5));
        EXPECT_EQ(cab.D2->text(), "09/11/2026");
        amb.dialogos().aoModal = nullptr;
    }
}
