/*
 * Gives each of the four sub-menu classes a plain function that hands its type to the mostraMenu
 * template.
 */
#include "shell/menus.h"

#include "shell/cadastros.h"
#include "shell/financeiro.h"
#include "shell/operacional.h"
#include "shell/vendas_menu.h"

namespace cavoro {

void mostraVendasMenu() { mostraMenu<vendas_menu>(); }
void mostraFinanceiro() { mostraMenu<financeiro>(); }
void mostraCadastros() { mostraMenu<cadastros>(); }
void mostraOperacional() { mostraMenu<operacional>(); }

}  // namespace cavoro
