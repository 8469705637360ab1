#include "common/contadores.h"

#include <QHash>

namespace cavoro {
namespace {
QHash<QString, RecalculoContador>& registro() {
    static QHash<QString, RecalculoContador> r;
    return r;
}
}  // namespace

void registraRecalculo(const QString& form, RecalculoContador recalculo) {
    if (recalculo) registro().insert(form.toLower(), std::move(recalculo));
    else registro().remove(form.toLower());
}

void recalculaContador(const QString& form, const QString& rotulo) {
    const auto it = registro().constFind(form.toLower());
    if (it == registro().constEnd()) return;
    // A copy: the recomputing may register again while it runs.
    const RecalculoContador r = it.value();
    r(rotulo);
}

}  // namespace cavoro
