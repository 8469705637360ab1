#pragma once
// Cash book, payment methods and stand-alone receipts.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro18();  // cavoro18.Mdb
const FileLayout& cavoro9();  // cavoro9.Mdb
const FileLayout& cavoro10();  // cavoro10.Mdb

}  // namespace cavoro::arq
