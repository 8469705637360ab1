#include "common/principal.h"

namespace cavoro {
namespace {
std::function<void()>& mostrador() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void defineMostraPrincipal(std::function<void()> mostra) { mostrador() = std::move(mostra); }

void mostraPrincipal() {
    if (mostrador()) mostrador()();
}

}  // namespace cavoro
