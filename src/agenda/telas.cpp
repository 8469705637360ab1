#include "agenda/telas.h"

#include "agenda/agenda_grava.h"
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
    // The editor: with "cd", that appointment, not modal; with "cliente" (a follow-up another
    // screen proposes: "data", "hora", "cliente", "fone", "tarefa"), modal and unsaved; with
    // neither, modal for a new appointment.
    registraTela(QStringLiteral("agenda_grava"), [](const QVariantMap& a) {
        if (a.contains(QStringLiteral("cliente"))) {
            agenda_grava& g = form<agenda_grava>();
            g.proposta({QString(), a.value(QStringLiteral("data")).toString(), a.value(QStringLiteral("hora")).toString(),
                        a.value(QStringLiteral("cliente")).toString(), a.value(QStringLiteral("fone")).toString(),
                        a.value(QStringLiteral("tarefa")).toString()});
            dialogs().modal(&g);
        } else {
            mostraAgendaGrava(a.value(QStringLiteral("cd")).toString());
        }
        return true;
    });
    registraTela(QStringLiteral("niverx"), [](const QVariantMap&) {
        dialogs().modal(&form<niverx>());
        return true;
    });
}

}  // namespace cavoro
