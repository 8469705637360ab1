#pragma once
// The fiscal screens the menus open by name: "nfe_inicio" (the NFC-e start form).
namespace cavoro {

void registraTelasFiscal();

}  // namespace cavoro
