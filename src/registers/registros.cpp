/*
 * Opens the two registers by their side menu entry numbers.
 */
#include "registers/registros.h"


namespace cavoro {

bool abreClientes() { return abreEntradaRegistro(1); }
bool abreFornecedores() { return abreEntradaRegistro(2); }

}  // namespace cavoro
