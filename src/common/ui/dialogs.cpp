/*
 * Shows messages, questions, input boxes and modal forms, and holds the caller until the user has
 * answered or closed them. Calls go through the one object held in current(): it starts as the Qt
 * implementation, and instalaDialogs swaps it for another. The boxes take the active window as
 * parent, so they belong to the form in use. recusaCampo builds on the same service: it shows its
 * text first and moves the focus only once the box has closed.
 */
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace cavoro {
namespace {

QMessageBox::Icon qtIcon(Icone i) {
    switch (i) {
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Pergunta: return QMessageBox::Question;
    case Icone::Exclamacao: return QMessageBox::Warning;
    case Icone::Critico: return QMessageBox::Critical;
    case Icone::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

// A message box without a title shows the program's name, as the platform's boxes did.
QString tituloOu(const QString& t) { return t.isEmpty() ? QStringLiteral("Cavoro") : t; }

class RealDialogs final : public Dialogs {
public:
    void mensagem(const QString& texto, Icone icone, const QString& titulo) override {
        QMessageBox box(qtIcon(icone), tituloOu(titulo), texto, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool pergunta(const QString& texto, const QString& titulo) override {
        QMessageBox box(QMessageBox::Question, tituloOu(titulo), texto, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // Only the captions change: the buttons keep their standard codes, so the test against
        // QMessageBox::Yes holds in any language. Esc answers No, because Qt takes the one button
        // with the No role as the escape button.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
        return box.exec() == QMessageBox::Yes;
    }
    bool perguntaPadraoNao(const QString& texto) override {
        QMessageBox box(QMessageBox::Question, tituloOu({}), texto, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    std::optional<QString> entrada(const QString& texto, const QString& titulo, const QString& inicial,
                                   bool mascarado) override {
        QInputDialog d(QApplication::activeWindow());
        d.setWindowTitle(tituloOu(titulo));
        d.setLabelText(texto);
        d.setTextValue(inicial);
        d.setTextEchoMode(mascarado ? QLineEdit::Password : QLineEdit::Normal);
        d.setOkButtonText(QStringLiteral("OK"));
        d.setCancelButtonText(QStringLiteral("Cancelar"));
        // Cancel gives nullopt, while OK on an empty box gives an empty string: a caller must test
        // the optional itself to tell the two apart.
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.textValue();
    }
    void modal(QWidget* form) override {
        if (!form) return;
        if (auto* dlg = qobject_cast<QDialog*>(form)) {
            dlg->exec();
            return;
        }
        // The form may be deleted while the loop runs; the QPointer then turns null and the last
        // line leaves the form alone.
        QPointer<QWidget> f(form);
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
        QEventLoop loop;
        QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
        f->installEventFilter(new ModalCloseWatcher(&loop, f));
        loop.exec();
        if (f) f->setWindowModality(Qt::NonModal);
    }

private:
    // Ends the modal loop when the form is hidden or closed.
    class ModalCloseWatcher : public QObject {
    public:
        ModalCloseWatcher(QEventLoop* loop, QObject* parent) : QObject(parent), loop_(loop) {}
        // Only listens: returning false lets the form handle the event as usual. The watcher goes
        // away through deleteLater because a plain delete would destroy the object whose function
        // is still running; the next modal() call installs a new one.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) {
                loop_->quit();
                deleteLater();
            }
            return false;
        }
    private:
        QEventLoop* loop_;
    };
};

std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> d = std::make_unique<RealDialogs>();
    return d;
}

}  // namespace

Dialogs& dialogs() { return *current(); }

std::unique_ptr<Dialogs> instalaDialogs(std::unique_ptr<Dialogs> d) {
    // The old service is moved out before the slot is refilled, or the assignment would destroy
    // it. The caller now owns it and can put it back with a second call; dropping the result
    // deletes it.
    std::unique_ptr<Dialogs> old = std::move(current());
    current() = d ? std::move(d) : std::make_unique<RealDialogs>();
    return old;
}

// The climb does not stop at the first tab widget: with tabs inside tabs, the inner page comes to
// the front first, then the outer page that holds it.
void focaSelecionado(QWidget* campo) {
    if (!campo) return;
    // A box on a tab that is not shown cannot take the focus: its tab comes to the front first.
    for (QWidget* w = campo->parentWidget(); w; w = w->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(campo)) abas->setCurrentIndex(i);
    campo->setFocus(Qt::OtherFocusReason);
    // A box that kept the focus behind the message gets no focus event: select here.
    if (auto* c = qobject_cast<QComboBox*>(campo); c && c->lineEdit()) c->lineEdit()->selectAll();
    else if (auto* e = qobject_cast<QLineEdit*>(campo)) {
        // The caret at the start, the whole text selected: the text scrolls back to its beginning.
        e->setCursorPosition(int(e->text().size()));
        // With "0,00" the caret goes to 4 and then back 4 while marking, so it ends at 0 with
        // everything selected; selectAll would leave it at the end.
        e->cursorBackward(true, int(e->text().size()));
    } else if (auto* t = qobject_cast<QTextEdit*>(campo)) t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(campo)) p->selectAll();
}

void recusaCampo(QWidget* campo, const QString& texto) {
    dialogs().mensagem(texto);
    focaSelecionado(campo);
}

}  // namespace cavoro
