/*
 * Strips a typed phone down to its digits and builds the chat address around them; a phone without
 * usable digits stops it early.
 */
#include "common/conversa.h"

namespace cavoro::conversa {

QString digitos(const QString& fone) {
    QString d;
    for (QChar c : fone)
        if (c >= u'0' && c <= u'9' && !(d.isEmpty() && c == u'0')) d += c;
    return d;
}

QUrl endereco(const QString& base, const QString& fone, const QString& texto) {
    const QString d = digitos(fone);
    if (d.isEmpty()) return {};
    const QString numero = fone.trimmed().startsWith(u'+') ? d : QStringLiteral("55") + d;
    QUrl u(base);
    QString caminho = u.path();
    while (caminho.endsWith(u'/')) caminho.chop(1);
    u.setPath(caminho + QStringLiteral("/send"));
    // The text is escaped before it is joined, so "&" typed in it travels as "%26" and cannot end
    // the value.
    const QByteArray q = "phone=" + numero.toLatin1() + "&text=" + QUrl::toPercentEncoding(texto);
    u.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    return u;
}

}  // namespace cavoro::conversa
