// Tab goes through every screen's boxes in the order they are drawn: down the form, and left to
// right along a row; typing through a form never puts a value into a box above or before the one
// the user just left.
#include "apoio_inicio.h"
#include "common/ui/forms.h"
#include "common/ui/grade.h"
#include "common/ui/telas.h"
#include "shell/telas.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QSet>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// A box the user types into; a combo box's or a spin box's own line counts as its box.
QWidget* caixaDe(QWidget* w) {
    if (QWidget* p = w->parentWidget(); p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))) w = p;
    const bool caixa = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                       qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
    if (!caixa) return nullptr;
    if (auto* le = qobject_cast<QLineEdit*>(w); le && le->isReadOnly()) return nullptr;
    return w;
}

QRect noJanela(QWidget* w, QWidget* janela) { return QRect(w->mapTo(janela, QPoint()), w->size()); }

// The page of a tab widget a box is on (nullptr: on no tab page).
QWidget* paginaDe(QWidget* w) {
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (QWidget* pai = p->parentWidget(); pai && qobject_cast<QTabWidget*>(pai->parentWidget())) return p;
    return nullptr;
}

// The boxes the user reaches pressing Tab from the first box drawn (the top left one), as the
// window answers the key: Qt's focus chain or a form's own order.
std::vector<QWidget*> ordemTab(QWidget* janela) {
    std::vector<QWidget*> caixas;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (QWidget* c = caixaDe(w); c == w && c->isVisibleTo(janela) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
            caixas.push_back(c);
    if (caixas.empty()) return {};
    const auto primeiro = std::min_element(caixas.begin(), caixas.end(), [&](QWidget* a, QWidget* b) {
        const QRect ra = noJanela(a, janela), rb = noJanela(b, janela);
        return std::pair(ra.top() / 8, ra.left()) < std::pair(rb.top() / 8, rb.left());
    });
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    (*primeiro)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    std::vector<QWidget*> v;
    for (int i = 0; i < 200; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || f->window() != janela) break;
        if (QWidget* c = caixaDe(f)) {
            if (!v.empty() && c == v.front()) break;  // round the form
            if (v.empty() || v.back() != c) v.push_back(c);
        }
        QTest::keyClick(f, Qt::Key_Tab);
        QApplication::processEvents();
        if (QApplication::focusWidget() == f) break;  // a box that keeps Tab (a memo)
    }
    return v;
}

// Steps of Tab that go back: to a box wholly above the one left, or on the same row to its left
// (boxes of different tab pages are not compared).
QStringList voltas(QWidget* janela) {
    QStringList r;
    const std::vector<QWidget*> v = ordemTab(janela);
    for (size_t i = 1; i < v.size(); ++i) {
        if (paginaDe(v[i - 1]) != paginaDe(v[i]) || !v[i]->isVisible() || !v[i - 1]->isVisible()) continue;
        const QRect a = noJanela(v[i - 1], janela), b = noJanela(v[i], janela);
        const int sobre = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        const bool acima = b.bottom() < a.top();
        const bool antes = sobre > std::min(a.height(), b.height()) / 2 && b.right() < a.left();
        if (acima || antes)
            r << QStringLiteral("%1: %2 -> %3").arg(janela->objectName(), v[i - 1]->objectName(), v[i]->objectName());
    }
    return r;
}

}  // namespace

