#pragma once
// The online store's screens opened by name: "loja_inicial" (store menu, not modal), "loja_dados",
// "loja_atualiza", "loja_sincroniza", "loja_vendas" (modal over the menu), "loja_configuracao"
// (the remote databases' installation settings, behind the administrator code) and "sms" (the
// ordering app's form, not modal).
namespace cavoro {

void registraTelasLoja();

}  // namespace cavoro
