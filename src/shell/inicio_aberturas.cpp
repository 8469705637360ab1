// The forms of the other areas that the main window opens: the menus of shell/menus.h, the
// screens by name through the registry (common/ui/telas.h). The rights check has already run in
// the command that calls them. formPedido() keeps the last form asked for.
#include "common/ui/forms.h"
#include "common/ui/telas.h"
#include "shell/inicio.h"
#include "shell/menus.h"

namespace cavoro {
namespace {
// A list whose opener shows nothing leaves no hourglass behind.
void comAmpulheta(const QString& tela) {
    ampulheta();
    if (!abreTela(tela)) cursorNormal();
}
}  // namespace

// F1: hourglass, then the sales menu, not modal (the menu puts the pointer back).
void inicio::mostraVendasMenu() {
    pede(QStringLiteral("vendas_menu"));
    ampulheta();
    cavoro::mostraVendasMenu();
}
void inicio::mostraFinanceiroMenu() {
    pede(QStringLiteral("financeiro"));
    mostraFinanceiro();
}
void inicio::mostraCadastrosMenu() {
    pede(QStringLiteral("cadastros"));
    mostraCadastros();
}
void inicio::mostraOperacionalMenu() {
    pede(QStringLiteral("operacional"));
    mostraOperacional();
}
// Appointment list, not modal, pointer unchanged.
void inicio::mostraAgendaInicial() {
    pede(QStringLiteral("agenda_inicial"));
    abreTela(QStringLiteral("agenda_inicial"));
}
// Payables list: hourglass, then the list, not modal.
void inicio::mostraPagarInicial() {
    pede(QStringLiteral("pagar_inicial"));
    comAmpulheta(QStringLiteral("pagar_inicial"));
}
// Service-order list: hourglass, then the list, not modal.
void inicio::mostraOrdemDeServico() {
    pede(QStringLiteral("ordemdeservico"));
    comAmpulheta(QStringLiteral("ordemdeservico"));
}
// Results screen, not modal, pointer unchanged.
void inicio::mostraResultados() {
    pede(QStringLiteral("resultados"));
    abreTela(QStringLiteral("resultados"));
}
// Birthday list, modal.
void inicio::mostraNiverx() {
    pede(QStringLiteral("niverx"));
    abreTela(QStringLiteral("niverx"));
}

}  // namespace cavoro
