#pragma once
// The stock screens the others open by name: "entrada_estoque" (arguments "codigo",
// "descricao" and "aoGravar", a std::function<void()> run after a saved movement), the movement
// list "estoque_inicial", the document editor "estoque_grava" and the NF-e import "FrmNFe".
namespace cavoro {

void registraTelasEstoque();

}  // namespace cavoro
