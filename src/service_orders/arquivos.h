#pragma once
// Service-order files: orders with their lines, statuses and payments.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro14();  // cavoro14.Mdb
const FileLayout& cavoro15();  // cavoro15.Mdb
const FileLayout& cavoro24x();  // cavoro24x.Mdb

}  // namespace cavoro::arq
