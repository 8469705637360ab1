/*
 * Folds text to lower case without accents, and builds comparison, keys, option lookup and LIKE
 * matching on that one folding. UTF-8 input is decoded by next() one code point at a time and
 * passed to dobra(), so the functions agree on which letters are alike. comparaTexto() and
 * casaLike() fold as they go, while chaveUtf8() writes the folded text out for storing or repeated
 * comparison. A change to dobra() changes the keys, so keys stored earlier would no longer match
 * new ones.
 */
#include "common/textfold.h"

#include <QChar>

namespace cavoro {
namespace {

// Latin-1 supplement U+00C0..U+00FF folded to a lower-case base letter (0 = keep, lowered).
constexpr char kLatin1[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // C0-CF
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   0,    // D0-DF
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E0-EF
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   'y'}; // F0-FF

// Decodes one UTF-8 code point at s[i], advancing i. Bad bytes read as themselves.
inline char32_t next(std::string_view s, size_t& i) {
    // The caller must ensure i < s.size(). For "é", bytes C3 A9, the lead byte leaves 3 and the
    // next adds 0x29: 3 * 64 + 41 = 233, or U+00E9.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; return c; }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { ++i; return c; }
    // A sequence cut off by the end of the text gives its lead byte alone and moves one byte on,
    // so the loops here always advance.
    if (i + extra >= s.size()) { ++i; return c; }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) { ++i; return c; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

char32_t dobra(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xFF) {
        const char f = kLatin1[c - 0xC0];
        if (f) return char32_t(f);
    }
    if (c <= 0xFFFF) {
        QChar q{char16_t(c)};
        const QString d = q.decomposition();
        // Only a canonical decomposition is cut to its first character: "Č" becomes "c", while a
        // compatibility form such as the "fi" ligature stays whole.
        if (!d.isEmpty() && q.decompositionTag() == QChar::Canonical) q = d[0];
        return q.toLower().unicode();
    }
    return c;
}

int comparaTexto(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        char32_t x, y;
        // Plain ASCII pairs skip decoding and the call to dobra(), with the same result; one
        // non-ASCII byte on either side sends both through the full path.
        if (ca < 0x80 && cb < 0x80) {
            x = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            y = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            ++i; ++j;
        } else {
            x = dobra(next(a, i));
            y = dobra(next(b, j));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared code points were equal, so the text with something left sorts after: "caf" comes
    // before "Café".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string chaveUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(char((c >= 'A' && c <= 'Z') ? c + 32 : c));
            ++i;
            continue;
        }
        // The folded code point is encoded as UTF-8 again, whose byte order follows code point
        // order; sorting the keys by bytes depends on this.
        const char32_t f = dobra(next(s, i));
        if (f < 0x80) {
            out.push_back(char(f));
        } else if (f < 0x800) {
            out.push_back(char(0xC0 | (f >> 6)));
            out.push_back(char(0x80 | (f & 0x3F)));
        } else if (f < 0x10000) {
            out.push_back(char(0xE0 | (f >> 12)));
            out.push_back(char(0x80 | ((f >> 6) & 0x3F)));
            out.push_back(char(0x80 | (f & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (f >> 18)));
            out.push_back(char(0x80 | ((f >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((f >> 6) & 0x3F)));
            out.push_back(char(0x80 | (f & 0x3F)));
        }
    }
    return out;
}

QString chave(const QString& texto) {
    const QByteArray u = texto.toUtf8();
    const std::string k = chaveUtf8(std::string_view(u.constData(), size_t(u.size())));
    return QString::fromUtf8(k.data(), qsizetype(k.size()));
}

int opcaoDigitada(const QStringList& opcoes, const QString& texto) {
    const QString k = chave(texto.trimmed());
    // An empty key begins every option, so it has to be turned away before the loop.
    if (k.isEmpty()) return -1;
    // The whole option wins over a longer one it begins ("Paga" is never "Pagar"); a beginning
    // names an option only when no other option begins so.
    int prefixo = -1, prefixos = 0;
    for (int i = 0; i < opcoes.size(); ++i) {
        const QString o = chave(opcoes[i]);
        if (o == k) return i;
        // Counting goes on after the first hit, since a later option may still match whole. With
        // "Cartão" and "Carteira", "cart" counts two and gives -1.
        if (o.startsWith(k) && prefixos++ == 0) prefixo = i;
    }
    return prefixos == 1 ? prefixo : -1;
}

QString nomeSemAspas(const QString& nome) {
    QString s = nome;
    // Quotes go before the blanks are skipped, so a blank that stood behind a leading quote is
    // dropped too.
    s.remove(u'\'');
    s.remove(u'"');
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString chaveNome(const QString& nome) { return chave(nomeSemAspas(nome)); }

bool casaLike(std::string_view p, std::string_view t, char32_t escape) {
    // Iterative matcher with back-tracking to the last "%".
    size_t pi = 0, ti = 0;
    // starP is the pattern position just after the last "%", and starT is where the text taken by
    // that "%" ends for now.
    size_t starP = std::string_view::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            size_t pn = pi;
            char32_t pc = next(p, pn);
            if (pc == U'%') {
                starP = pn;
                starT = ti;
                pi = pn;
                continue;
            }
            size_t tn = ti;
            const char32_t tc = next(t, tn);
            bool literal = false;
            // An escaped character loses its wildcard meaning; an escape at the very end of the
            // pattern stands for itself.
            if (pc == escape && pn < p.size()) {
                pc = next(p, pn);
                literal = true;
            }
            if ((!literal && pc == U'_') || dobra(pc) == dobra(tc)) {
                pi = pn;
                ti = tn;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // On a mismatch the last "%" takes one more code point and the rest is tried again. For
        // "%ao" against "acao" this happens twice, after which "ao" matches the end.
        next(t, starT);
        ti = starT;
        pi = starP;
    }
    // The text is used up, so what remains of the pattern may only be "%", which matches nothing
    // as well.
    while (pi < p.size()) {
        size_t pn = pi;
        if (next(p, pn) != U'%') return false;
        pi = pn;
    }
    return true;
}

QString escapaLike(const QString& texto) {
    QString out;
    out.reserve(texto.size() + 4);
    for (QChar c : texto) {
        // The backslash must stay the same as casaLike()'s default escape: "5%" becomes "5\%".
        if (c == u'%' || c == u'_' || c == u'\\') out.append(u'\\');
        out.append(c);
    }
    return out;
}

QString contem(const QString& texto) { return u'%' + escapaLike(texto) + u'%'; }
QString comeca(const QString& texto) { return escapaLike(texto) + u'%'; }

}  // namespace cavoro
