#pragma once
// How the main window shows its sub-menus (F1 to F4 and their buttons): each call loads the menu
// when it is not loaded (running its load step) or brings the loaded one forward unchanged.
namespace cavoro {

void mostraVendasMenu();  // F1 (the main window sets the hourglass first; the menu puts it back)
void mostraFinanceiro();  // F2
void mostraCadastros();   // F3
void mostraOperacional(); // F4

// Registers how the menus with counters ("cadastros", "financeiro", "operacional") recompute one
// when a save elsewhere asks for it (common/contadores.h): a menu not loaded is loaded hidden
// first, its load step runs, then the counter is computed again. Once, at the program's start.
void registraContadoresDosMenus();

}  // namespace cavoro
