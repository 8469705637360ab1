#pragma once
// How the main window shows its sub-menus (F1 to F4 and their buttons): each call loads the menu
// when it is not loaded (running its load step) or brings the loaded one forward unchanged.
namespace cavoro {

void mostraVendasMenu();  // F1 (the main window sets the hourglass first; the menu puts it back)
void mostraFinanceiro();  // F2
void mostraCadastros();   // F3
void mostraOperacional(); // F4

}  // namespace cavoro
