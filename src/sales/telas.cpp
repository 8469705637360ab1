/*
 * Makes the point of sale available under a name, ignoring the map passed.
 */
#include "sales/telas.h"

#include "common/ui/telas.h"
#include "sales/venda.h"

namespace cavoro {

void registraTelasVendas() {
    registraTela(QStringLiteral("venda"), [](const QVariantMap&) {
        mostraVenda();
        return true;
    });
}

}  // namespace cavoro
