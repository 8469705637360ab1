#pragma once
// The catalogue screens the menus open by name: "produtos_inicial", "servicos_inicial".
namespace cavoro {

void registraTelasCatalogo();

}  // namespace cavoro
