/*
 * Holds the functions other areas register and calls them on request. Each sits in a static inside
 * its accessor, created on first use, so registering works even during static initialisation. A
 * new registration replaces the previous one, and an empty function removes it.
 */
#include "common/ui/principal.h"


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
std::function<QString()>& leitorEmpresa() {
    static std::function<QString()> f;
    return f;
}
std::function<void(const QString&)>& escritor() {
    static std::function<void(const QString&)> f;
    return f;
}
}  // namespace

void defineMostraPrincipal(std::function<void()> mostra) { mostrador() = std::move(mostra); }

void mostraPrincipal() {
    if (mostrador()) mostrador()();
}

void defineNomeDoPrincipal(std::function<std::optional<QString>()> le) { leitorNome() = std::move(le); }

QString nomeDoPrincipal() {
    // Only nullopt or a missing reader falls through to the settings reader; an empty name from
    // the main window is returned as it is.
    if (leitorNome())
        if (const std::optional<QString> n = leitorNome()()) return *n;
    return leitorEmpresa() ? leitorEmpresa()() : QString();
}

void defineNomeDaEmpresa(std::function<QString()> le) { leitorEmpresa() = std::move(le); }

void defineEscreveNomeDoPrincipal(std::function<void(const QString&)> escreve) { escritor() = std::move(escreve); }

void escreveNomeDoPrincipal(const QString& nome) {
    if (escritor()) escritor()(nome);
}

}  // namespace cavoro
