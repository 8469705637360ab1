#include "common/ui/icones.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace cavoro {

namespace {

const QColor kTraco(0x1f, 0x3a, 0x68);

template <typename Desenho>
QIcon desenha(Desenho d) {
    QPixmap p(40, 40);  // drawn at twice the size shown, sharp on a scaled screen too
    p.fill(Qt::transparent);
    {
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(2, 2);
        d(g);
    }
    return QIcon(p);
}

}  // namespace

QIcon iconeCalendario() {
    static const QIcon i = desenha([](QPainter& g) {
        g.setPen(QPen(kTraco, 1.5));
        g.setBrush(Qt::white);
        g.drawRoundedRect(QRectF(2, 4, 16, 14), 2, 2);
        g.fillRect(QRectF(2.75, 4.75, 14.5, 4), QColor(0xc0, 0x39, 0x2b));
        g.drawLine(QPointF(6, 2), QPointF(6, 6));
        g.drawLine(QPointF(14, 2), QPointF(14, 6));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x40, 0x40, 0x40));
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

void poeIcone(QAbstractButton* b, const QIcon& icone, const QString& dica) {
    b->setText(QString());
    b->setIcon(icone);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(dica);
}

}  // namespace cavoro
