#pragma once
// The service-order screens the others open by name: "ordemdeservico" (the list, not modal),
// "ordemdeservico_grava" (the editor, not modal; an empty order the first time).
namespace cavoro {

void registraTelasOrdensServico();

}  // namespace cavoro
