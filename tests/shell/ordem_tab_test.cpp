// Tab goes through every screen's boxes in the order they are drawn: down the form, and left to
// right along a row; typing through a form never puts a value into a box above or before the one
// the user just left.
#include "apoio_inicio.h"
#include "common/db.h"
#include "catalogue/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_fecha.h"
#include "accounts/boleto.h"
#include "accounts/contas_telas.h"
#include "agenda/niverx.h"
#include "cash/caixa_abrecx.h"
#include "cash/caixa_grava.h"
#include "cash/caixa_inicial.h"
#include "settings/usuarios_inicial.h"
#include "stock/consultafrm.h"
#include "catalogue/caixavalor.h"
#include "catalogue/produtos_telas.h"
#include "fiscal/nfce_inicio.h"
#include "fiscal/nfce_menu.h"
#include "fiscal/nfe_inicio.h"
#include "orders/pedido_grava.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_grava.h"
#include "stock/estoque_grava.h"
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
#include <map>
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

// The first box drawn (the top left one) that the keyboard can reach; nullptr when there is none.
QWidget* primeiraCaixa(QWidget* janela) {
    std::vector<QWidget*> caixas;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (QWidget* c = caixaDe(w); c == w && c->isVisibleTo(janela) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
            caixas.push_back(c);
    if (caixas.empty()) return nullptr;
    return *std::min_element(caixas.begin(), caixas.end(), [&](QWidget* a, QWidget* b) {
        const QRect ra = noJanela(a, janela), rb = noJanela(b, janela);
        return std::pair(ra.top() / 8, ra.left()) < std::pair(rb.top() / 8, rb.left());
    });
}

// The boxes the user reaches pressing Tab from the first box drawn (the top left one), as the
// window answers the key: Qt's focus chain or a form's own order.
std::vector<QWidget*> ordemTab(QWidget* janela) {
    QWidget* primeiro = primeiraCaixa(janela);
    if (!primeiro) return {};
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    primeiro->setFocus(Qt::TabFocusReason);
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

// The same on every page of every tab of a window.
QStringList voltasEmCadaPagina(QWidget* j) {
    QStringList r = voltas(j);
    for (QTabWidget* abas : j->findChildren<QTabWidget*>()) {
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            r << voltas(j);
        }
        abas->setCurrentIndex(0);
    }
    return r;
}

// A window with boxes that opened with the keyboard elsewhere ("window: the focus widget's class"),
// or nothing. A box shown disabled (a heading value) takes no keyboard.
QString semFoco(QWidget* j) {
    bool temCaixa = false;
    for (QWidget* w : j->findChildren<QWidget*>()) temCaixa = temCaixa || (caixaDe(w) == w && w->isVisibleTo(j) && w->isEnabled());
    QWidget* f = j->focusWidget();
    if (temCaixa && !(f && (caixaDe(f) || qobject_cast<Grade*>(f))))
        return QStringLiteral("%1: %2").arg(j->objectName(), f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("nenhum"));
    return {};
}

// The editor a list's "Novo..." button opens.
std::vector<QWidget*> formsVisiveis() {
    std::vector<QWidget*> r;
    for (QWidget* j : QApplication::topLevelWidgets())
        if (j->isVisible() && qobject_cast<Form*>(j)) r.push_back(j);
    return r;
}

// The editor a list's "Novo..." button opens.
void clicaNovo() {
    for (QWidget* j : formsVisiveis())
        for (QPushButton* b : j->findChildren<QPushButton*>())
            if (b->isVisible() && b->text().startsWith(QStringLiteral("Nov"))) {
                b->click();
                QApplication::processEvents();
                break;
            }
}

}  // namespace

