#include "catalogue/caixavalor.h"

#include "common/money.h"
#include "common/ui/colanumero.h"
#include "common/ui/estilo.h"
#include "common/ui/procedures.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

namespace cavoro {

CaixaValor::CaixaValor(const QString& nome, const QString& padrao, bool formata, QWidget* parent)
    : QLineEdit(parent), padrao_(padrao), formata_(formata) {
    setObjectName(nome);
    setMaxLength(64);
    setText(padrao);
    QFont f = verdana(14.25);
    setFont(f);
    // A style sheet, so the focus colour of the other boxes never replaces the green.
    setStyleSheet(QStringLiteral("QLineEdit { color: #404040; background-color: #C0FFC0 }"));
    pintaFundo();
    // What is pasted or dropped follows the rule of what is typed.
    colagemNumerica(this);
}

void CaixaValor::pintaFundo() {
    QPalette p = palette();
    p.setColor(QPalette::Base, kCorCaixaValor);
    setPalette(p);
}

QString CaixaValor::textoMostrado() const {
    if (!formata_ || hasFocus()) return text();
    const std::optional<Money> m = Money::parse(text());
    if (!m || text().trimmed().isEmpty()) return text();
    return casas_ > 2 ? m->formatCasas(2, casas_) : m->format(u"#,##0.00");
}

void CaixaValor::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    pintaFundo();  // the focus colour of the other boxes does not apply here
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    aoEntrar_ = text();
    if (!aoFocar_.isNull() && !aoFocar_.isEmpty()) setText(aoFocar_);
    // A click places the caret when the button is pressed, after this event: the whole text is
    // selected again once the button is released.
    selecionaAoSoltar_ = e->reason() == Qt::MouseFocusReason;
    // The whole text selected with the caret at its start, so a typed digit replaces it; queued,
    // because a mouse click places the caret after the focus event.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus()) return;
        setCursorPosition(int(text().size()));
        cursorBackward(true, int(text().size()));
    });
    update();
}

void CaixaValor::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    pintaFundo();
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason && text().isEmpty() &&
        !aoEntrar_.isEmpty() && !padrao_.isEmpty())
        setText(padrao_);
    update();
}

void CaixaValor::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (!selecionaAoSoltar_) return;
    selecionaAoSoltar_ = false;
    if (hasSelectedText()) return;  // the user dragged over a part
    setCursorPosition(int(text().size()));
    cursorBackward(true, int(text().size()));
}

void CaixaValor::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (!t.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = t.at(0);
        if (c.unicode() == 8) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        if (c.isPrint()) {
            int tecla = c.unicode();
            sonumero(text(), tecla);
            if (tecla == 0) return;
            insert(QString(QChar(char16_t(tecla))));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void CaixaValor::paintEvent(QPaintEvent* e) {
    const QString mostrado = textoMostrado();
    if (mostrado == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // The stored text stays in the box; only what is painted is the formatted figure.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(r, int(alignment() | Qt::AlignVCenter), mostrado);
}

}  // namespace cavoro
