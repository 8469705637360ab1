/*
 * Turns pasted or dropped text into a plain number with a decimal comma and keeps anything else
 * out of the box. An event filter on the box catches the paste key, the context menu, the middle
 * button and drags. Pastes go through colaNumero, which checks the result before inserting; a drop
 * is converted by sonumeroColado, checked in the filter and sent again to the box as a new event.
 * While such an event is being sent, reenviando_ makes the filter stand aside.
 */
#include "common/ui/colanumero.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace cavoro {
namespace {

// Thousands groups: the first of one to three digits, every other of exactly three.
bool agrupado(const QStringList& grupos) {
    // A leading separator gives an empty first group, so ".234.567" is refused here.
    if (grupos.isEmpty() || grupos.front().isEmpty() || grupos.front().size() > 3) return false;
    for (qsizetype i = 1; i < grupos.size(); ++i)
        if (grupos.at(i).size() != 3) return false;
    return true;
}

// A child of the box it watches, so it is destroyed with it.
class FiltroColagem : public QObject {
public:
    explicit FiltroColagem(QLineEdit* caixa) : QObject(caixa), caixa_(caixa) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        // An event the filter itself sends must reach the box; without the flag the converted drop
        // would be caught and converted again without end.
        if (o != caixa_ || reenviando_) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
                if (!caixa_->isReadOnly()) cola(QGuiApplication::clipboard()->text());
                // Consumed even when the box is read-only or the text was refused, so the box's
                // own paste never runs.
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            menu(static_cast<QContextMenuEvent*>(e));
            return true;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // Only platforms with a separate mouse selection paste by middle button; elsewhere the
            // release goes on to the box.
            if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
            if (!caixa_->isReadOnly()) {
                // Dropping the selection first makes the text go in at the point clicked instead
                // of replacing what was selected.
                caixa_->deselect();
                caixa_->setCursorPosition(caixa_->cursorPositionAt(m->position().toPoint()));
                cola(QGuiApplication::clipboard()->text(QClipboard::Selection));
            }
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A move inside the box itself keeps its characters; anything else must be a number.
            auto* d = static_cast<QDropEvent*>(e);
            if (d->source() == caixa_) return false;
            if (d->mimeData()->hasText() && sonumeroColado(d->mimeData()->text())) return false;
            d->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->source() == caixa_) return false;
            const std::optional<QString> n = d->mimeData()->hasText() ? sonumeroColado(d->mimeData()->text())
                                                                      : std::nullopt;
            // The whole text of the box counts here, selected part included, unlike in colaNumero.
            // A box holding "1,5" refuses "2,5" because it would end up with two commas.
            const bool cabe = n && !(n->contains(u',') && caixa_->text().contains(u',')) &&
                              caixa_->text().size() + n->size() <= caixa_->maxLength();
            if (!cabe) {
                d->ignore();
                // The box keeps nothing of the drag: its drop cursor goes away.
                QDragLeaveEvent saiu;
                reenviando_ = true;
                QCoreApplication::sendEvent(caixa_, &saiu);
                reenviando_ = false;
                return true;
            }
            // The box drops the number as it drops any text (at the place pointed at).
            QMimeData numero;
            numero.setText(*n);
            QDropEvent convertido(d->position(), d->possibleActions(), &numero, d->buttons(), d->modifiers());
            convertido.setDropAction(d->dropAction());
            reenviando_ = true;
            QCoreApplication::sendEvent(caixa_, &convertido);
            reenviando_ = false;
            // The drag source learns the outcome from the original event, so the box's answer is
            // carried back to it.
            if (convertido.isAccepted()) d->acceptProposedAction();
            else d->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    void cola(const QString& t) {
        if (!colaNumero(caixa_, t)) QApplication::beep();
    }

