// The agenda's windows, driven as a user would: the editor with its calendar, the list.
#include "agenda/agenda_grava.h"
#include "agenda/agenda_inicial.h"
#include "agenda/agenda_regras.h"
#include "agenda/niver_regras.h"
#include "agenda/niverx.h"
#include "agenda/arquivos.h"
#include "common/db.h"
#include "common/ui/cale.h"
#include "common/ui/enviaemail.h"
#include "common/ui/saidas.h"
#include "registers/arquivos.h"
#include "settings/configuracoes.h"
#include "common/ui/rights.h"
#include "testkit/testkit.h"

#include <QKeyEvent>
#include <QTest>
#include <functional>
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

// "Novo Cadastro" with an appointment open in the editor begins an empty one: typing and saving
// adds a new appointment and leaves the one shown before as it was.
TEST(AgendaTelas, NewFromTheListNeverSavesOverTheOpenAppointment) {
    test::Ambiente amb;
    const QString cd = agenda::grava({"", "17/12/2026", "09:00", "Ana", "", "t1"}).gravado.cd;
    agenda_inicial& l = form<agenda_inicial>();
    mostraAgendaGrava(cd);
    agenda_grava& g = form<agenda_grava>();
    ASSERT_TRUE(g.isVisible());
    ASSERT_EQ(g.NR->text(), cd);
    l.Image14->click();
    EXPECT_EQ(g.NR->text(), "");
    EXPECT_EQ(g.A3->text(), "");
    g.A3->setText("Bia");
    g.A5->setPlainText("t2");
    amb.dialogos().respostas = {false};
    g.grava();
    EXPECT_EQ(agenda::total(), 2);
    EXPECT_EQ(agenda::busca(cd)->cliente, "Ana");
    descarrega<agenda_grava>();
    descarrega<agenda_inicial>();
}

// Each of the save, the deletion and the edit runs its own rights check: a user refused one of
// them is told so and that action changes nothing, while the other two go ahead.
TEST(AgendaTelas, SaveDeleteAndEditEachCheckTheirOwnRight) {
    for (const QString& negado : {operacao::Gravar, operacao::Apagar, operacao::Editar}) {
        SCOPED_TRACE(negado.toStdString());
        test::Ambiente amb;
        auto& d = amb.dialogos();
        agenda::grava({"", "17/12/2026", "09:00", "Ana", "", "t1"});
        Sessao::atual().defineUsuario("BIA");
        Sessao::atual().preencheGrade({{area::Agenda, negado, "NÃO"}});
        const QString recusa = mensagemRecusa("BIA");

        agenda_grava& g = form<agenda_grava>();
        g.A3->setText("Caio");
        g.A5->setPlainText("Ligar");
        d.respostas = {false};  // after a save: keep the screen
        g.grava();
        EXPECT_EQ(d.ultima() == recusa, negado == operacao::Gravar);
        EXPECT_EQ(agenda::total(), negado == operacao::Gravar ? 1 : 2);
        descarrega<agenda_grava>();

        agenda_inicial& l = form<agenda_inicial>();
        ASSERT_EQ(l.Grid1->rowCount(), negado == operacao::Gravar ? 1 : 2);
        d.mensagens.clear();
        d.respostas = {false};  // the deletion's question: No
        emit l.Grid1->duploClique(0, 1);
        EXPECT_EQ(d.textos(), (negado == operacao::Apagar ? QStringList{recusa}
                                                          : QStringList{"ATENÇÃO - AVISO DE  EXCLUSÃO.",
                                                                        "Confirma EXCLUSÃO do agendamento? Ana"}));
        d.mensagens.clear();
        emit l.Grid1->duploClique(0, 0);
        EXPECT_EQ(d.textos(), (negado == operacao::Editar ? QStringList{recusa} : QStringList{}));
        EXPECT_EQ(carregado<agenda_grava>() && form<agenda_grava>().isVisible(), negado != operacao::Editar);
        if (negado != operacao::Editar) EXPECT_EQ(form<agenda_grava>().A3->text(), "Ana");
        EXPECT_EQ(agenda::total(), negado == operacao::Gravar ? 1 : 2);
        descarrega<agenda_grava>();
        descarrega<agenda_inicial>();
        Sessao::atual().limpa();
    }
}

