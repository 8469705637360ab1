#pragma once
// Cash book, payment methods and stand-alone receipts.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// Cash book: one row per credit ("CRÉDITO") or debit ("DÉBITO").
const FileLayout& cavoro18();  // cavoro18.Mdb
// Stand-alone receipts: one row per receipt.
const FileLayout& cavoro9();  // cavoro9.Mdb
// Payment methods: one row per method, its name and where it is credited ("Caixa" or "Receber").
const FileLayout& cavoro10();  // cavoro10.Mdb

// Opens the payment methods file. A file made by this call (a fresh program folder) starts
// with "Dinheiro" credited to "Caixa" and "FIADO" credited to "Receber", so that a sale can be
// paid on the first day; an existing file is left as its users keep it, even when empty.
// Open the payment methods through this call rather than Db::open(cavoro10()).
Db abreCavoro10();

}  // namespace cavoro::arq
