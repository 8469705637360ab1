#pragma once
// Text comparison as the old data engine did it: case and accents ignored, accented letters
// sorted beside their base letter. Used by the collation and LIKE of every data-file connection.
#include <QString>
#include <string_view>

namespace cavoro {

// Compares two UTF-8 texts: negative, zero or positive.
int comparaTexto(std::string_view a, std::string_view b);
// The folded form of one code point (lower case, no accent).
char32_t dobra(char32_t c);
// LIKE with "%" and "_", "\" escaping the next character; case and accents ignored.
bool casaLike(std::string_view padrao, std::string_view texto, char32_t escape = U'\\');
// A typed search text as a LIKE literal: "%", "_" and "\" escaped.
QString escapaLike(const QString& texto);
// "%texto%" with the text escaped: the search "contains".
QString contem(const QString& texto);
// "texto%" with the text escaped: the search "begins with".
QString comeca(const QString& texto);

}  // namespace cavoro
