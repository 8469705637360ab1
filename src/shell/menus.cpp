#include "shell/menus.h"

#include "common/contadores.h"

#include "shell/cadastros.h"
#include "shell/financeiro.h"
#include "shell/operacional.h"
#include "shell/vendas_menu.h"

namespace cavoro {

void mostraVendasMenu() { mostraMenu<vendas_menu>(); }
void mostraFinanceiro() { mostraMenu<financeiro>(); }
void mostraCadastros() { mostraMenu<cadastros>(); }
void mostraOperacional() { mostraMenu<operacional>(); }

void registraContadoresDosMenus() {
    registraRecalculo(QStringLiteral("cadastros"), [](const QString& r) { recalculaRotulo<cadastros>(r); });
    registraRecalculo(QStringLiteral("financeiro"), [](const QString& r) { recalculaRotulo<financeiro>(r); });
    registraRecalculo(QStringLiteral("operacional"), [](const QString& r) { recalculaRotulo<operacional>(r); });
}

}  // namespace cavoro
