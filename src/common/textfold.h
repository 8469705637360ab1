#pragma once
// Text comparison as the old data engine did it: case and accents ignored, accented letters
// sorted beside their base letter. Used by the data layer's TEXTO collation, its chave() and
// parece() functions and the folded key columns it keeps (see common/db.h).
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace cavoro {

// Compares two UTF-8 texts: negative, zero or positive.
int comparaTexto(std::string_view a, std::string_view b);
// The folded form of one code point (lower case, no accent).
char32_t dobra(char32_t c);
// The folded key of a text: every code point folded. Two texts compare equal without regard to
// case and accents exactly when their keys are equal, and keys compared byte by byte sort as
// comparaTexto sorts the texts.
std::string chaveUtf8(std::string_view texto);
QString chave(const QString& texto);
// The option of a list that a typed text names: the one equal to it without regard to case and
// accents ("debito" is "DÉBITO", "paga" is "Paga" beside "Pagar"), else the only one that begins
// with it so ("cart" is "Cartão"); -1 for an empty text, one that names none or a beginning of
// several options. Blanks around the text do not count.
int opcaoDigitada(const QStringList& opcoes, const QString& texto);
// A name as the register editors keep it once its box is left: no apostrophe, no double quote,
// no leading blank (trailing blanks stay).
QString nomeSemAspas(const QString& nome);
// The folded key of that name: two names the editors would keep alike share it (`Tubo 1/2"` and
// "tubo 1/2").
QString chaveNome(const QString& nome);
// LIKE with "%" and "_", "\" escaping the next character; case and accents ignored.
bool casaLike(std::string_view padrao, std::string_view texto, char32_t escape = U'\\');
// A typed search text as a LIKE literal: "%", "_" and "\" escaped.
QString escapaLike(const QString& texto);
// "%texto%" with the text escaped: the search "contains".
QString contem(const QString& texto);
// "texto%" with the text escaped: the search "begins with".
QString comeca(const QString& texto);

}  // namespace cavoro
