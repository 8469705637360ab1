/*
 * Ties text names to the functions that open the report screens, so a caller needs only a name and
 * a QVariantMap, not the header of the screen. An entry can be opened by name only after
 * registraTelasRelatorios has run.
 */
#include "reports/telas.h"

#include "common/ui/telas.h"
#include "reports/rela10.h"
#include "reports/rela11.h"
#include "reports/rela2.h"
#include "reports/rela3.h"
#include "reports/rela9.h"
#include "reports/rela_contas.h"
#include "reports/rela_periodo.h"
#include "reports/resultados.h"

namespace cavoro {

void registraTelasRelatorios() {
    // One program-wide form: a second opening brings it forward without loading it again.
    registraTela(QStringLiteral("resultados"), [](const QVariantMap&) {
        poeNaFrente(&form<resultados>());
        return true;
    });
    // Each entry is the template instantiated for one form class; the map goes straight to
    // mostraRelatorio, while the entry above ignores it.
    registraTela(QStringLiteral("rela1"), &mostraRelatorio<rela1>);
    registraTela(QStringLiteral("rela2"), &mostraRelatorio<rela2>);
    registraTela(QStringLiteral("rela3"), &mostraRelatorio<rela3>);
    registraTela(QStringLiteral("rela4"), &mostraRelatorio<rela4>);
    registraTela(QStringLiteral("rela5"), &mostraRelatorio<rela5>);
    registraTela(QStringLiteral("rela6"), &mostraRelatorio<rela6>);
    registraTela(QStringLiteral("rela7"), &mostraRelatorio<rela7>);
    registraTela(QStringLiteral("rela8"), &mostraRelatorio<rela8>);
    registraTela(QStringLiteral("rela9"), &mostraRelatorio<rela9>);
    registraTela(QStringLiteral("rela10"), &mostraRelatorio<rela10>);
    registraTela(QStringLiteral("rela11"), &mostraRelatorio<rela11>);
}

}  // namespace cavoro
