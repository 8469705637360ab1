// Pasting and dropping into money and quantity boxes: the rule that reads the pasted text, and
// every way a text reaches a box (Ctrl+V, Shift+Insert, the context menu, the middle button, a drop).
#include "common/ui/colanumero.h"
#include "common/ui/procedures.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// A box as the program's money boxes are: the typing rule on its keys and the paste rule.
struct Caixa {
    QLineEdit e;
    Caixa(const QString& texto = {}) {
        e.setText(texto);
        colagemNumerica(&e);
        e.show();
        e.activateWindow();
        e.setFocus();
    }
};

void tecla(QWidget* w, int k, Qt::KeyboardModifiers m) {
    QKeyEvent p(QEvent::KeyPress, k, m);
    QCoreApplication::sendEvent(w, &p);
}

void solta(QLineEdit* e, const QString& texto) {
    QMimeData dados;
    dados.setText(texto);
    const QPointF ponto(e->width() - 2, e->height() / 2.0);  // after the text
    QDragEnterEvent entra(ponto.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &entra);
    if (!entra.isAccepted()) return;
    QDragMoveEvent move(ponto.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &move);
    QDropEvent solta(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &solta);
}

}  // namespace

TEST(ColaNumero, ThePastedTextFollowsTheTypingRule) {
    struct Caso {
        const char* colado;
        std::optional<QString> resulta;
    } casos[] = {
        {"2.5", "2,5"},           // a point is the decimal comma, as typed
        {"10.50", "10,50"},       // never 1.050,00
        {"2,5", "2,5"},
        {"1.234", "1,234"},       // one separator: a decimal, as typing gives
        {"1.234,56", "1234,56"},  // a figure as the program shows it keeps its value
        {"1,234.56", "1234,56"},
        {"1.234.567", "1234567"},
        {" R$ 1.234,56\n", "1234,56"},
        {"15", "15"},
        {",5", ",5"},
        {"1.2.3", std::nullopt},  // points that group no thousands
        {"1,2,3", std::nullopt},
        {"1.234,5,6", std::nullopt},
        {"-5", std::nullopt},     // no box takes a sign
        {"12abc", std::nullopt},
        {"1e2", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
    };
    for (const Caso& c : casos) EXPECT_EQ(sonumeroColado(QString::fromUtf8(c.colado)), c.resulta) << c.colado;
}

TEST(ColaNumero, EveryWayOfPastingAndDroppingGoesThroughTheRule) {
    QClipboard* cb = QGuiApplication::clipboard();
    {
        // Ctrl+V over the whole text selected (as the boxes select on focus).
        Caixa c("7");
        c.e.selectAll();
        cb->setText("2.5");
        tecla(&c.e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.e.text(), "2,5");
        // A second decimal comma is refused whole: the box keeps its number.
        c.e.end(false);
        cb->setText("0.5");
        tecla(&c.e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.e.text(), "2,5");
        cb->setText("abc");
        c.e.selectAll();
        tecla(&c.e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.e.text(), "2,5");
    }
    {
        // Shift+Insert where the platform pastes with it.
        Caixa c;
        cb->setText("10.50");
        const QKeySequence s(Qt::SHIFT | Qt::Key_Insert);
        if (QKeySequence::keyBindings(QKeySequence::Paste).contains(s)) {
            tecla(&c.e, Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(c.e.text(), "10,50");
        }
    }
    {
        // The context menu's paste.
        Caixa c;
        cb->setText("10.50");
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), c.e.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&c.e, &menu);
        QMenu* m = c.e.findChild<QMenu*>();
        ASSERT_TRUE(m);
        QAction* colar = nullptr;
        for (QAction* a : m->actions())
            if (a->text().section('\t', 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste")) colar = a;
        ASSERT_TRUE(colar);
        colar->trigger();
        m->close();
        EXPECT_EQ(c.e.text(), "10,50");
    }
    {
        // A drop from another program: the number at the place pointed at; a text that is no
        // number is not taken.
        Caixa c("1");
        solta(&c.e, "2.5");
        EXPECT_EQ(c.e.text(), "12,5");
        solta(&c.e, "3.5");  // a second decimal comma
        EXPECT_EQ(c.e.text(), "12,5");
        solta(&c.e, "x");
        EXPECT_EQ(c.e.text(), "12,5");
    }
    {
        // The middle button pastes the selection where the platform has one.
        Caixa c;
        if (cb->supportsSelection()) {
            cb->setText("4.75", QClipboard::Selection);
            QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), c.e.mapToGlobal(QPointF(2, 2)), Qt::MiddleButton,
                              Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&c.e, &solta);
            EXPECT_EQ(c.e.text(), "4,75");
        }
    }
    {
        // Read-only boxes take nothing.
        Caixa c("5");
        c.e.setReadOnly(true);
        cb->setText("2.5");
        c.e.selectAll();
        tecla(&c.e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.e.text(), "5");
    }
}
