/*
 * Draws the program's small pictures with vector strokes on a 20 by 20 grid and hands them out as
 * icons. The drawing functions pass their strokes to one helper that prepares the canvas; the
 * record arrows and the coloured marks go through a second layer that sets what they share.
 * Pictures with fixed colours are drawn on first use and kept, while marks are drawn anew at each
 * call because their colour is an argument. The last two functions put an icon on a button or a
 * label.
 */
#include "common/ui/icones.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace cavoro {

namespace {

const QColor kTraco(0x1f, 0x3a, 0x68);

// Runs `d` on a transparent canvas whose coordinates go from 0 to 20 both ways; the scale doubles
// them, so point (10, 10) lands on pixel (20, 20), the middle.
template <typename Desenho>
QIcon desenha(Desenho d) {
    QPixmap p(40, 40);  // drawn at twice the size shown, sharp on a scaled screen too
    p.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
        // should not be copied while it is being painted.
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(2, 2);
        d(g);
    }
    return QIcon(p);
}

}  // namespace

QIcon iconeCalendario() {
    // A pixmap needs the running GUI application, so the picture is built inside the function at
    // the first call and not as a global.
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 1.5));
        g.setBrush(Qt::white);
        g.drawRoundedRect(QRectF(2, 4, 16, 14), 2, 2);
        // The band is inset by 0.75, half the pen's width, so it fills the frame up to its outline
        // without covering it.
        g.fillRect(QRectF(2.75, 4.75, 14.5, 4), QColor(0xc0, 0x39, 0x2b));
        g.drawLine(QPointF(6, 2), QPointF(6, 6));
        g.drawLine(QPointF(14, 2), QPointF(14, 6));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x40, 0x40, 0x40));
        // Squares start at x 5, 9 and 13 and at y 11 and 14.5, which keeps them below the band and
        // inside the frame.
        for (int linha = 0; linha < 2; ++linha)
            for (int coluna = 0; coluna < 3; ++coluna) g.drawRect(QRectF(5 + coluna * 4, 11 + linha * 3.5, 2, 2));
    });
    return i;
}

QIcon iconeLupa() {
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 2));
        g.setBrush(QColor(0xdd, 0xee, 0xff));
        g.drawEllipse(QRectF(2.5, 2.5, 10.5, 10.5));
        g.setPen(QPen(kTraco, 3.2, Qt::SolidLine, Qt::RoundCap));
        // The handle starts about 6 units from the lens centre, within the rim's stroke (4.25 to
        // 6.25), so no gap shows between them. Its round cap ends at 19.1, still on the canvas.
        g.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
    });
    return i;
}

QIcon iconeImpressora() {
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 1.3));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(5.5, 2, 9, 6));  // the sheet going in
        g.setBrush(QColor(0x9a, 0xa5, 0xb5));
        // Order matters here: the body covers the foot of the first sheet, and the second sheet is
        // then drawn over the body.
        g.drawRoundedRect(QRectF(1.5, 7, 17, 8), 1.5, 1.5);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(5.5, 12, 9, 6.5));  // the printed sheet
        g.setPen(QPen(kTraco, 1));
        g.drawLine(QPointF(7, 14.5), QPointF(13, 14.5));
        g.drawLine(QPointF(7, 16.5), QPointF(12, 16.5));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x2e, 0xa0, 0x43));
        g.drawEllipse(QRectF(15, 9, 2, 2));
    });
    return i;
}

QIcon iconePasta() {
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 1.2));
        g.setBrush(QColor(0xe0, 0xa8, 0x30));
        QPainterPath fundo;  // the back with its tab
        fundo.moveTo(2, 16.5);
        fundo.lineTo(2, 4);
        fundo.lineTo(7.5, 4);
        fundo.lineTo(9.5, 6);
        fundo.lineTo(18, 6);
        fundo.lineTo(18, 16.5);
        fundo.closeSubpath();
        g.drawPath(fundo);
        g.setBrush(QColor(0xf6, 0xc9, 0x5a));
        // Shares its bottom corners with the back, but its top edge is shifted right, from 4 to
        // 19.5, which makes the folder look open.
        QPainterPath frente;
        frente.moveTo(2, 16.5);
        frente.lineTo(4, 8.5);
        frente.lineTo(19.5, 8.5);
        frente.lineTo(18, 16.5);
        frente.closeSubpath();
        g.drawPath(frente);
    });
    return i;
}

QIcon iconeEnvelope() {
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 1.3));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(2, 4.5, 16, 11));
        // drawPath fills even an open path, as if it were closed; without a brush just the flap's
        // two lines are drawn.
        g.setBrush(Qt::NoBrush);
        QPainterPath aba;
        aba.moveTo(2, 4.5);
        aba.lineTo(10, 11);
        aba.lineTo(18, 4.5);
        g.drawPath(aba);
        // The lower folds stop at y 9.5, where the flap's line passes (about 9.4 at x 8), so they
        // meet it without crossing.
        g.drawLine(QPointF(2, 15.5), QPointF(8, 9.5));
        g.drawLine(QPointF(18, 15.5), QPointF(12, 9.5));
    });
    return i;
}