TEST(OrdemTab, EveryScreenTabsInTheOrderItsBoxesAreDrawn) {
    test::Shell t;
    registraTodasAsTelas();
    QStringList achados;
    QSet<QString> examinadas;
    // Every page of every tab of a window.
    const auto examina = [&](QWidget* j) {
        examinadas.insert(j->objectName());
        QStringList daJanela = voltas(j);
        for (QTabWidget* abas : j->findChildren<QTabWidget*>()) {
            for (int i = 0; i < abas->count(); ++i) {
                abas->setCurrentIndex(i);
                QApplication::processEvents();
                daJanela << voltas(j);
            }
            abas->setCurrentIndex(0);
        }
        achados << daJanela;
    };
    // Screens shown modally are examined while they are up.
    t.dialogos().aoModal = [&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        examina(w);
    };
    for (const QString& nome : telasRegistradas()) {
        // Questions a screen asks as it opens (an import, a confirmation) are answered No.
        t.dialogos().respostas = std::deque<bool>(8, false);
        t.dialogos().entradas = std::deque<std::optional<QString>>(8, std::nullopt);
        abreTela(nome);
        QApplication::processEvents();
        // A list's "Novo..." button opens its editor: that one is examined too.
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j))
                for (QPushButton* b : j->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text().startsWith(QStringLiteral("Nov"))) {
                        b->click();
                        QApplication::processEvents();
                        break;
                    }
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j)) examina(j);
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(j); f && f->isVisible()) f->descarrega();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    achados.removeDuplicates();
    // The sale screen keeps the counter's flow: Enter on the empty code box goes to the phone,
    // and the price-table box, drawn beside the phone, comes last.
    achados.removeAll(QStringLiteral("venda: cli -> tb"));
    // The screens were really there: the registers, the sale, the finance and stock editors...
    for (const char* n : {"clientes_grava", "empresa", "venda", "receber_grava", "estoque_grava", "ordemdeservico_grava",
                          "pedido_grava", "agenda_grava", "caixa_grava", "recibo_grava"})
        EXPECT_TRUE(examinadas.contains(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}

// A screen with boxes opens with the keyboard in one of them (or in its list), never on a tab row
// or a button, where what the user types is lost.
TEST(OrdemTab, EveryScreenWithBoxesOpensWithTheKeyboardInOne) {
    test::Shell t;
    registraTodasAsTelas();
    QStringList semFoco;
    const auto confere = [&](QWidget* j) {
        bool temCaixa = false;
        for (QWidget* w : j->findChildren<QWidget*>()) temCaixa = temCaixa || (caixaDe(w) == w && w->isVisibleTo(j));
        QWidget* f = j->focusWidget();
        if (temCaixa && !(f && (caixaDe(f) || qobject_cast<Grade*>(f))))
            semFoco << QStringLiteral("%1: %2").arg(j->objectName(), f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("nenhum"));
    };
    t.dialogos().aoModal = [&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        confere(w);
    };
    for (const QString& nome : telasRegistradas()) {
        t.dialogos().respostas = std::deque<bool>(8, false);
        t.dialogos().entradas = std::deque<std::optional<QString>>(8, std::nullopt);
        abreTela(nome);
        QApplication::processEvents();
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j)) confere(j);
        // The editor a list's "Novo..." button opens.
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j))
                for (QPushButton* b : j->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text().startsWith(QStringLiteral("Nov"))) {
                        b->click();
                        QApplication::processEvents();
                        break;
                    }
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j)) confere(j);
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(j); f && f->isVisible()) f->descarrega();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    semFoco.removeDuplicates();
    EXPECT_TRUE(semFoco.isEmpty()) << semFoco.join(u'\n').toStdString();
}

namespace {

// The line the user types over in a box (a combo box's or a spin box's own line); nullptr for a
// box without one (a memo, a list-only combo box) and for a read-only box.
QLineEdit* linhaDe(QWidget* caixa) {
    QLineEdit* le = qobject_cast<QLineEdit*>(caixa);
    if (auto* c = qobject_cast<QComboBox*>(caixa)) le = c->isEditable() ? c->lineEdit() : nullptr;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(caixa)) le = s->isReadOnly() ? nullptr : s->findChild<QLineEdit*>();
    return le && !le->isReadOnly() ? le : nullptr;
}

// A box the user meets with a value shows it whole selected, so that what is typed replaces it.
bool selecionadaPorInteiro(QLineEdit* le) {
    const QString t = le->displayText();
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); })) return true;  // nothing to type over
    return le->selectionStart() == 0 && le->selectionLength() >= int(t.size());
}

// A focus the user can see after a key: a shown widget in the window the key was typed in, or in a
// window the key opened.
bool focoVisivel(QWidget* f, QWidget* janela, const QSet<QWidget*>& janelasAntes) {
    if (!f || !f->isVisible()) return false;
    return f->window() == janela || !janelasAntes.contains(f->window());
}

// Goes through a window's boxes from the first one drawn with `tecla` (Tab, Shift+Tab or Enter;
// Tab past what is no box) and tells what the keyboard met: a box with a value not selected, a
// focus thrown out of sight.
QStringList percorre(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mod, const QString& nomeTecla) {
    QStringList r;
    std::vector<QWidget*> caixas;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (QWidget* c = caixaDe(w); c == w && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
            caixas.push_back(c);
    if (caixas.empty()) return r;
    QWidget* primeiro = *std::min_element(caixas.begin(), caixas.end(), [&](QWidget* a, QWidget* b) {
        const QRect ra = noJanela(a, janela), rb = noJanela(b, janela);
        return std::pair(ra.top() / 8, ra.left()) < std::pair(rb.top() / 8, rb.left());
    });
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    primeiro->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QSet<QWidget*> vistas;
    QPointer<QWidget> pj(janela);
    bool passa = false;  // the box kept Enter (a memo): Tab leaves it
    for (int i = 0; i < 200 && pj && janela->isVisible(); ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || f->window() != janela) break;
        QWidget* c = caixaDe(f);
        const bool daTecla = c && !passa;
        passa = false;
        QSet<QWidget*> janelasAntes;
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible()) janelasAntes.insert(j);
        QPointer<QWidget> pf(f);
        QTest::keyClick(f, daTecla ? tecla : Qt::Key_Tab, daTecla ? mod : Qt::NoModifier);
        QApplication::processEvents();
        QApplication::processEvents();
        if (!pj || !janela->isVisible()) break;  // the key closed the window
        QWidget* g = QApplication::focusWidget();
        const QString de = pf ? pf->objectName() : QStringLiteral("?");
        if (c && !focoVisivel(g, janela, janelasAntes)) {
            r << QStringLiteral("%1: %2 %3 -> %4").arg(janela->objectName(), nomeTecla, de,
                                                        g ? g->objectName() + (g->isVisible() ? QString() : QStringLiteral(" (hidden)")) +
                                                                (g->window() == janela ? QString() : QStringLiteral(" in ") + g->window()->objectName())
                                                          : QStringLiteral("nowhere"));
            break;
        }
        if (!g || g->window() != janela) break;  // a window the key opened takes over
        if (g == pf) {  // a box that keeps the key (a memo)
            if (tecla != Qt::Key_Return || !daTecla) break;
            passa = true;
            continue;
        }
        QWidget* nova = caixaDe(g);
        if (!nova) continue;
        if (vistas.contains(nova)) break;  // round the form
        vistas.insert(nova);
        if (QLineEdit* le = linhaDe(nova); le && !selecionadaPorInteiro(le))
            r << QStringLiteral("%1: %2 into %3 leaves \"%4\" unselected").arg(janela->objectName(), nomeTecla, nova->objectName(), le->displayText());
    }
    return r;
}

