#include "service_orders/ordemdeservico_saidas.h"

namespace cavoro {

void abreSaidasOS(ordemdeservico_grava&) {}
void abrePagamentoOS(ordemdeservico_grava&) {}

}  // namespace cavoro
