#pragma once
// Receivables, payables and their groups.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// Receivables: one row per receivable ("Receber" open, "Recebido" settled).
const FileLayout& cavoro7();  // cavoro7.Mdb
// Payables: one row per payable ("Pagar" open, "Paga" paid).
const FileLayout& cavoro8();  // cavoro8.Mdb
// Payable groups: one row per group name.
const FileLayout& cavoro19();  // cavoro19.Mdb
// Receivable groups: one row per group name.
const FileLayout& cavoro20();  // cavoro20.Mdb

}  // namespace cavoro::arq
