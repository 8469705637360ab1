#include "common/dates.h"

namespace cavoro {

QDate leData(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() == 8) {
        bool ok = true;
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

QString mostraData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate somaMeses(const QDate& d, int months) { return d.addMonths(months); }

}  // namespace cavoro
