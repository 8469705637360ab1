/*
 * Supplies the fonts, style sheet texts and ready-made labels that give the forms a common look,
 * and builds the coloured title band that closes a form when pressed. The small font functions all
 * go through fonte, and the label functions through legenda, so a change there reaches each of
 * them. montaFaixa assembles the band and hands its closing to fechaAoClicar; it does not place
 * the band in the form, which is left to the caller.
 */
#include "common/ui/estilo.h"

#include "common/ui/forms.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace cavoro {

QFont fonte(const QString& familia, qreal pontos, bool negrito) {
    QFont f(familia);
    // Qt accepts only sizes above zero; fractions such as 15.75 are kept, which an integer point
    // size would lose.
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QFont verdana(qreal pontos, bool negrito) { return fonte(QStringLiteral("Verdana"), pontos, negrito); }
QFont arial(qreal pontos, bool negrito) { return fonte(QStringLiteral("Arial"), pontos, negrito); }
QFont msSansSerif(qreal pontos, bool negrito) { return fonte(QStringLiteral("MS Sans Serif"), pontos, negrito); }

QFont fonteCaixaCadastro() { return verdana(15.75); }
QFont fonteLegendaCadastro() { return arial(11.25, true); }
QFont fonteGrade() { return msSansSerif(9.75, true); }
QFont fonteFaixa() { return verdana(15.75, true); }

// Gives a bare declaration such as "color: #ffffff", with no closing semicolon: a caller adding
// another property must begin it with "; ".
QString corTexto(const QColor& cor) { return QStringLiteral("color: ") + cor.name(); }

// The font is part of the style sheet, so it wins over a setFont on the same button. A size of
// 9.75 is written with a point in any locale, as the style sheet needs.
QString estiloBotao(const QColor& fundo, qreal pontos) {
    return QStringLiteral("QPushButton { background: %1; color: white; font: bold %2pt; border-radius: 6px }")
        .arg(fundo.name())
        .arg(pontos);
}

QLabel* legenda(const QString& texto, QWidget* pai, const QFont& fonte, const QColor& cor) {
    auto* l = new QLabel(texto, pai);
    l->setFont(fonte);
    l->setStyleSheet(corTexto(cor));
    return l;
}

QLabel* legendaCadastro(const QString& texto, QWidget* pai) {
    return legenda(texto, pai, fonteLegendaCadastro(), kCorLegenda);
}

QLabel* legendaVenda(const QString& texto, QWidget* pai) { return legenda(texto, pai, arial(11, true), kCorLegendaVenda); }

// Pads but never cuts: pad("ab", 5, 2) gives two spaces, "ab" and three more, 7 characters in all,
// while a text longer than largura keeps its full length and pushes later columns along.
QString pad(const QString& texto, int largura, int antes) { return QString(antes, u' ') + texto.leftJustified(largura, u' '); }

namespace {

// Unloads its form on a press of the mouse on the object it watches.
class FechaAoClicar : public QObject {
public:
    FechaAoClicar(Form* form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            // Unloading may take the form and this filter with it, so no member is used
            // afterwards. Returning true ends the press here, before it reaches the band.
            form_->descarrega();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    Form* form_;
};

}  // namespace

// The band owns the filter, which goes when the band does. The form is only pointed to, so it must
// live as long as the band.
void fechaAoClicar(Form* form, QWidget* faixa) { faixa->installEventFilter(new FechaAoClicar(form, faixa)); }

Faixa montaFaixa(Form* form, const QString& titulo, const EstiloFaixa& estilo) {
    Faixa f;
    f.Image1 = new QLabel(form);
    f.Image1->setObjectName(QStringLiteral("Image1"));
    f.Image1->setStyleSheet(QStringLiteral("background-color: %1;").arg(estilo.fundo.name()));
    f.Image1->setCursor(Qt::PointingHandCursor);
    if (estilo.altura > 0) f.Image1->setFixedHeight(estilo.altura);
    auto* faixa = new QHBoxLayout(f.Image1);
    auto* rotulo = new QLabel(titulo, f.Image1);
    rotulo->setObjectName(QStringLiteral("titulo"));
    rotulo->setFont(estilo.fonte);
    f.nome = new QLabel(f.Image1);
    f.nome->setObjectName(QStringLiteral("nome"));
    f.nome->setFont(estilo.fonte);
    faixa->addWidget(rotulo);
    faixa->addSpacing(estilo.espaco);
    // The stretch of 1 gives the spare width to the name, which starts empty for the caller to
    // fill, and so keeps the hint and the close mark at the right.
    faixa->addWidget(f.nome, 1);
    QList<QLabel*> textos{rotulo, f.nome};
    if (!estilo.dica.isEmpty()) {
        auto* dica = new QLabel(estilo.dica, f.Image1);
        faixa->addWidget(dica);
        faixa->addSpacing(16);
        textos << dica;
    }
    // The close mark in the band's own font: as plain to see as the title, at the band's right end.
    auto* fecha = new QLabel(estilo.fecha, f.Image1);
    fecha->setObjectName(QStringLiteral("fecha"));
    QFont ff = estilo.fonte;
    ff.setBold(true);
    fecha->setFont(ff);
    faixa->addWidget(fecha, 0, Qt::AlignRight | Qt::AlignVCenter);
    textos << fecha;
    for (QLabel* l : textos) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        // Without this a press on a label would go to the label first, not straight to the band
        // that the filter watches.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    fechaAoClicar(form, f.Image1);
    // A label sizes itself by its own text, not by the layout inside it: without this the band
    // shrinks to a thin line and its title and close mark are cut away.
    if (estilo.altura <= 0) f.Image1->setMinimumHeight(faixa->sizeHint().height());
    return f;
}

}  // namespace cavoro