TEST(OrdemTab, EveryScreenTabsInTheOrderItsBoxesAreDrawn) {
    test::Shell t;
    registraTodasAsTelas();
    QStringList achados;
    QSet<QString> examinadas;
    const auto examina = [&](QWidget* j) {
        examinadas.insert(j->objectName());
        achados << voltasEmCadaPagina(j);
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
    QStringList achados;
    const auto confere = [&](QWidget* j) {
        if (const QString s = semFoco(j); !s.isEmpty()) achados << s;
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
        for (QWidget* j : formsVisiveis()) confere(j);
        clicaNovo();
        for (QWidget* j : formsVisiveis()) confere(j);
        test::fechaTudo();
    }
    achados.removeDuplicates();
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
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
    QWidget* primeiro = primeiraCaixa(janela);
    if (!primeiro) return r;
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

// What the keyboard meets in a window's boxes as it opens and on each way in (Tab, Shift+Tab,
// Enter), on every tab page, on the boxes as the window opens and then with a value in each.
// `espera`: at most how long the keyboard handed back after a window closed (a moment later)
// takes to land before the walk.
QStringList selecaoAoEntrar(QWidget* j, test::ScriptedDialogs& d, int espera = 150) {
    QStringList achados;
    QPointer<QWidget> pj(j);
    // The hand-back acts only on a program left with no active window: once one is active (this
    // or the list beside it) it has nothing to do.
    (void)QTest::qWaitFor([&] { return !pj || QApplication::activeWindow(); }, espera);
    QApplication::processEvents();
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
    for (const bool cheias : {false, true})
        for (const auto& [tecla, mod, nome] : {std::tuple(Qt::Key_Tab, Qt::KeyboardModifiers(Qt::NoModifier), QStringLiteral("Tab")),
                                               std::tuple(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier), QStringLiteral("Shift+Tab")),
                                               std::tuple(Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier), QStringLiteral("Enter"))})
            cadaPagina([&] {
                if (!pj || !pj->isVisible()) return;
                if (cheias) preenche(j);
                d.respostas = std::deque<bool>(64, false);
                d.entradas = std::deque<std::optional<QString>>(64, std::nullopt);
                QStringList r = percorre(j, tecla, mod, nome);
                // The keyboard handed back late to a window left open (a busy machine) is no
                // fault of the walk: a walk that lost it to another window goes once more.
                if (pj && pj->isVisible() && r.join(u'\n').contains(QStringLiteral(" in "))) {
                    QTest::qWait(150);
                    r = percorre(j, tecla, mod, nome);
                }
                achados << r;
            });
    return achados;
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
        achados << selecaoAoEntrar(j, t.dialogos());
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
        clicaNovo();
        for (QWidget* j : formsVisiveis()) examina(j);
        test::fechaTudo();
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

namespace {

// The windows a screen opens from inside (a payment, a picker, a printing step), reached as the
// user reaches them, each met once by the three checks above: Tab in the order drawn, the
// keyboard in a box at the opening, every box entered with its text selected.
struct Passeio {
    test::Shell& t;
    QStringList achados;
    QSet<QString> examinadas;
    // What the user does in a window already examined when it is shown again (once).
    std::map<QString, std::function<void(QWidget*)>> nela;
    int dentro = 0;

    explicit Passeio(test::Shell& s) : t(s) {
        t.dialogos().aoModal = [this](QWidget* w) {
            w->show();
            QApplication::processEvents();
            if (dentro > 0) return;  // a window the walk itself opened
            if (!examinadas.contains(w->objectName())) {
                examina(w);
            } else if (auto n = nela.extract(w->objectName())) {
                n.mapped()(w);
            }
            if (auto* f = qobject_cast<Form*>(w); f && !f->descarregado()) f->descarrega();
        };
    }
    ~Passeio() { t.dialogos().aoModal = nullptr; }

    void examina(QWidget* j) {
        ++dentro;
        examinadas.insert(j->objectName());
        if (const QString s = semFoco(j); !s.isEmpty()) achados << s;
        // The window was just opened by the user's action over a window that stays open: no
        // keyboard is handed back in the meantime.
        achados << selecaoAoEntrar(j, t.dialogos(), 20);
        achados << voltasEmCadaPagina(j);
        --dentro;
    }

    // The user's action; a window it shows not modally is examined once it is up.
    void faz(const std::function<void()>& acao) {
        t.dialogos().respostas = std::deque<bool>(8, true);
        t.dialogos().entradas = std::deque<std::optional<QString>>(8, std::nullopt);
        QSet<QWidget*> antes;
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible()) antes.insert(j);
        acao();
        QApplication::processEvents();
        std::vector<QPointer<QWidget>> novas;
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->isVisible() && !antes.contains(j) && qobject_cast<Form*>(j)) novas.emplace_back(j);
        for (const QPointer<QWidget>& j : novas)
            if (j && j->isVisible() && !examinadas.contains(j->objectName())) examina(j);
    }

    static void tecla(QWidget* janela, Qt::Key k) {
        QWidget* f = janela->focusWidget() ? janela->focusWidget() : janela;
        QTest::keyClick(f, k);
        QApplication::processEvents();
    }
};

}  // namespace

