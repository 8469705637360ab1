/*
 * agora() and hoje() both read one shared override, which wins over the system clock while it is
 * valid.
 */
#include "common/clock.h"

namespace cavoro {
namespace {
QDateTime& fixed() {
    static QDateTime f;
    return f;
}
}  // namespace

QDateTime agora() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
QDate hoje() { return agora().date(); }
void fixaRelogio(const QDateTime& when) { fixed() = when; }

}  // namespace cavoro
