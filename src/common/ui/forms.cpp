#include "common/ui/forms.h"

#include "common/listafixa.h"
#include "common/programfolder.h"
#include "common/textfold.h"
#include "common/ui/dialogs.h"
#include "common/ui/regradata.h"
#include "common/ui/releitura.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QPointer>
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QSet>
#include <QTextEdit>

namespace cavoro {
namespace {

const char* const kEnterNormal = "cavoroEnterNormal";

// The form a widget belongs to. A window of its own opened over a form (a message or input box, a
// file chooser, a print preview) is not part of it: its keys stay its own, so Enter accepts it and
// Esc closes it, never the form underneath while it is open.
Form* formOf(QObject* o) {
    for (QObject* p = o; p; p = p->parent()) {
        if (auto* f = qobject_cast<Form*>(p)) return f;
        if (auto* w = qobject_cast<QWidget*>(p); w && w->isWindow()) return nullptr;
    }
    return nullptr;
}

bool campoColorido(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

void pintaFundo(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
}

// A window the program hands the keyboard back to: shown, a normal window or dialog, one that
// takes the keyboard (not a notice such as the greeting, a list or a tip).
bool recebeTeclado(const QWidget* w) {
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized()) return false;
    const Qt::WindowType t = w->windowType();
    if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::SplashScreen || t == Qt::Desktop) return false;
    return !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

const char* const kListaFechada = "cavoroListaFechada";  // the refusal of a fixed list
const char* const kVaziaPassa = "cavoroVaziaPassa";

// The editable combo box a key or focus event of `o` is for: the box itself or its line.
QComboBox* comboDe(QObject* o) {
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->isEditable() && c->lineEdit() ? c : nullptr;
    if (auto* c = o ? qobject_cast<QComboBox*>(o->parent()) : nullptr; c && c->isEditable() && c->lineEdit() == o) return c;
    return nullptr;
}

QStringList opcoesDe(const QComboBox* c) {
    QStringList l;
    l.reserve(c->count());
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

// The combo box shows option `i` as its list spells it.
void escolhe(QComboBox* c, int i) {
    if (c->currentIndex() != i) c->setCurrentIndex(i);
    if (c->currentText() != c->itemText(i)) c->setEditText(c->itemText(i));
}

// While a refusal shows its message and gives the focus back, the boxes that lose the focus on
// the way do not run their own check.
bool emRecusaLista = false;

// The fixed-list box that has the keyboard, if any.
QComboBox* listaFechadaComFoco() {
    QComboBox* c = comboDe(QApplication::focusWidget());
    return c && c->property(kListaFechada).isValid() ? c : nullptr;
}

bool passaComoEsta(const QComboBox* combo);

// A save or any other command started while a fixed-list box still has the keyboard (F2 and the
// other function keys, Enter, a click on a picture, which takes no focus) first takes the box's
// text through its check: a text that names no option stops the command there (true: the event
// is taken), its refusal shown once the event has ended (a message box inside a mouse press
// would not paint until the button is let go). An empty text is left to the command's own checks.
bool recusaAntesDoComando(QWidget* alvo) {
    QComboBox* c = listaFechadaComFoco();
    if (!c || (alvo && alvo->window() != c->window())) return false;
    if (c->currentText().trimmed().isEmpty()) return false;
    if (opcaoDigitada(opcoesDe(c), c->currentText()) >= 0 || passaComoEsta(c)) return !confereEscolha(c);
    QPointer<QComboBox> p = c;
    QTimer::singleShot(0, c, [p] {
        if (p && p->isVisible()) confereEscolha(p);
    });
    return true;
}

// Leaving a combo box: a text that names an option is that option; a fixed list refuses any
// other, once the focus has moved (a message box inside a focus change is not safe).
void saiDoCombo(QComboBox* c) {
    const bool fechada = c->property(kListaFechada).isValid();
    const int i = opcaoDigitada(opcoesDe(c), c->currentText());
    if (i >= 0 && (fechada || chave(c->currentText().trimmed()) == chave(c->itemText(i)))) {
        escolhe(c, i);
        return;
    }
    if (!fechada || emRecusaLista) return;
    if (c->currentText().trimmed().isEmpty() && c->property(kVaziaPassa).toBool()) return;
    QPointer<QComboBox> p = c;
    // Not when the keyboard is back in the box meanwhile, nor while another refusal shows (a
    // command the leaving click started refused it already): the box is checked again when it is
    // left.
    QTimer::singleShot(0, c, [p] {
        if (p && p->isVisible() && !p->hasFocus() && !emRecusaLista) confereEscolha(p);
    });
}

// Routes keys to their form first, colours the focused field, turns Enter into Tab, and gives the
// keyboard back when the window that had it closes.
class Comportamento : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
                recente(w);
                ativa_ = w;
                trazidas_.remove(w);
                // A window manager handing the keyboard, after a closing, to a window other than
                // the one the user came from (one listed in the taskbar, hidden behind a menu
                // that is not): it goes on to that one.
                if (devolvendo_ && w != devolvendo_) QTimer::singleShot(0, this, [this] { entregaDevolvida(); });
                // The keyboard arrives in the box with this activation (just after it): only that
                // first arrival is an opening.
                if (abrindo_.contains(w)) QTimer::singleShot(0, this, [this, w] { abrindo_.remove(w); });
            }
            return false;
        case QEvent::Show:
            // The window shown last that takes the keyboard: after a closing it is the one the user
            // goes on in (the next form), even while its activation has not arrived.
            if (auto* w = qobject_cast<QWidget*>(o); w && recebeTeclado(w)) {
                mostrada_ = w;
                ++mudancas_;
                devolvendo_ = nullptr;  // the user goes on in the window shown
                // The window the user came from: the one with the keyboard while the program is
                // the active one. Closing this one hands the keyboard back there.
                if (ativa_ && ativa_ != w && QGuiApplication::applicationState() == Qt::ApplicationActive)
                    origem_[w] = ativa_;
                else
                    origem_.remove(w);
                // A window restored from minimised shows spontaneously: that is no opening, and
                // the caret the user left stays where it was.
                if (!e->spontaneous()) abrindo_.insert(w);
            }
            return false;
        case QEvent::Hide:
            // A window minimised by the user hides spontaneously: that is no closing.
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) abrindo_.remove(w);
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !e->spontaneous()) devolveTeclado(w);
            return false;
        case QEvent::KeyPress: {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isWidgetType()) return false;
            Form* f = formOf(o);
            if (!f) return false;
            // Only the focus widget's event: the form sees each key once.
            if (QApplication::focusWidget() && QApplication::focusWidget() != w && w != f) return false;
            auto* k = static_cast<QKeyEvent*>(e);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if ((enter || (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35)) && recusaAntesDoComando(w)) return true;
            // Enter on a button presses it, as Space does; a check box or an option is a field,
            // which Enter leaves for the next one without changing it.
            const bool marca = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
            if (enter && k->modifiers() == Qt::NoModifier && !k->isAutoRepeat() && !marca) {
                if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled() && b->hasFocus()) {
                    b->click();
                    return true;
                }
            }
            if (f->teclaForm(k)) return true;
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && w != f &&
                !w->property(kEnterNormal).toBool() && k->modifiers() == Qt::NoModifier) {
                if (marca || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                    qobject_cast<QPlainTextEdit*>(w) || (w->parent() && qobject_cast<QComboBox*>(w->parent()))) {
                    int tecla = 13;
                    entertab(f, tecla);
                    return true;
                }
            }
            // Every combo box completes what is typed from its list.
            if (QComboBox* c = comboDe(w); c && completaDigitado(o, e, c)) return true;
            return false;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && campoColorido(w) && formOf(o))
                pintaFundo(w, e->type() == QEvent::FocusIn ? kCorFoco : QColor(Qt::white));
            if (w && e->type() == QEvent::FocusIn && QApplication::overrideCursor()) cursorNormal();
            if (e->type() == QEvent::FocusOut && focoDoUsuario(e) && formOf(o))
                if (QComboBox* c = qobject_cast<QComboBox*>(o); c && comboDe(c)) saiDoCombo(c);
            // A box entered by the keyboard has its whole text selected, so what is typed replaces
            // it. Qt does this for a plain box but puts a masked one's caret on its first blank:
            // a masked box (a date, a document number) is selected as well, once the box's own
            // focus handling has run.
            // The box a screen opens in is met the same way: a form gives it the focus before
            // its window is active, so the keyboard reaches it with the activation, which the
            // forms' own selection (for the user's moves only) leaves alone.
            if (e->type() == QEvent::FocusIn && formOf(o)) {
                const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
                auto* le = qobject_cast<QLineEdit*>(o);
                if (auto* c = qobject_cast<QComboBox*>(o); c && c->isEditable()) le = c->lineEdit();
                const bool abrindo = r == Qt::ActiveWindowFocusReason && w && abrindo_.contains(w->window());
                const bool mascarada = le && !le->inputMask().isEmpty() && (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason);
                if (le && !le->isReadOnly() && (abrindo || mascarada))
                    QTimer::singleShot(0, le, [le] {
                        if (le->hasFocus() && !le->hasSelectedText()) le->selectAll();
                    });
            }
            if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason &&
                formOf(o)) {
                QLineEdit* le = qobject_cast<QLineEdit*>(o);
                if (auto* c = qobject_cast<QComboBox*>(o); c && c->isEditable()) le = c->lineEdit();
                clicado_ = le;
            }
            return false;
        }
        // A box its form selects on entry selects on a click too. The click that brings the focus
        // places the cursor after the form has selected the text (the focus comes first), so the
        // selection is put back once the click ends, unless the press dragged over part of it.
        case QEvent::MouseButtonPress: {
            if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isEnabled() && b->focusPolicy() == Qt::NoFocus &&
                static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && recusaAntesDoComando(b))
                return true;
            QLineEdit* le = clicado_;
            clicado_ = nullptr;
            reseleciona_ = nullptr;
            if (le && o == le && le->hasFocus() && !le->text().isEmpty() && le->selectedText() == le->text())
                reseleciona_ = le;
            return false;
        }
        case QEvent::MouseButtonRelease: {
            QLineEdit* le = reseleciona_;
            if (!le || o != le) return false;
            reseleciona_ = nullptr;
            QTimer::singleShot(0, le, [le] {
                if (le->hasFocus() && !le->hasSelectedText()) le->selectAll();
            });
            return false;
        }
        default:
            return false;
        }
    }

    // A window already shown brought back to the front (a menu or a side-menu key finds it open):
    // no Show comes, yet the user goes on there, as in a window just shown. The window that
    // brought it back and then closes (the finance menu unloading after opening it) hands the
    // keyboard to it, never to the window it came from (the main window behind both).
    void trazida(QWidget* w) {
        if (!w || !w->isWindow() || !w->isVisible() || !recebeTeclado(w)) return;
        if (QApplication::activeWindow() == w) return;
        mostrada_ = w;
        ++mudancas_;
        devolvendo_ = nullptr;
        trazidas_.insert(w);
        if (ativa_ && ativa_ != w && QGuiApplication::applicationState() == Qt::ApplicationActive) origem_[w] = ativa_;
    }

