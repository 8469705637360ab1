#pragma once
// The stock screens the others open by name: "entrada_estoque" (arguments "codigo",
// "descricao" and "aoGravar", a std::function<void()> run after a saved movement), the movement
// list "estoque_inicial", the document editor "estoque_grava", the NF-e import "FrmNFe", the price
// lookup "consultafrm" and its product detail "consulta_indi" ("codigo" and "nome").
namespace cavoro {

void registraTelasEstoque();

}  // namespace cavoro
