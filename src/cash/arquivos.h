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

}  // namespace cavoro::arq
