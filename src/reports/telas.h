#pragma once

namespace cavoro {

// The report forms rela1 ... rela11, each shown modally ("empresa": the company name of the
// reports menu, the first header line of the report).
void registraTelasRelatorios();

}  // namespace cavoro
