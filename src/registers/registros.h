#pragma once
// Ways into the registers, for the registers menu and the side menu of every register form, and
// the counters the registers keep current.
namespace cavoro {

// Entry n (1 clients, 2 suppliers, 3 products, 4 services, 5 users, 6 company) of the register side
// menu: the rights check (its area, "ACESSO"); when it passes, the hourglass for the clients,
// suppliers and products entries, then the screen shown through its opener (shell/abridores.h),
// not modally (shell/abridores.h, abreComDireito). True when shown.
bool abreEntradaRegistro(int n);
// The clients and suppliers entries (1 and 2).
bool abreClientes();
bool abreFornecedores();

// After a save or a delete: the registers menu recomputes its client (n1) and supplier (n3) counts.
void avisaContagemClientes();
void avisaContagemFornecedores();

}  // namespace cavoro
