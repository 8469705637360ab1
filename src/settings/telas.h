#pragma once
// The settings screens the menus open by name ("usuarios_inicial", "empresa"), and what the
// shared pieces read from the settings: the company name without a main window, the mail relay.
namespace cavoro {

void registraTelasConfiguracoes();

}  // namespace cavoro
