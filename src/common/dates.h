#pragma once
// Dates as the program shows them (dd/mm/yyyy) and as data files store them (ISO).
#include <QDate>
#include <QString>

namespace cavoro {

// "dd/mm/yyyy" (or the eight digits ddmmyyyy) to a date; an invalid date when it does not read.
QDate leData(const QString& text);
// A date as "dd/mm/yyyy"; "" for an invalid date.
QString mostraData(const QDate& d);
// What a date box holds: nothing typed (blanks, "_" and the mask's "/" only), a calendar date with
// every digit typed, or anything else: half typed ("12/03/20"), or a day the calendar does not
// have ("31/02/2027"), which is refused, never read as some other day.
enum class DataDigitada { Vazia, Valida, Invalida };
DataDigitada classificaData(const QString& texto);

// The same day one month later or earlier, cut to the month's last day.
QDate somaMeses(const QDate& d, int months);

}  // namespace cavoro
