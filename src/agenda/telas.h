#pragma once
// The agenda screens the others open by name: "agenda_inicial" (appointment list, not modal),
// "niverx" (birthday list, modal).
namespace cavoro {

void registraTelasAgenda();

}  // namespace cavoro