private:
    // The windows in the order they last had the keyboard, the latest first.
    void recente(QWidget* w) {
        janelas_.erase(std::remove_if(janelas_.begin(), janelas_.end(), [w](const QPointer<QWidget>& p) { return !p || p == w; }),
                       janelas_.end());
        janelas_.insert(janelas_.begin(), w);
        if (janelas_.size() > 64) janelas_.pop_back();
    }

    // The window with the keyboard closed (a form, a message, the sign-in): the keyboard goes back
    // to the window the user came from (the menu that opened a report, the form under a
    // message), else to the one used last before it. A window manager left to itself gives it
    // to nothing (the function keys would do nothing until a click) or to a window of its own
    // choice (the main window behind a menu that is not in the taskbar). Nothing is taken from
    // another program: only a window that had the keyboard while the program was the active
    // one hands it on.
    void devolveTeclado(QWidget* fechada) {
        const QPointer<QWidget> origem = origem_.take(fechada);
        if (fechada != ativa_ || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
        QWidget* alvo = nullptr;
        // A window shown and not yet active (the screen the closing one opened) is where the
        // user goes on.
        if (mostrada_ && mostrada_ != fechada && (abrindo_.contains(mostrada_) || trazidas_.contains(mostrada_)) &&
            recebeTeclado(mostrada_))
            alvo = mostrada_;
        if (!alvo && origem && origem != fechada && recebeTeclado(origem)) alvo = origem;
        for (const QPointer<QWidget>& w : janelas_)
            if (!alvo && w && w != fechada && recebeTeclado(w)) alvo = w;
        devolvendo_ = alvo;
        redirecoes_ = 0;
        const quint64 antes = mudancas_;
        const quint64 fechamento = ++fechamentos_;
        // A moment later, so that an activation already asked for (the screen the closing one
        // opened, the main window) has arrived.
        QTimer::singleShot(120, this, [this, antes, fechamento] {
            if (fechamento != fechamentos_) return;  // a later closing decides
            if (mudancas_ != antes) {
                // A window shown since the closing: the user goes on there (its activation may
                // come late on a busy machine).
                devolvendo_ = nullptr;
                if (!QApplication::activeWindow() && recebeTeclado(mostrada_)) {
                    mostrada_->raise();
                    mostrada_->activateWindow();
                }
                return;
            }
            entregaDevolvida();
            // A window manager's own choice arriving later still goes on to the right window.
            QTimer::singleShot(500, this, [this, fechamento] {
                if (fechamento == fechamentos_) devolvendo_ = nullptr;
            });
        });
    }

    // Gives the keyboard to the window of the last closing, unless it already has it or a modal
    // window stands in the way; a few times at most, so a window manager that insists wins.
    void entregaDevolvida() {
        QWidget* alvo = devolvendo_;
        if (!alvo || !recebeTeclado(alvo) || redirecoes_ >= 3) {
            devolvendo_ = nullptr;
            return;
        }
        QWidget* ativa = QApplication::activeWindow();
        if (ativa == alvo) return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != alvo) return;
        ++redirecoes_;
        alvo->raise();
        alvo->activateWindow();
    }

    QPointer<QLineEdit> clicado_;      // the box the last click gave the focus to
    QPointer<QLineEdit> reseleciona_;  // the box whose selection that click took away
    std::vector<QPointer<QWidget>> janelas_;
    QPointer<QWidget> ativa_;  // the window that last had the keyboard
    QPointer<QWidget> mostrada_;  // the window taking the keyboard shown last
    QHash<QWidget*, QPointer<QWidget>> origem_;  // each window shown: the window it was opened from
    QPointer<QWidget> devolvendo_;  // where the last closing hands the keyboard, for a moment
    int redirecoes_ = 0;            // how often that closing moved the keyboard there
    quint64 fechamentos_ = 0;       // closings so far
    QSet<QWidget*> abrindo_;      // windows shown and not yet active (only compared)
    QSet<QWidget*> trazidas_;     // windows brought back to the front and not yet active (only compared)
    quint64 mudancas_ = 0;        // how many such windows were shown so far
};

