#pragma once
// Products, services, categories and subcategories.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro4();  // cavoro4.Mdb
const FileLayout& cavoro6();  // cavoro6.Mdb
const FileLayout& cavoro21();  // cavoro21.Mdb
const FileLayout& cavoro22();  // cavoro22.Mdb

}  // namespace cavoro::arq
