#pragma once
// Stock movement file: one row per item of an entry or exit document.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro17();  // cavoro17.Mdb

}  // namespace cavoro::arq
