#pragma once
// The register screens the menus open by name: "clientes_inicial", "fornecedores_inicial".
namespace cavoro {

void registraTelasCadastros();

}  // namespace cavoro
