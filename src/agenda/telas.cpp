#include "agenda/telas.h"

#include "agenda/agenda_grava.h"
#include "agenda/agenda_inicial.h"
#include "agenda/niverx.h"
#include "common/ui/dialogs.h"
#include "common/ui/telas.h"

#include <QPointer>

namespace cavoro {

void registraTelasAgenda() {
    registraTela(QStringLiteral("agenda_inicial"), [](const QVariantMap&) {
        mostraAgendaInicial();
        return true;
    });
    // The editor: with "cd", that appointment, not modal; with "cliente" (a follow-up another
    // screen proposes: "data", "hora", "cliente", "fone", "tarefa"), modal and unsaved, in an
    // editor of its own, so an appointment open in the agenda's editor is never written over;
    // with neither, modal for a new appointment.
    registraTela(QStringLiteral("agenda_grava"), [](const QVariantMap& a) {
        if (a.contains(QStringLiteral("cliente"))) {
            QPointer<agenda_grava> g = new agenda_grava;
            g->carrega();
            g->proposta({QString(), a.value(QStringLiteral("data")).toString(), a.value(QStringLiteral("hora")).toString(),
                         a.value(QStringLiteral("cliente")).toString(), a.value(QStringLiteral("fone")).toString(),
                         a.value(QStringLiteral("tarefa")).toString()});
            dialogs().modal(g);
            if (g && !g->descarregado()) g->descarrega();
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
