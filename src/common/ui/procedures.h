#pragma once
// The shared procedures that forms all over the program call: text, date and money helpers.
// The ones that work on widgets (Enter as Tab, completion, stripes, centring) are in formtools.h.
#include <QDate>
#include <QString>
#include <QVariant>

namespace cavoro {

// The program-wide key of the company-name transform. It is part of the stored format of the
// settings record (changing it would make every stored name unreadable), not a secret.
inline const QString kChaveEmpresa = QStringLiteral("CVR");

// Reversible transform of a text with a key over Windows-1252 codes: mode 1 forward, 2 back,
// any other mode gives "". Arithmetic wraps by 255, and the key's last letter never takes part.
QString codifica(const QString& chave, const QString& texto, double modo);

// Keys of a money field: digits and Backspace pass, "." or "," become one comma (refused when the
// text already has one), anything else becomes 0. Writes the result back into `tecla` too.
int sonumero(const QString& textoAtual, int& tecla);

// A date text as the month/day/year text of an SQL date literal: "" is today, eight digits are
// ddmmyyyy, ten characters dd/mm/yyyy; any other length (or a text that is no date) gives "".
QString datasql(const QString& data);

// Number of days in the month of a date (28 to 31); 0 when the text is no date.
int diasdomes(const QDate& data);
int diasdomes(const QString& data);

// Accents off, character for character (the online store's table).
QString tiraacento(const QString& texto);
// Accents off for the fiscal XML ("&" becomes "e", Ñ becomes N).
QString tiraacentoxml(const QString& texto);
// Document number without points, hyphens, slashes, underscores, quotes, parentheses and blanks.
QString limpadoc(const QString& texto);
// Money text for XML: "1.234,56" gives "1234.56"; text that is not a number gives "0".
QString valorponto(const QString& texto);
// Money with thousands separators "#,##0.00"; a null value gives "".
QString formatavalor(const QVariant& valor);
// Path of a special folder by its Windows number, answered from the desktop's own folders.
QString pastaespecial(int csidl);
// CPF check digits of the first nine characters against the last two: "True" or "False";
// "" (after showing the conversion error) when one of the first nine is not a digit.
QString validacpf(const QString& cpf);

// True when a text is a CNPJ of 14 digits with right check digits.
bool validacnpj(const QString& cnpj);

}  // namespace cavoro
