#pragma once
// The accounts screens opened by name: "receber_inicial", "receber_grava", "pagar_inicial",
// "pagar_grava" (the two ledgers' lists and editors).
namespace cavoro {

void registraTelasContas();

}  // namespace cavoro
