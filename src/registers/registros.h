#pragma once
// Ways into the registers of people, for the registers menu and the side menus of every register
// form, and the side-menu entries those forms share.
namespace cavoro {

// The clients entry: the rights check ("CLIENTES", "ACESSO"); when it passes, the hourglass and the
// client list shown, not modally (it fills itself and puts the normal pointer back). True when shown.
bool abreClientes();
// The suppliers entry: the same with "FORNECEDORES" and the supplier list.
bool abreFornecedores();

// Entry n (1 clients ... 6 company) of the register side menu: its rights check, its pointer and its
// screen. True when the screen was shown.
bool abreEntradaRegistro(int n);

// The registers menu recomputes its client (n1) and supplier (n3) counts after a save or a delete.
void avisaContagemClientes();
void avisaContagemFornecedores();

}  // namespace cavoro
