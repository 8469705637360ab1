#pragma once
// Sale files: sale items and sale payments.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro13();  // cavoro13.Mdb
const FileLayout& cavoro24();  // cavoro24.Mdb

}  // namespace cavoro::arq
