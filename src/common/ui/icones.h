#pragma once
// Small pictures drawn by the program for its picture buttons and window marks (a calendar, a
// magnifier, a printer, a folder, an envelope, the record arrows, the close cross ...), so a
// button never depends on a font having a symbol glyph. Each button that shows one also gets a
// tooltip saying what it does.
#include <QColor>
#include <QIcon>
#include <QString>

class QAbstractButton;
class QLabel;

namespace cavoro {

QIcon iconeCalendario();
QIcon iconeLupa();
QIcon iconeImpressora();
QIcon iconePasta();
QIcon iconeEnvelope();
QIcon iconeConversa();  // a green speech bubble with a telephone: a message by WhatsApp
QIcon iconeVolta();  // a bent arrow back
// The record arrows: first, previous, next, last.
QIcon iconePrimeiro();
QIcon iconeAnterior();
QIcon iconeProximo();
QIcon iconeUltimo();
// Marks drawn in `cor`, for the dark bands: an arrow up (send), the close cross, the maximise
// square, the minimise bar, the three bars of a menu.
QIcon iconeEnvia(const QColor& cor);
QIcon iconeFecha(const QColor& cor);
QIcon iconeMaximiza(const QColor& cor);
QIcon iconeMinimiza(const QColor& cor);
QIcon iconeMenu(const QColor& cor);

// Puts `icone` on `b` in place of its caption (or beside `legenda`, when given), with `dica` as
// its tooltip.
void poeIcone(QAbstractButton* b, const QIcon& icone, const QString& dica, const QString& legenda = {});
// The same on a label that works as a mark (`lado` pixels square).
void poeIcone(QLabel* l, const QIcon& icone, const QString& dica, int lado = 20);

}  // namespace cavoro
