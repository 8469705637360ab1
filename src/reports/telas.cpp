#include "reports/telas.h"

#include "common/ui/telas.h"
#include "reports/resultados.h"

namespace cavoro {

void registraTelasRelatorios() {
    // One program-wide form: a second opening brings it forward without loading it again.
    registraTela(QStringLiteral("resultados"), [](const QVariantMap&) {
        resultados& r = form<resultados>();
        r.show();
        r.raise();
        r.activateWindow();
        return true;
    });
}

}  // namespace cavoro
