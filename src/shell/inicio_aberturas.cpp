// The forms of the other areas that the main window opens. Each opener is the one place where its
// form is shown; the rights check has already run in the command that calls it.
#include "shell/inicio.h"

namespace cavoro {

// F1: hourglass, then the sales menu, not modal.
void inicio::mostraVendasMenu() { pede(QStringLiteral("vendas_menu")); }
void inicio::mostraFinanceiroMenu() { pede(QStringLiteral("financeiro")); }
void inicio::mostraCadastrosMenu() { pede(QStringLiteral("cadastros")); }
void inicio::mostraOperacionalMenu() { pede(QStringLiteral("operacional")); }
// Appointment list, not modal, pointer unchanged.
void inicio::mostraAgendaInicial() { pede(QStringLiteral("agenda_inicial")); }
// Payables list: hourglass, then the list, not modal.
void inicio::mostraPagarInicial() { pede(QStringLiteral("pagar_inicial")); }
// Service-order list: hourglass, then the list, not modal.
void inicio::mostraOrdemDeServico() { pede(QStringLiteral("ordemdeservico")); }
// Results screen, not modal, pointer unchanged.
void inicio::mostraResultados() { pede(QStringLiteral("resultados")); }
// Birthday list, modal.
void inicio::mostraNiverx() { pede(QStringLiteral("niverx")); }

}  // namespace cavoro
