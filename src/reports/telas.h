#pragma once
// The report screens the others open by name: the results screen "resultados".
namespace cavoro {

void registraTelasRelatorios();

}  // namespace cavoro
