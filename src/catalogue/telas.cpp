/*
 * Registers an opener for each catalogue list under a text name; the form is fetched only when the
 * opener runs, which then returns true.
 */
#include "catalogue/telas.h"

#include "catalogue/produtos_telas.h"
#include "catalogue/servicos_telas.h"
#include "common/ui/telas.h"

namespace cavoro {

void registraTelasCatalogo() {
    registraTela(QStringLiteral("produtos_inicial"), [](const QVariantMap&) {
        form<produtos_inicial>().abre();
        return true;
    });
    registraTela(QStringLiteral("servicos_inicial"), [](const QVariantMap&) {
        form<servicos_inicial>().abre();
        return true;
    });
}

}  // namespace cavoro
