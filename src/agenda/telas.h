#pragma once
// The agenda screens the others open by name: "agenda_inicial" (appointment list, not modal),
// "agenda_grava" (the editor, see telas.cpp for its arguments), "niverx" (birthday list, modal).
namespace cavoro {

void registraTelasAgenda();

}  // namespace cavoro
