#pragma once
// Order (quote) files: orders, their item lines and payment schedules.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// Orders: one row per order.
const FileLayout& cavoro70x();  // cavoro70x.Mdb
// Order items: one row per item line.
const FileLayout& cavoro74();  // cavoro74.Mdb
// Order payments: one row per line of the payment schedule.
const FileLayout& cavoro75();  // cavoro75.Mdb

}  // namespace cavoro::arq
