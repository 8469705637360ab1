#pragma once
// Quotes table of the quotes report and the scratch report table.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro11();  // cavoro11.Mdb
const FileLayout& cavoro12();  // cavoro12.Mdb

}  // namespace cavoro::arq