TEST(OrdemTab, TheWindowsAScreenOpensFromInsideKeepTheSameRules) {
    test::Shell t;
    registraTodasAsTelas();
    Db::open(arq::cavoro6()).insert("cada", {{"CD", "000001"}, {"A1", "CAF"}, {"A2", "7891000100103"}, {"A3", "Café 500g"},
                                            {"A12", "12,90"}, {"A13", "11,50"}, {"Check2", "0"}, {"A16", "0"}, {"A5", "Mercearia"}});
    Passeio p(t);

    // The sale: the product and client pickers, the item editor, the delivery address, the
    // client's history, the payment and the printing step after it.
    abreTela(QStringLiteral("venda"));
    venda& v = form<venda>();
    p.faz([&] {
        v.a2->setText(QStringLiteral("CAF"));
        v.entraItem();
    });
    p.faz([&] { Passeio::tecla(&v, Qt::Key_F5); });
    p.faz([&] { Passeio::tecla(&v, Qt::Key_F7); });
    p.faz([&] { emit v.Grid1->duploClique(0, 0); });
    p.faz([&] { v.Image6->click(); });
    p.faz([&] { v.Image10->click(); });
    p.faz([&] { Passeio::tecla(&v, Qt::Key_F1); });
    p.nela[QStringLiteral("venda_fecha")] = [&](QWidget* w) {
        auto* f = qobject_cast<venda_fecha*>(w);
        f->A1->setCurrentText(QStringLiteral("Dinheiro"));
        f->entraForma();
        f->entraValor();
        f->saiValor();
        f->a7->setCurrentText(QStringLiteral("ANA"));
        Passeio::tecla(f, Qt::Key_F2);
    };
    p.faz([&] { Passeio::tecla(&v, Qt::Key_F1); });
    p.faz([&] { v.Command1->click(); });  // the sales search
    test::fechaTudo();

    // The NFC-e of the sale just saved: the item list, the consumer's identification (F1), and the
    // NFC-e menu's search, cancellation and voiding.
    abreTela(QStringLiteral("nfe_inicio"));
    p.faz([&] {
        form<nfe_inicio>().A1->setCurrentText(QStringLiteral("000001"));
        form<nfe_inicio>().entrega();
    });
    p.nela[QStringLiteral("nfce_inicio")] = [&](QWidget* w) { Passeio::tecla(w, Qt::Key_F1); };
    p.faz([&] { entregaVendaNfce(QStringLiteral("000001")); });
    p.nela[QStringLiteral("nfce_inicio")] = [&](QWidget* w) { Passeio::tecla(w, Qt::Key_F2); };
    p.faz([&] { entregaVendaNfce(QStringLiteral("000001")); });
    for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3}) {
        abreTela(QStringLiteral("nfe_inicio"));
        form<nfe_inicio>().opcoes();
        p.faz([&] { Passeio::tecla(&form<nfce_menu>(), k); });
        test::fechaTudo();
    }

    // The service order saved: its printing step, payment, status list and client picker.
    Db::open(arq::cavoro15()).insert("cada", {{"a1", "Aberta"}});
    abreTela(QStringLiteral("ordemdeservico_grava"));
    ordemdeservico_grava& os = form<ordemdeservico_grava>();
    os.A1->setText(QStringLiteral("Ana"));
    os.S23->setEditText(QStringLiteral("Aberta"));
    t.dialogos().respostas = std::deque<bool>(8, false);
    os.gravaOrdem();
    ASSERT_FALSE(os.NR->text().isEmpty()) << t.dialogos().ultima().toStdString();
    p.faz([&] { os.imprime(); });
    p.faz([&] { os.recebe(); });
    p.faz([&] { os.statusRegistro(); });
    p.faz([&] { os.cliente(); });
    test::fechaTudo();

    // The stock document's payment; the till's payment methods; a product's categories.
    abreTela(QStringLiteral("estoque_grava"));
    estoque_grava& e = form<estoque_grava>();
    e.A1->setEditText(QStringLiteral("Atacado"));
    e.a2->setText(QStringLiteral("NF 9"));
    e.VV5->setText(QStringLiteral("10,00"));
    p.faz([&] { e.paga(); });
    test::fechaTudo();
    abreTela(QStringLiteral("caixa_grava"));
    p.faz([&] { form<caixa_grava>().formasDePagamento(); });
    test::fechaTudo();
    abreTela(QStringLiteral("produtos_inicial"));
    p.faz([&] { form<produtos_inicial>().novoProduto(); });
    p.faz([&] { form<produtos_grava>().abreCategorias(); });
    p.faz([&] { form<produtos_grava>().abreSubcategorias(); });
    test::fechaTudo();

    // A product already saved: its editor, its quick stock movement and its price look-up detail.
    abreTela(QStringLiteral("produtos_inicial"));
    form<produtos_inicial>().verTodos();
    ASSERT_GT(form<produtos_inicial>().Grid1->rowCount(), 0);
    p.examinadas.remove(QStringLiteral("produtos_grava"));
    p.faz([&] { form<produtos_inicial>().duploClique(0, 0); });
    p.faz([&] { form<produtos_grava>().movimentoRapido(); });
    test::fechaTudo();
    abreTela(QStringLiteral("consultafrm"));
    p.faz([&] {
        form<consultafrm>().primeiros30();
        form<consultafrm>().detalhe(0);
    });
    test::fechaTudo();

    // The till of a day with takings (the sale's cash): opening, and closing with the balance
    // proposed; a user edited from the users' list.
    abreTela(QStringLiteral("caixa_inicial"));
    p.faz([&] { form<caixa_inicial>().abreCaixa(); });
    p.faz([&] { form<caixa_inicial>().fechaCaixa(); });
    test::fechaTudo();
    test::usuario(QStringLiteral("ANA"), QStringLiteral("1234"));
    abreTela(QStringLiteral("usuarios_inicial"));
    form<usuarios_inicial>().verTodos();
    ASSERT_GT(form<usuarios_inicial>().Grid1->rowCount(), 0);
    p.faz([&] { form<usuarios_inicial>().duploClique(0, 0); });
    test::fechaTudo();

    // An order: its client picker, and the follow-up appointment proposed when it is saved with
    // a date to send it.
    abreTela(QStringLiteral("pedido_grava"));
    pedido_grava& pg = form<pedido_grava>();
    p.faz([&] { pg.cliente(); });
    pg.OO3->setText(QStringLiteral("Ana"));
    pg.OO1->setEditText(QStringLiteral("01- Emitido"));
    pg.OO2->setEditText(QStringLiteral("ANA"));
    pg.D2->setText(QStringLiteral("20/12/2026"));
    pg.p1->setText(QStringLiteral("1"));
    pg.p3->setEditText(QStringLiteral("Café 500g"));
    pg.p5->setText(QStringLiteral("12,90"));
    pg.lancaItem();
    p.faz([&] { pg.grava(); });
    ASSERT_FALSE(pg.NR->text().isEmpty()) << t.dialogos().ultima().toStdString();
    test::fechaTudo();

    // The ledgers' groups and the bank slip's client picker.
    for (const char* editor : {"receber_grava", "pagar_grava"}) {
        abreTela(QString::fromLatin1(editor));
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<EditorContas*>(j); c && c->isVisible()) p.faz([&] { c->abreGrupos(); });
        test::fechaTudo();
    }
    abreTela(QStringLiteral("boleto"));
    p.faz([&] { form<boleto>().pesquisaCliente(); });
    test::fechaTudo();

    // A birthday of today: the greeting window and its e-mail.
    test::cliente(QStringLiteral("17"), QStringLiteral("12"));
    abreTela(QStringLiteral("niverx"));
    p.nela[QStringLiteral("niverx")] = [&](QWidget* w) {
        auto* n = qobject_cast<niverx*>(w);
        ASSERT_GT(n->Grid1->rowCount(), 0);
        p.nela[QStringLiteral("niver_indi")] = [&](QWidget* s) { qobject_cast<niver_indi*>(s)->email(); };
        n->abre(0);
        n->abre(0);
    };
    abreTela(QStringLiteral("niverx"));
    test::fechaTudo();

    p.achados.removeDuplicates();
    for (const char* n : {"venda_produto", "venda_cliente", "venda_editar", "venda_entrega", "venda_ver", "venda_fecha", "venda_impe",
                          "venda_pesquisa", "nfce_inicio", "nfce_cpf", "Nfce_gera", "nfce_pesquisa", "nfce_cancela", "nfce_inutiliza",
                          "ordemdeservico_impe", "ordemdeservico_fecha", "ordemdeservico_status", "ordemdeservico_cliente",
                          "estoque_pagamento", "caixa_pgto", "produtos_categoria", "produtos_subcategoria", "receber_grupo",
                          "pagar_grupo", "boleto_cliente", "niver_indi", "enviaemail", "produtos_grava", "entrada_estoque",
                          "consulta_indi", "caixa_abrecx", "caixa_fechacx", "usuarios_grava", "pedido_cli", "agenda_grava"})
        EXPECT_TRUE(p.examinadas.contains(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(p.achados.isEmpty()) << p.achados.join(u'\n').toStdString();
}