QPointer<Comportamento> comportamento;

}  // namespace

Form::Form(const QString& nome, QWidget* parent) : QWidget(parent) {
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose, false);
    instalaComportamentoDosForms();
}

void Form::descarrega() {
    descarregado_ = true;
    hide();
    deleteLater();
}

bool Form::teclaForm(QKeyEvent*) { return false; }

void Form::enterNormal(QWidget* w) { w->setProperty(kEnterNormal, true); }

void instalaComportamentoDosForms() {
    if (comportamento || !QCoreApplication::instance()) return;
    comportamento = new Comportamento;
    comportamento->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(comportamento);
}

void entertab(QWidget* form, int& tecla) {
    if (tecla != 13) return;
    tecla = 0;
    if (!form) return;
    // Queued, so the focus moves once the current key event has ended, as a Tab press would.
    QPointer<QWidget> f(form);
    QMetaObject::invokeMethod(
        form,
        [f] {
            if (!f) return;
            QWidget* atual = QApplication::focusWidget();
            if (atual && f->isAncestorOf(atual)) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(atual, &tab);
            } else {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(f, &tab);
            }
        },
        Qt::QueuedConnection);
}

QComboBox* comboEditavel(const QString& nome, qreal pontos, QWidget* pai) {
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setFont(verdana(pontos));
    return c;
}

