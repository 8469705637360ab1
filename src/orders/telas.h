#pragma once
// The order screens the others open by name: "pedido" (the list, not modal), "pedido_grava" (the
// editor; with "numero", that stored order; with "novo", cleared first), "pedido_cli" (the client
// picker of the open editor, modal). An order received elsewhere goes in through
// pedido_grava::recebePedido (orders/pedido_grava.h).
namespace cavoro {

void registraTelasPedidos();

}  // namespace cavoro
