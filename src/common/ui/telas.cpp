/*
 * Keeps a table from screen names to the functions that open them, so a screen can be opened by
 * its name alone. Both ways of opening by name end in abreTela, where an interceptor, when set,
 * stands in for the table.
 */
#include "common/ui/telas.h"

#include "common/ui/forms.h"
#include "common/ui/rights.h"

#include <QHash>

namespace cavoro {
namespace {

QHash<QString, AbreTela>& registro() {
    static QHash<QString, AbreTela> r;
    return r;
}

InterceptadorTelas& interceptador() {
    static InterceptadorTelas f;
    return f;
}

}  // namespace

void registraTela(const QString& nome, AbreTela abre) {
    if (abre) registro().insert(nome, std::move(abre));
    else registro().remove(nome);
}

bool telaRegistrada(const QString& nome) { return registro().contains(nome); }

QStringList telasRegistradas() {
    QStringList n = registro().keys();
    // QHash gives its keys in no fixed order.
    n.sort();
    return n;
}

bool abreTela(const QString& nome, const QVariantMap& args) {
    if (interceptador()) return interceptador()(nome, args);
    const auto it = registro().constFind(nome);
    if (it == registro().constEnd()) return false;
    return (*it)(args);
}

bool abreComDireito(const QString& area, bool comAmpulheta, const std::function<bool()>& abre) {
    if (!area.isEmpty() && !direito(area, QStringLiteral("ACESSO"))) return false;
    if (comAmpulheta) ampulheta();
    const bool aberto = abre();
    // After a successful opening cursorNormal is not called here; only a failed one undoes the
    // ampulheta call.
    if (!aberto && comAmpulheta) cursorNormal();
    return aberto;
}

bool abreComDireito(const QString& area, bool comAmpulheta, const QString& nome, const QVariantMap& args) {
    return abreComDireito(area, comAmpulheta, [&] { return abreTela(nome, args); });
}

void defineInterceptadorTelas(InterceptadorTelas f) { interceptador() = std::move(f); }

void defineInterceptadorAbridores(std::function<bool(const QString&)> f) {
    // Wrapped in the lambda below, an empty function would count as set, and the next opening
    // would throw instead of reaching the table.
    if (!f) {
        interceptador() = nullptr;
        return;
    }
    interceptador() = [f = std::move(f)](const QString& nome, const QVariantMap&) { return f(nome); };
}

}  // namespace cavoro