bool completaDigitado(QObject* o, QEvent* e, QComboBox* c) {
    // The combo box itself holds the focus and hands keys to its line without the line's filters:
    // a filter on either sees the typed key.
    if (e->type() != QEvent::KeyPress || !c->lineEdit() || (o != c->lineEdit() && o != c)) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    int tecla = t.at(0).unicode();
    autocompleta(c, tecla);
    return tecla == 0;
}

bool focoDoUsuario(QEvent* e) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

void autocompleta(QComboBox* combo, int& tecla) {
    if (!combo || !combo->isEditable() || !combo->lineEdit()) return;
    QLineEdit* le = combo->lineEdit();
    // In front of the caret; over a selected text, in front of the selection (the typed key
    // replaces it).
    QString busca = le->text().left(le->hasSelectedText() ? le->selectionStart() : le->cursorPosition());
    if (tecla != 0) busca += QChar(char16_t(tecla));
    if (busca.isEmpty()) return;
    // Case and accents ignored: "deb" finds "DÉBITO". The folding keeps each letter one letter,
    // so the part typed and the part completed split the option where the search ends.
    // An option typed whole is shown as it is, before a longer one it begins ("Paga", not "Pagar").
    const QString k = chave(busca);
    int achado = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString o = chave(combo->itemText(i));
        if (o == k) {
            achado = i;
            break;
        }
        if (achado < 0 && o.startsWith(k)) achado = i;
    }
    if (achado < 0) return;
    combo->setCurrentIndex(achado);
    const QString item = combo->itemText(achado);
    le->setText(item);
    le->setSelection(int(item.size()), int(busca.size()) - int(item.size()));
    tecla = 0;
    // A completion picks a list entry, as a click on it would.
    emit combo->activated(achado);
}

