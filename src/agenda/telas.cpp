#include "agenda/telas.h"

#include "agenda/agenda_inicial.h"
#include "agenda/niverx.h"
#include "common/ui/dialogs.h"
#include "common/ui/telas.h"

namespace cavoro {

void registraTelasAgenda() {
    registraTela(QStringLiteral("agenda_inicial"), [](const QVariantMap&) {
        mostraAgendaInicial();
        return true;
    });
    registraTela(QStringLiteral("niverx"), [](const QVariantMap&) {
        dialogs().modal(&form<niverx>());
        return true;
    });
}

}  // namespace cavoro
