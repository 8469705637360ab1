#pragma once
// What the menus count and total, computed from the data files, as plain functions that tests
// call without a window. Counts are plain decimal text ("0" for none); money totals use
// "###,##0.00" ("0,00" for none).
#include "common/db.h"
#include "common/money.h"
#include "accounts/receber_regras.h"
#include "cash/caixa_regras.h"
#include "common/ui/principal.h"  // nomeDoPrincipal(): the company name the menus copy
#include "registers/pessoas.h"

#include <QString>

namespace cavoro {

// --- registers menu: rows of table `cada`
// (clients and suppliers: contaClientes() and contaFornecedores() of registers/pessoas.h)
qint64 contaServicos();      // cavoro4.Mdb
qint64 contaProdutos();      // cavoro6.Mdb

// --- finance menu (open receivables: receber::totalEmAberto of accounts/receber_regras.h; cash-book
// balance: caixa::saldoCaixa of cash/caixa_regras.h)
Money totalPagarAberto();    // cavoro8.Mdb: `a4` of the rows whose `a2` is "Pagar"
// cavoro13.Mdb: `totalorca` once per sale number `doc`, over all dates
Money totalVendas();

// --- operations menu
qint64 contaAgenda();             // cavoro16.Mdb: every appointment
qint64 contaDocumentosEstoque();  // cavoro17.Mdb: one per (data, operacao, fornecedor, documento, cd), kept by the file

// The counter texts.
QString textoContagem(qint64 n);
QString textoTotal(const Money& m);

}  // namespace cavoro
