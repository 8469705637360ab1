/*
 * Registers the two service-order screens under their names; each opener ignores the parameters it
 * receives, shows its window and returns true.
 */
#include "service_orders/telas.h"

#include "common/ui/telas.h"
#include "service_orders/ordemdeservico.h"
#include "service_orders/ordemdeservico_grava.h"

namespace cavoro {

void registraTelasOrdensServico() {
    registraTela(QStringLiteral("ordemdeservico"), [](const QVariantMap&) {
        mostraOrdemdeservico();
        return true;
    });
    registraTela(QStringLiteral("ordemdeservico_grava"), [](const QVariantMap&) {
        mostraOrdemGrava();
        return true;
    });
}

}  // namespace cavoro