    void menu(QContextMenuEvent* e) {
        QMenu* m = caixa_->createStandardContextMenu();
        // The box's own "Paste" item (its text as the box names it, in any language), now ours.
        const QString colar = QCoreApplication::translate("QLineEdit", "&Paste");
        // The item's text may carry its shortcut after a tab, so only the part before the tab is
        // compared. Disconnecting first removes the box's own paste, which would otherwise run as
        // well.
        for (QAction* a : m->actions()) {
            if (a->text().section(u'\t', 0, 0) != colar) continue;
            a->disconnect();
            connect(a, &QAction::triggered, this, [this] { cola(QGuiApplication::clipboard()->text()); });
        }
        // The caller owns the standard menu and popup returns at once, so the menu has to delete
        // itself on closing.
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(e->globalPos());
    }

    QLineEdit* caixa_;
    bool reenviando_ = false;
};

}  // namespace

// Strips, counts the separators, decides which one groups and which one is decimal, then rebuilds.
// "R$ 1.234,56" becomes "1.234,56"; the comma comes last, so the point groups, "1" and "234" pass
// agrupado and the result is "1234,56".
std::optional<QString> sonumeroColado(const QString& colado) {
    QString t;
    for (QChar c : colado)
        if (!c.isSpace()) t.append(c);
    if (t.startsWith(QLatin1String("R$"), Qt::CaseInsensitive)) t.remove(0, 2);
    if (t.isEmpty()) return std::nullopt;
    int pontos = 0, virgulas = 0;
    for (QChar c : t) {
        if (c == u'.') ++pontos;
        else if (c == u',') ++virgulas;
        else if (!(c.unicode() >= '0' && c.unicode() <= '9')) return std::nullopt;
    }
    if (pontos + virgulas == t.size()) return std::nullopt;  // separators alone
    // One separator, whichever: the decimal comma, as a typed point becomes.
    if (pontos + virgulas <= 1) {
        // A lone separator is decimal even before three digits: "1.234" gives "1,234", not 1234.
        t.replace(u'.', u',');
        return t;
    }
    // Thousands groups, with a last separator of the other kind for the decimals.
    const qsizetype ultimoPonto = t.lastIndexOf(u'.'), ultimaVirgula = t.lastIndexOf(u',');
    QChar grupo, decimal;
    // Two or more separators of a single kind can only be grouping; decimal stays null, which
    // below means that there is no decimal part.
    if (virgulas == 0 || pontos == 0) {
        grupo = pontos ? u'.' : u',';
    } else if (virgulas == 1 && ultimaVirgula > ultimoPonto) {
        grupo = u'.';
        decimal = u',';
    } else if (pontos == 1 && ultimoPonto > ultimaVirgula) {
        grupo = u',';
        decimal = u'.';
    } else {
        // Mixed separators in no clear order, such as "1.2,3.4".
        return std::nullopt;
    }
    const qsizetype fim = decimal.isNull() ? t.size() : t.indexOf(decimal);
    const QString inteiro = t.left(fim);
    if (!agrupado(inteiro.split(grupo))) return std::nullopt;
    QString out = QString(inteiro).remove(grupo);
    if (!decimal.isNull()) out += u',' + t.mid(fim + 1);
    return out;
}

bool colaNumero(QLineEdit* caixa, const QString& colado) {
    if (caixa->isReadOnly()) return false;
    const std::optional<QString> n = sonumeroColado(colado);
    if (!n) return false;
    // Works on a copy without the selected text, which the insertion will replace. With "10,50"
    // fully selected, pasting "2,5" leaves nothing to clash with and goes in; a refusal leaves box
    // and selection as they were.
    QString fica = caixa->text();
    if (caixa->hasSelectedText()) fica.remove(caixa->selectionStart(), caixa->selectedText().size());
    if (n->contains(u',') && fica.contains(u',')) return false;
    if (fica.size() + n->size() > caixa->maxLength()) return false;
    caixa->insert(*n);
    return true;
}

void colagemNumerica(QLineEdit* caixa) { caixa->installEventFilter(new FiltroColagem(caixa)); }

}  // namespace cavoro
