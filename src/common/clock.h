#pragma once
// The program's idea of now. Tests fix it so that "today" is known.
#include <QDate>
#include <QDateTime>

namespace cavoro {

QDateTime agora();
QDate hoje();
// Fixes the clock at `when` (an invalid value gives the real clock back).
void fixaRelogio(const QDateTime& when);

}  // namespace cavoro
