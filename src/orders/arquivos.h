#pragma once
// Order (quote) files: orders, their item lines and payment schedules.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro70x();  // cavoro70x.Mdb
const FileLayout& cavoro74();  // cavoro74.Mdb
const FileLayout& cavoro75();  // cavoro75.Mdb

}  // namespace cavoro::arq
