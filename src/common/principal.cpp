/*
 * Holds two callbacks, one that shows the main window and one that reads its name, so callers need
 * not know the window.
 */
#include "common/principal.h"

#include "settings/configuracoes.h"

namespace cavoro {
namespace {
std::function<void()>& mostrador() {
    static std::function<void()> f;
    return f;
}
std::function<std::optional<QString>()>& leitorNome() {
    static std::function<std::optional<QString>()> f;
    return f;
}
}  // namespace

void defineMostraPrincipal(std::function<void()> mostra) { mostrador() = std::move(mostra); }

void mostraPrincipal() {
    if (mostrador()) mostrador()();
}

void defineNomeDoPrincipal(std::function<std::optional<QString>()> le) { leitorNome() = std::move(le); }

// A missing reader or its nullopt falls back to leEmpresa(); an empty string from it counts as an
// answer.
QString nomeDoPrincipal() {
    if (leitorNome())
        if (const std::optional<QString> n = leitorNome()()) return *n;
    return leEmpresa()[QStringLiteral("nome")];
}

}  // namespace cavoro
