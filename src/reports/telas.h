#pragma once
// The report screens the others open by name: the results screen "resultados" and the report
// forms rela1 ... rela11, each shown modally ("empresa": the company name of the reports menu,
// the first header line of the report).
namespace cavoro {

void registraTelasRelatorios();

}  // namespace cavoro