// Gives every empty box a value, so that the keyboard meets each one as on a record being edited.
void preenche(QWidget* janela) {
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        QLineEdit* le = caixaDe(w) == w && w->isVisible() && w->isEnabled() ? linhaDe(w) : nullptr;
        if (!le || !le->text().isEmpty()) continue;
        if (!le->inputMask().isEmpty()) continue;  // a masked box shows its mask
        le->setText(QStringLiteral("1"));
    }
}

}  // namespace

// Entering a box by the keyboard (Tab, Shift+Tab, Enter), or opening a screen in it, selects its
// whole text, so that typing replaces the value ("0,00" never becomes "0,0035,50"); Enter on the
// last box leaves the keyboard where the user sees it, never on a hidden tab page, in another
// window or nowhere.
TEST(OrdemTab, TheKeyboardEntersEveryBoxWithItsTextSelected) {
    test::Shell t;
    registraTodasAsTelas();
    QStringList achados;
    int dentro = 0;
    const auto examina = [&](QWidget* j) {
        if (dentro > 0) return;  // a window the walk itself opened
        ++dentro;
        QPointer<QWidget> pj(j);
        // The keyboard handed back after a window closed (a moment later) lands before the walk.
        QTest::qWait(150);
        // The box the screen opens in is met as one entered: its value selected.
        if (QWidget* f = QApplication::focusWidget(); f && f->window() == j && caixaDe(f))
            if (QLineEdit* le = linhaDe(caixaDe(f)); le && !selecionadaPorInteiro(le))
                achados << QStringLiteral("%1: opens in %2 leaving \"%3\" unselected").arg(j->objectName(), caixaDe(f)->objectName(), le->displayText());
        const auto cadaPagina = [&](auto&& faz) {
            faz();
            for (QTabWidget* abas : j->findChildren<QTabWidget*>()) {
                for (int i = 0; pj && i < abas->count(); ++i) {
                    abas->setCurrentIndex(i);
                    QApplication::processEvents();
                    faz();
                }
                if (pj) abas->setCurrentIndex(0);
            }
        };
        // Each way in, on the boxes as the screen opens and then with a value in every box.
        for (const bool cheias : {false, true})
            for (const auto& [tecla, mod, nome] : {std::tuple(Qt::Key_Tab, Qt::KeyboardModifiers(Qt::NoModifier), QStringLiteral("Tab")),
                                                   std::tuple(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier), QStringLiteral("Shift+Tab")),
                                                   std::tuple(Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier), QStringLiteral("Enter"))})
                cadaPagina([&] {
                    if (!pj || !pj->isVisible()) return;
                    if (cheias) preenche(j);
                    t.dialogos().respostas = std::deque<bool>(64, false);
                    t.dialogos().entradas = std::deque<std::optional<QString>>(64, std::nullopt);
                    QStringList r = percorre(j, tecla, mod, nome);
                    // The keyboard handed back late to a window left open (a busy machine) is no
                    // fault of the walk: a walk that lost it to another window goes once more.
                    if (pj && pj->isVisible() && r.join(u'\n').contains(QStringLiteral(" in "))) {
                        QTest::qWait(150);
                        r = percorre(j, tecla, mod, nome);
                    }
                    achados << r;
                });
        --dentro;
    };
    t.dialogos().aoModal = [&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        examina(w);
    };
    for (const QString& nome : telasRegistradas()) {
        t.dialogos().respostas = std::deque<bool>(64, false);
        t.dialogos().entradas = std::deque<std::optional<QString>>(64, std::nullopt);
        abreTela(nome);
        QApplication::processEvents();
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j))
                for (QPushButton* b : j->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text().startsWith(QStringLiteral("Nov"))) {
                        b->click();
                        QApplication::processEvents();
                        break;
                    }
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && qobject_cast<Form*>(j)) examina(j);
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(j); f && f->isVisible()) f->descarrega();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    achados.removeDuplicates();
    // The stock searches' name boxes select from where the caret stands to the end, by their own
    // rule, so a search text can be added to.
    achados.removeIf([](const QString& a) {
        static const QRegularExpression proprias(QStringLiteral("^(consultafrm: .* into A[12]|estoque_inicial: .* into A1) leaves"));
        return proprias.match(a).hasMatch();
    });
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}