// The birthday list: today's birthdays when it opens, another day through the calendar (the
// same day of another month is not that day), and a client's greeting screen with its WhatsApp
// link (the phone box shows the cleaned number) and its e-mail.
TEST(AgendaTelas, BirthdayListOtherDaysAndTheGreetingScreen) {
    test::Ambiente amb;
    Db c = Db::open(arq::cavoro2());
    c.insert("cada", {{"cd", "000001"}, {"A1", "Zé"}, {"d", "17"}, {"m", "12"}, {"A16", "011"}, {"A3", "9 8765-4321"},
                      {"A5", "ze@x.com"}});
    c.insert("cada", {{"cd", "000002"}, {"A1", "Ana"}, {"d", "17"}, {"m", "12"}});
    c.insert("cada", {{"cd", "000003"}, {"A1", "Maio"}, {"d", "17"}, {"m", "05"}});
    c.insert("cada", {{"cd", "000004"}, {"A1", "Bia"}, {"d", "16"}, {"m", "12"}});
    defineEnderecoServico("whatsapp", "https://wa.example/");
    QList<QUrl> abertos;
    defineSaidas({[&](const QUrl& u) { abertos << u; }, {}, {}});
    const auto nomes = [](const niverx& l) {
        QStringList n;
        for (int r = 0; r < l.Grid1->rowCount(); ++r) n << l.Grid1->texto(r, 2);
        return n;
    };

    niverx& l = form<niverx>();
    EXPECT_EQ(l.D1->text(), "17/12/2026");
    EXPECT_EQ(nomes(l), (QStringList{"Zé", "Ana"}));
    EXPECT_EQ(l.NR->text(), "2");
    EXPECT_EQ(l.Grid1->texto(0, 1), "17/12");

    // The calendar: one day back and Enter; then closed without a day (the same day again).
    int teclaCale = Qt::Key_Left;
    std::function<void(QWidget*)> naSaudacao;
    amb.dialogos().aoModal = [&](QWidget* w) {
        if (auto* cale = qobject_cast<Cale*>(w)) {
            for (int k : {teclaCale, int(Qt::Key_Return)}) {
                QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
                cale->teclaForm(&e);
            }
        } else if (naSaudacao) {
            naSaudacao(w);
        }
    };
    l.Command25->click();
    EXPECT_EQ(l.D1->text(), "16/12/2026");
    EXPECT_EQ(l.d->text() + "/" + l.m->text(), "16/12");
    EXPECT_EQ(nomes(l), QStringList{"Bia"});
    EXPECT_EQ(l.NR->text(), "1");
    teclaCale = Qt::Key_Escape;
    l.Command25->click();
    EXPECT_EQ(nomes(l), QStringList{"Bia"});
    teclaCale = Qt::Key_Right;
    l.Command25->click();
    ASSERT_EQ(nomes(l), (QStringList{"Zé", "Ana"}));

    // The greeting screen of Zé: the area code with its trunk zero and the phone in one box.
    naSaudacao = [&](QWidget* w) {
        if (auto* s = qobject_cast<niver_indi*>(w)) {
            EXPECT_EQ(s->A1->text(), "Zé");
            EXPECT_EQ(s->A4->text(), "0119 8765-4321");
            EXPECT_EQ(s->A3->text(), "ze@x.com");
            EXPECT_EQ(s->d->text() + "/" + s->m->text(), "17/12");
            s->Command25->click();
            EXPECT_EQ(s->A4->text(), "011987654321");
            // An address corrected before the click is the one the e-mail form takes.
            s->A3->setText("ze@novo.com");
            s->Command1->click();
        } else if (auto* e = qobject_cast<enviaemail*>(w)) {
            EXPECT_EQ(e->x2->text(), "ze@novo.com");
            EXPECT_EQ(e->TxtAssunto->text(), "Feliz Aniversario");
            EXPECT_EQ(e->TxtMensagem->toPlainText(), "\nAos cuidados de: \nZé\n   \n" + niver::kFrase);
        } else {
            ADD_FAILURE() << w->metaObject()->className();
        }
    };
    emit l.Grid1->duploClique(0, 2);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos[0].toString(QUrl::FullyEncoded).startsWith("https://wa.example/send?phone=5511987654321&text="))
        << abertos[0].toString().toStdString();
    defineSaidas({});
    defineEnderecoServico("whatsapp", {});
    descarrega<niver_indi>();
    descarrega<enviaemail>();
    descarrega<niverx>();
}

// An older file holds one appointment code on two rows: deleting one from the list leaves the
// editor showing the other as it is, what was typed in it included; deleting the row it shows
// clears it.
TEST(AgendaTelas, DeletingOneRowOfACodeHeldTwiceClearsOnlyTheEditorShowingIt) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro16());
    for (const char* cliente : {"Ana", "Bruno"})
        db.insert("cada", {{"cd", "000003"}, {"data", "17/12/2026"}, {"cliente", cliente}, {"tarefa", "t"}});
    const qint64 ana = db.scalar("SELECT rowid FROM cada WHERE cliente = 'Ana'").toLongLong();
    const qint64 bruno = db.scalar("SELECT rowid FROM cada WHERE cliente = 'Bruno'").toLongLong();
    mostraAgendaGrava("000003", bruno);
    agenda_grava& g = form<agenda_grava>();
    ASSERT_EQ(g.A3->text(), "Bruno");
    g.A5->setPlainText("ligar amanhã");
    EXPECT_EQ(agenda::apaga(Carimbo::daLinha(db, "cada", "cd", ana)), "");
    EXPECT_EQ(g.NR->text(), "000003");
    EXPECT_EQ(g.A3->text(), "Bruno");
    EXPECT_EQ(g.A5->toPlainText(), "ligar amanhã");
    EXPECT_EQ(agenda::apaga(Carimbo::daLinha(db, "cada", "cd", bruno)), "");
    EXPECT_EQ(g.NR->text(), "");
    EXPECT_EQ(g.A3->text(), "");
    descarrega<agenda_grava>();
}
