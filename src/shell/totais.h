#pragma once
// What the menus count and total, computed from the data files, as plain functions that tests
// call without a window. Counts are plain decimal text ("0" for none); money totals use
// "###,##0.00" ("0,00" for none).
#include "common/db.h"
#include "common/money.h"
#include "common/principal.h"  // nomeDoPrincipal(): the company name the menus copy
#include "registers/pessoas.h"

#include <QString>
#include <functional>

namespace cavoro {

// --- registers menu: rows of table `cada`
// (clients and suppliers: contaClientes() and contaFornecedores() of registers/pessoas.h)
qint64 contaServicos();      // cavoro4.Mdb
qint64 contaProdutos();      // cavoro6.Mdb

// --- finance menu
Money totalReceberAberto();  // cavoro7.Mdb: `a4` of the rows whose `a2` is "Receber"
Money totalPagarAberto();    // cavoro8.Mdb: `a4` of the rows whose `a2` is "Pagar"
// cavoro18.Mdb: credits minus debits, each total taken as shown (two decimals) before subtracting
Money saldoCaixa();
// cavoro13.Mdb: `totalorca` once per sale number `doc`, over all dates
Money totalVendas();

// --- operations menu
qint64 contaAgenda();             // cavoro16.Mdb: every appointment
qint64 contaDocumentosEstoque();  // cavoro17.Mdb: one per (data, operacao, fornecedor, documento, cd)

// The counter texts.
QString textoContagem(qint64 n);
QString textoTotal(const Money& m);

// --- the settings record, as the menus read it
struct DadosEmpresa {
    bool existe = false;  // the table has a row
    QString nome;         // the company name in clear
    QString x10;          // the ordering app's account id
};
DadosEmpresa dadosEmpresa();



}  // namespace cavoro
