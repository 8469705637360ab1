#pragma once
// The stock screens the others open by name: "entrada_estoque" (arguments "codigo",
// "descricao" and "aoGravar", a std::function<void()> run after a saved movement).
namespace cavoro {

void registraTelasEstoque();

}  // namespace cavoro
