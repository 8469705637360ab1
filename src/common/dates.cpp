/*
 * Reads, classifies and writes dates by character position. classificaData() checks the shape and
 * leaves the calendar to leData(), so both agree on which days exist.
 */
#include "common/dates.h"

namespace cavoro {

QDate leData(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() == 8) {
        bool ok = true;
        // "12/03/20" also has eight characters; this check refuses it before it is cut up as
        // ddmmyyyy.
        for (QChar c : t) ok = ok && c.isDigit();
        if (!ok) return {};
        return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
    }
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/') return {};
    bool okd = false, okm = false, oky = false;
    const int d = t.left(2).toInt(&okd);
    const int m = t.mid(3, 2).toInt(&okm);
    const int y = t.mid(6, 4).toInt(&oky);
    if (!okd || !okm || !oky) return {};
    return QDate(y, m, d);
}

DataDigitada classificaData(const QString& texto) {
    bool algo = false;
    for (QChar c : texto) algo = algo || (c != u' ' && c != u'/' && c != u'_');
    if (!algo) return DataDigitada::Vazia;
    const QString t = texto.trimmed();
    bool inteira = t.size() == 8 || (t.size() == 10 && t[2] == u'/' && t[5] == u'/');
    // toInt() accepts a sign, as in "+1/03/2027", so every position except the two slashes must be
    // a digit here.
    for (qsizetype i = 0; inteira && i < t.size(); ++i)
        inteira = t[i].isDigit() || (t.size() == 10 && (i == 2 || i == 5));
    return inteira && leData(t).isValid() ? DataDigitada::Valida : DataDigitada::Invalida;
}

QString mostraData(const QDate& d) {
    if (!d.isValid()) return {};
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // The code below writes exactly four year digits; 12026 would lose its first one.
    if (ano < 1000 || ano > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
    // By hand: the locale's formatting costs more than the rest of a report's line.
    QString s(10, Qt::Uninitialized);
    QChar* p = s.data();
    // Fills n places from the right with leading zeros, 7 in two places giving "07", then moves p
    // past them.
    const auto digitos = [&p](int v, int n) {
        for (int i = n - 1; i >= 0; --i, v /= 10) p[i] = QChar(u'0' + v % 10);
        p += n;
    };
    digitos(dia, 2);
    *p++ = u'/';
    digitos(mes, 2);
    *p++ = u'/';
    digitos(ano, 4);
    return s;
}

// A negative count goes back: 31/03/2027 with -1 gives 28/02/2027.
QDate somaMeses(const QDate& d, int months) { return d.addMonths(months); }

}  // namespace cavoro
