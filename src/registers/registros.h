#pragma once
// Ways into the registers, for the registers menu and the side menu of every register form, and
// the counters the registers keep current.
#include "common/ui/menulateral.h"

namespace cavoro {

// The clients and suppliers entries (1 and 2) of the register side menu (abreEntradaRegistro).
bool abreClientes();
bool abreFornecedores();

// After a save or a delete: the registers menu recomputes its client (n1) and supplier (n3) counts.
void avisaContagemClientes();
void avisaContagemFornecedores();

}  // namespace cavoro
