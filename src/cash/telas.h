#pragma once
// The cash screens the menus and the finance side menu open by name: "caixa_inicial" (the day
// view), "caixa_grava" (the entry editor), "caixa_abrecx" and "caixa_fechacx" (the till, modal), "recibo_inicial" and "recibo_grava" (receipts).
namespace cavoro {

void registraTelasCaixa();

}  // namespace cavoro
