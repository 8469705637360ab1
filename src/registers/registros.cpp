#include "registers/registros.h"

#include "common/contadores.h"

namespace cavoro {

bool abreClientes() { return abreEntradaRegistro(1); }
bool abreFornecedores() { return abreEntradaRegistro(2); }

void avisaContagemClientes() { recalculaContador(QStringLiteral("cadastros"), QStringLiteral("n1")); }
void avisaContagemFornecedores() { recalculaContador(QStringLiteral("cadastros"), QStringLiteral("n3")); }

}  // namespace cavoro