QIcon iconeConversa() {
    static const QIcon i = desenha([](QPainter& g) {
        const QColor verde(0x25, 0xd3, 0x66);
        g.setPen(QPen(verde.darker(130), 1));
        g.setBrush(verde);
        QPainterPath balao;
        balao.addEllipse(QRectF(2, 1.5, 16, 15.5));
        balao.moveTo(4, 13);
        balao.lineTo(2, 18.5);
        balao.lineTo(8, 16);
        // simplified() turns the ellipse and the tail overlapping it into one path with no
        // crossing edges before it is outlined and filled.
        g.drawPath(balao.simplified());
        // The handset, white, lying across the bubble.
        g.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath fone;
        fone.moveTo(7, 6);
        fone.quadTo(7.5, 11.5, 13.5, 12.5);
        // The bubble's green brush is still set and would fill the area between the curve and its
        // chord.
        g.setBrush(Qt::NoBrush);
        g.drawPath(fone);
    });
    return i;
}

QIcon iconeVolta() {
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        QPainterPath curva;
        curva.moveTo(16, 4);
        curva.lineTo(16, 9);
        curva.quadTo(16, 13, 12, 13);
        curva.lineTo(5, 13);
        g.drawPath(curva);
        g.setPen(Qt::NoPen);
        g.setBrush(kTraco);
        // The head is centred on the shaft's y of 13, and the shaft ends at x 5, inside the head,
        // so its round cap is hidden.
        g.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 8.5), QPointF(7, 17.5)}));
    });
    return i;
}

namespace {

// A triangle pointing left or right, with a bar before it when `barra`.
QIcon seta(bool direita, bool barra) {
    return desenha([=](QPainter& g) {
        g.setPen(Qt::NoPen);
        g.setBrush(kTraco);
        if (!direita) {
            // The left arrow is the right one mirrored: x becomes 20 - x, so 5 lands on 15. The
            // shift has to come before the scale, or the drawing would fall off the canvas.
            g.translate(20, 0);
            g.scale(-1, 1);
        }
        // With the bar, which stands past the tip at 15 to 17.2, the triangle starts further back,
        // so both variants stay centred near x 11 (near 9 when mirrored).
        const qreal x = barra ? 5 : 6.5;
        g.drawPolygon(QPolygonF({QPointF(x, 4), QPointF(x + 9, 10), QPointF(x, 16)}));
        if (barra) g.drawRect(QRectF(15, 4, 2.2, 12));
    });
}

// Sets the common look of the marks, a two-unit outline in `cor` with square ends and no fill,
// before `d` draws; `d` may change it. Capturing by reference works because desenha runs the
// drawing before it returns.
template <typename Desenho>
QIcon marca(const QColor& cor, Desenho d) {
    return desenha([&](QPainter& g) {
        g.setPen(QPen(cor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        g.setBrush(Qt::NoBrush);
        d(g);
    });
}

}  // namespace

QIcon iconePrimeiro() {
    static const QIcon i = seta(false, true);
    return i;
}

QIcon iconeAnterior() {
    static const QIcon i = seta(false, false);
    return i;
}

QIcon iconeProximo() {
    static const QIcon i = seta(true, false);
    return i;
}

QIcon iconeUltimo() {
    static const QIcon i = seta(true, true);
    return i;
}

QIcon iconeEnvia(const QColor& cor) {
    return marca(cor, [&](QPainter& g) {
        // This mark is a solid shape, so the outline and empty brush set by marca are swapped for
        // a fill.
        g.setPen(Qt::NoPen);
        g.setBrush(cor);
        g.drawPolygon(QPolygonF({QPointF(10, 2), QPointF(17, 10), QPointF(13, 10), QPointF(13, 17), QPointF(7, 17),
                                 QPointF(7, 10), QPointF(3, 10)}));
    });
}

QIcon iconeFecha(const QColor& cor) {
    return marca(cor, [](QPainter& g) {
        g.drawLine(QPointF(5, 5), QPointF(15, 15));
        g.drawLine(QPointF(15, 5), QPointF(5, 15));
    });
}

QIcon iconeMaximiza(const QColor& cor) {
    // The stroke is centred on the edge, so the square covers 3 to 17; the minimise bar, with its
    // square caps, spans the same width.
    return marca(cor, [](QPainter& g) { g.drawRect(QRectF(4, 4, 12, 12)); });
}

QIcon iconeMinimiza(const QColor& cor) {
    return marca(cor, [](QPainter& g) { g.drawLine(QPointF(4, 15), QPointF(16, 15)); });
}

QIcon iconeMenu(const QColor& cor) {
    return marca(cor, [](QPainter& g) {
        // Bars two units thick and five apart leave gaps of three.
        for (qreal y : {5.0, 10.0, 15.0}) g.drawLine(QPointF(3, y), QPointF(17, y));
    });
}

void poeIcone(QAbstractButton* b, const QIcon& icone, const QString& dica, const QString& legenda) {
    // An empty `legenda` wipes any caption the button had, leaving the icon alone.
    b->setText(legenda);
    b->setIcon(icone);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(dica);
}

void poeIcone(QLabel* l, const QIcon& icone, const QString& dica, int lado) {
    // The text is cleared first because setting a label's text discards its pixmap.
    l->setText(QString());
    // An icon does not enlarge its pixmap, so a `lado` above the 40 pixels drawn here gives no
    // bigger picture.
    l->setPixmap(icone.pixmap(QSize(lado, lado)));
    l->setToolTip(dica);
}

}  // namespace cavoro
