// The agenda's windows, driven as a user would: the editor with its calendar, the list.
#include "agenda/agenda_grava.h"
#include "agenda/agenda_inicial.h"
#include "agenda/agenda_regras.h"
#include "agenda/arquivos.h"
#include "common/db.h"
#include "testkit/testkit.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

TEST(AgendaTelas, EditorSavesWithItsCalendarAndStepsByCode) {
    test::Ambiente amb;
    agenda_grava& g = form<agenda_grava>();
    g.show();
    EXPECT_EQ(g.A1->text(), "17/12/2026");
    EXPECT_EQ(g.lblMonth->text(), "dezembro 2026");

    // Keys on the grid move the selection and write the day into the date box.
    g.picMonth->setFocus();
    QTest::keyClick(g.picMonth, Qt::Key_PageDown);
    EXPECT_EQ(g.A1->text(), "17/01/2027");
    EXPECT_EQ(g.lblMonth->text(), "janeiro 2027");
    QTest::keyClick(g.picMonth, Qt::Key_Left);
    EXPECT_EQ(g.A1->text(), "16/01/2027");
    // January 2027 begins on a Friday: the first cell is empty, a press there changes nothing.
    QTest::mouseClick(g.picMonth, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(g.A1->text(), "16/01/2027");
    QTest::mouseClick(g.picMonth, Qt::LeftButton, {}, g.picMonth->retanguloDoDia(1).center());
    EXPECT_EQ(g.dataAtual(), QDate(2027, 1, 1));
    EXPECT_EQ(g.A1->text(), "01/01/2027");
    QTest::mouseClick(g.lblPrev, Qt::LeftButton);
    EXPECT_EQ(g.A1->text(), "01/12/2026");
    // Typing a date does not move the calendar.
    g.A1->setText("25/12/2026");
    EXPECT_EQ(g.dataAtual(), QDate(2026, 12, 1));

    // An empty client is refused; a full one saved, then the screen cleared on Yes.
    auto& d = amb.dialogos();
    g.grava();
    EXPECT_EQ(d.ultima(), agenda::kMsgCliente);
    g.a2->setText("10:00");
    g.A3->setText("Ana");
    g.A5->setPlainText("Entregar pedido");
    d.respostas = {false};
    g.grava();
    EXPECT_EQ(d.textos().mid(1), (QStringList{"Operação realizada com sucesso.", "Deseja limpar a tela para um novo agendamento?"}));
    EXPECT_EQ(g.NR->text(), "000001");
    g.A5->setPlainText("Entregar pedido 2");
    d.respostas = {true};
    g.grava();
    EXPECT_EQ(g.NR->text(), "");
    EXPECT_EQ(g.A3->text(), "");
    EXPECT_EQ(agenda::total(), 1);
    EXPECT_EQ(agenda::busca("000001")->tarefa, "Entregar pedido 2");

    agenda::grava({"", "18/12/2026", "", "Bia", "", "t"});
    g.Command9->click();
    EXPECT_EQ(g.A3->text(), "Ana");
    g.Command11->click();
    EXPECT_EQ(g.NR->text(), "000002");
    g.Command11->click();
    EXPECT_EQ(g.NR->text(), "000002");
    g.Command10->click();
    EXPECT_EQ(g.NR->text(), "000001");
    descarrega<agenda_grava>();
}

TEST(AgendaTelas, ListOpensOnTodayAndDeletesByThePicture) {
    test::Ambiente amb;
    agenda::grava({"", "17/12/2026", "09:00", "Ana", "", "t1"});
    agenda::grava({"", "16/12/2026", "", "Bia", "", "t2"});
    agenda::grava({"", "17/12/2026", "", "Caio", "", "t3"});
    agenda_inicial& l = form<agenda_inicial>();
    EXPECT_EQ(l.Grid1->rowCount(), 2);
    EXPECT_EQ(l.nr->text(), "2 agendamentos");
    l.Image12->click();
    EXPECT_EQ(l.Grid1->texto(0, 4), "Bia");
    l.A1->setText("ca");
    l.Image13->click();
    ASSERT_EQ(l.Grid1->rowCount(), 1);

    auto& d = amb.dialogos();
    d.respostas = {true};
    emit l.Grid1->duploClique(0, 1);
    EXPECT_EQ(d.textos(), (QStringList{"ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO do agendamento? Caio"}));
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    EXPECT_EQ(l.nr->text(), "1 agendamentos");  // the count keeps the earlier fill
    EXPECT_EQ(agenda::total(), 2);
    descarrega<agenda_inicial>();
}
