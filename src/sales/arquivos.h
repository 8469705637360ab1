#pragma once
// Sale files: sale items and sale payments.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// Sale items: one row per item line, the sale header repeated on every row.
const FileLayout& cavoro13();  // cavoro13.Mdb
// Sale payments: one row per payment method used in a sale.
const FileLayout& cavoro24();  // cavoro24.Mdb

}  // namespace cavoro::arq
