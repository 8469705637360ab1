/*
 * Registers the screen name "nfe_inicio" with a handler that shows its form and returns true.
 */
#include "fiscal/telas.h"

#include "common/ui/telas.h"
#include "fiscal/nfe_inicio.h"

namespace cavoro {

void registraTelasFiscal() {
    registraTela(QStringLiteral("nfe_inicio"), [](const QVariantMap&) {
        form<nfe_inicio>().show();
        return true;
    });
}

}  // namespace cavoro
