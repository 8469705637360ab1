// Every date box of every screen follows one rule: a day that is no calendar day ("31/02/2026")
// is refused with a message as the box is left, the keyboard stays in the box with its text
// selected, and a save never writes it as an empty date.
#include "apoio_inicio.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos_telas.h"
#include "common/db.h"
#include "common/ui/forms.h"
#include "common/ui/regradata.h"
#include "common/ui/telas.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "shell/telas.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

bool caixaDeData(QLineEdit* e) { return e->inputMask().startsWith(QStringLiteral("99/99/9999")) && !e->isReadOnly() && e->isEnabled(); }

// Types the day that is no calendar day into each date box the window shows and leaves it with
// Tab; tells each box that did not refuse it as the rule says. `vistas` gathers the boxes tried.
QStringList confereDatasDa(QWidget* janela, test::ScriptedDialogs& d, QSet<QString>& vistas) {
    QStringList r;
    for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        if (!caixaDeData(e)) continue;
        test::mostraAbaDe(e);
        if (!e->isVisible()) continue;
        const QString nome = janela->objectName() + u'.' + e->objectName();
        vistas.insert(nome);
        // What the screen left pending (a list bringing itself to the front) runs first.
        QTest::qWait(20);
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        (void)QTest::qWaitForWindowActive(janela);
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != e) {
            r << nome + QStringLiteral(": the box could not be given the keyboard");
            continue;
        }
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("31022026"));
        const size_t antes = d.mensagens.size();
        QTest::keyClick(e, Qt::Key_Tab);
        QTest::qWait(20);
        // A box that keeps Tab is left with a click elsewhere.
        if (QApplication::focusWidget() == e && d.mensagens.size() == antes) {
            e->clearFocus();
            QApplication::processEvents();
            QApplication::processEvents();
        }
        QStringList faltas;
        if (d.mensagens.size() == antes || d.ultima() != kMsgDataInvalida) faltas << QStringLiteral("no message");
        if (QApplication::focusWidget() != e) faltas << QStringLiteral("focus moved");
        else if (e->selectedText() != e->text()) faltas << QStringLiteral("text not selected");
        if (!faltas.isEmpty()) {
            QWidget* f = QApplication::focusWidget();
            r << QStringLiteral("%1 (\"%2\"): %3 [messages: %4; keyboard in %5]")
                     .arg(nome, e->text(), faltas.join(QStringLiteral(", ")), d.textos().mid(int(antes)).join(u'|'),
                          f ? f->window()->objectName() + u'.' + f->objectName() : QStringLiteral("nothing"));
        }
        // A calendar date, so that leaving the box again raises nothing.
        e->setText(QStringLiteral("17/12/2026"));
    }
    return r;
}

}  // namespace

TEST(DatasTelas, EveryDateBoxRefusesADayThatIsNoCalendarDay) {
    test::Shell t;
    registraTodasAsTelas();
    QStringList achados;
    QSet<QString> vistas;
    t.dialogos().aoModal = [&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        achados << confereDatasDa(w, t.dialogos(), vistas);
    };
    test::percorreTelas(t.dialogos(), [&](QWidget* j) { achados << confereDatasDa(j, t.dialogos(), vistas); });
    achados.removeDuplicates();
    // The sweep reached the editors' date boxes, the registers' included.
    for (const char* n : {"clientes_grava.D1", "produtos_grava.D1", "agenda_grava.A1", "ordemdeservico_grava.data",
                          "caixa_inicial.D1", "pedido_grava.ff1"})
        EXPECT_TRUE(vistas.contains(QString::fromLatin1(n))) << n << " not reached; reached: " << QStringList(vistas.values()).join(u' ').toStdString();
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}

// The save picture takes no focus: a date still being typed when it is clicked meets the rule
// before anything is written.
TEST(DatasTelas, TheRegisterEditorsRefuseToSaveADayThatIsNoCalendarDay) {
    test::Shell t;
    auto& d = t.dialogos();
    struct Caso {
        EditorCadastro* editor;
        QLineEdit* nome;
        QLineEdit* data;
        const FileLayout& arquivo;
    };
    clientes_grava& c = form<clientes_grava>();
    produtos_grava& p = form<produtos_grava>();
    for (const Caso& k : {Caso{&c, c.A1, c.D1, arq::cavoro2()}, Caso{&p, p.A3, p.D1, arq::cavoro6()}}) {
        SCOPED_TRACE(k.editor->objectName().toStdString());
        k.editor->mostra();
        QApplication::processEvents();
        k.nome->setText(QStringLiteral("Tubo"));
        k.data->setFocus(Qt::OtherFocusReason);
        k.data->selectAll();
        QTest::keyClicks(k.data, QStringLiteral("31022026"));
        d.mensagens.clear();
        d.respostas = {false};
        k.editor->grava();
        EXPECT_EQ(d.textos(), QStringList{kMsgDataInvalida});
        EXPECT_EQ(QApplication::focusWidget(), k.data);
        EXPECT_EQ(k.data->text(), "31/02/2026");
        EXPECT_EQ(k.editor->NR->text(), "");
        EXPECT_EQ(Db::open(k.arquivo).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt(), 0);

        // A calendar date is saved as typed.
        k.data->selectAll();
        QTest::keyClicks(k.data, QStringLiteral("28022026"));
        d.mensagens.clear();
        d.respostas = {false};
        k.editor->grava();
        EXPECT_EQ(d.textos().value(0), "Operação realizada com sucesso.");
        EXPECT_EQ(Db::open(k.arquivo).first(QStringLiteral("SELECT data FROM cada"))->text(QStringLiteral("data")), "28/02/2026");
        k.editor->descarrega();
    }
}
