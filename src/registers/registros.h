#pragma once
// Ways into the registers, for the registers menu and the side menu of every register form.
#include "common/ui/menulateral.h"

namespace cavoro {

// The clients and suppliers entries (1 and 2) of the register side menu (abreEntradaRegistro).
bool abreClientes();
bool abreFornecedores();


}  // namespace cavoro
