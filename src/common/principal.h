#pragma once
// The menus and side screens go back to the main window without depending on how it is built:
// the main window registers how it is shown, and the others call mostraPrincipal().
#include <functional>

namespace cavoro {

void defineMostraPrincipal(std::function<void()> mostra);
// Shows the main window (does nothing before one registered itself).
void mostraPrincipal();

}  // namespace cavoro
