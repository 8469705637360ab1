#pragma once
// The click-to-chat address the sale and the birthday greeting open in the browser.
#include <QString>
#include <QUrl>

namespace cavoro::conversa {

// The phone's digits without leading zeros (a trunk prefix: "019 99999-0000" is 19 99999 0000);
// "" when it has none.
QString digitos(const QString& fone);

// base (any number of "/" at its end) + "/send?phone=<number>&text=<texto>", every value
// percent-encoded in UTF-8. The number is 55 and the phone's digits; a phone written with "+"
// carries its own country code ("+55 11 ..."), so its digits go as they are. An empty address
// when the phone holds no digit.
QUrl endereco(const QString& base, const QString& fone, const QString& texto);

}  // namespace cavoro::conversa