void escolhaDaLista(QComboBox* combo, const QString& mensagem, bool vaziaPassa) {
    combo->setProperty(kListaFechada, mensagem);
    combo->setProperty(kVaziaPassa, vaziaPassa);
}

void escolhaDaLista(QComboBox* combo, const ListaFixa& lista, bool vaziaPassa) {
    combo->clear();
    combo->addItems(lista.opcoes);
    escolhaDaLista(combo, lista.mensagem(), vaziaPassa);
}

bool listaFechada(const QComboBox* combo) { return combo->property(kListaFechada).isValid(); }

bool confereListas(QWidget* janela, const std::function<bool(const QComboBox*)>& deixa) {
    for (QComboBox* c : janela->findChildren<QComboBox*>()) {
        if (!listaFechada(c) || !c->isEnabled() || (deixa && deixa(c))) continue;
        // A box on a tab not shown is checked too: its tab comes forward for the refusal.
        if (!c->isVisibleTo(janela)) {
            if (opcaoDigitada(opcoesDe(c), c->currentText()) >= 0) {
                confereEscolha(c);
                continue;
            }
            for (QTabWidget* t : janela->findChildren<QTabWidget*>())
                for (int i = 0; i < t->count(); ++i)
                    if (t->widget(i)->isAncestorOf(c)) t->setCurrentIndex(i);
            if (!c->isVisibleTo(janela)) continue;  // a box the window never shows
        }
        if (!confereEscolha(c)) return false;
    }
    return true;
}

namespace {

// Whether a fixed list's box may keep its text as it is: an empty one where that passes, or a
// stored value the box still shows as loaded (the record's, not a choice made here).
bool passaComoEsta(const QComboBox* combo) {
    if (combo->currentText().trimmed().isEmpty() && combo->property(kVaziaPassa).toBool()) return true;
    const QVariant g = combo->property(kDataGuardada);
    return g.isValid() && g.toString() == combo->currentText();
}

}  // namespace

bool confereEscolha(QComboBox* combo) {
    const QVariant mensagem = combo->property(kListaFechada);
    if (!mensagem.isValid()) return true;
    const int i = opcaoDigitada(opcoesDe(combo), combo->currentText());
    if (i >= 0) {
        escolhe(combo, i);
        return true;
    }
    if (passaComoEsta(combo)) return true;
    // The message names the choices of a short list when it does not already.
    QString texto = mensagem.toString();
    const QStringList opcoes = opcoesDe(combo);
    if (!opcoes.isEmpty() && opcoes.size() <= 12 && !texto.contains(opcoes.last()))
        texto += QStringLiteral("\nOpções: %1.").arg(nomeiaOpcoes(opcoes));
    emRecusaLista = true;
    recusaCampo(combo, texto);
    emRecusaLista = false;
    return false;
}

void janelaSemMoldura(QWidget* w, const QColor& fundo, int larguraTwips, int alturaTwips) {
    w->setWindowFlag(Qt::FramelessWindowHint);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fundo);
    w->setPalette(pal);
    w->resize(px(larguraTwips), px(alturaTwips));
}

void poeNaFrente(QWidget* janela) {
    releSeMudou(janela);
    if (comportamento) comportamento->trazida(janela);
    janela->show();
    janela->raise();
    janela->activateWindow();
}

void centraliza(QWidget* form) {
    if (!form) return;
    QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // Centred on the part of the screen a taskbar leaves free; a form bigger than that part keeps
    // its top left corner on it, where its title, close mark and first boxes are.
    const QRect r = s->availableGeometry();
    form->move(r.x() + std::max(0, (r.width() - form->width()) / 2), r.y() + std::max(0, (r.height() - form->height()) / 2));
}

void ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void cursorNormal() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

Figura::Figura(const QString& nome, const QString& legenda, QWidget* parent) : QPushButton(legenda, parent) {
    setObjectName(nome);
    setFlat(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

EscolheArquivo& escolheFoto() {
    static EscolheArquivo f = [](const QString& pasta, const QString& nome) -> std::optional<QString> {
        const QString inicial = nome.isEmpty() ? pasta : QDir(pasta).filePath(nome);
        const QString p = QFileDialog::getOpenFileName(nullptr, QString(), inicial,
                                                       QStringLiteral("Arquivos de fotos - JPG (*.jpg)"));
        if (p.isEmpty()) return std::nullopt;
        return p;
    };
    return f;
}

}  // namespace cavoro
