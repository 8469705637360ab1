#pragma once
// Windows-1252 single-byte codes. The five bytes the code page leaves undefined map to the
// C1 control characters of the same number, so every byte survives a trip through UTF-8.
#include <QChar>
#include <QString>

namespace cavoro::cp1252 {

// The byte of a character, or -1 when Windows-1252 has no such character.
int toByte(QChar c);
QChar fromByte(unsigned char b);
// The bytes of a text; characters outside the code page become "?".
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

}  // namespace cavoro::cp1252
