/*
 * Converts between UTF-16 text and single bytes; one 32-entry table serves both directions for
 * 0x80 to 0x9F, and other codes equal their character.
 */
#include "common/cp1252.h"

namespace cavoro::cp1252 {
namespace {
// 0x80..0x9F; the undefined positions hold their own number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QChar fromByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

int toByte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // The index found is the offset from 0x80: U+20AC is entry 0 and gives 0x80, while U+0080 is
    // in no entry and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = toByte(c);
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out.append(fromByte(static_cast<unsigned char>(b)));
    return out;
}

}  // namespace cavoro::cp1252
