#pragma once
// The sales screens the menus open by name: "venda" (the point of sale).
namespace cavoro {

void registraTelasVendas();

}  // namespace cavoro
