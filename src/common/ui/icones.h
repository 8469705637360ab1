#pragma once
// Small pictures drawn by the program for its picture buttons (a calendar, a magnifier, a
// printer), so a button never depends on a font having a symbol glyph. Each button that shows one
// also gets a tooltip saying what it does.
#include <QIcon>
#include <QString>

class QAbstractButton;

namespace cavoro {

QIcon iconeCalendario();
QIcon iconeLupa();
QIcon iconeImpressora();

// Puts `icone` on `b` in place of its caption, with `dica` as its tooltip.
void poeIcone(QAbstractButton* b, const QIcon& icone, const QString& dica);

}  // namespace cavoro
