#pragma once
// The accounts screens opened by name: "receber_inicial", "receber_grava", "pagar_inicial",
// "pagar_grava" (the two ledgers' lists and editors), "fluxo" (the cash flow), "boleto" (the bank
// slip).
namespace cavoro {

void registraTelasContas();

}  // namespace cavoro
