#pragma once
// Receivables, payables and their groups.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro7();  // cavoro7.Mdb
const FileLayout& cavoro8();  // cavoro8.Mdb
const FileLayout& cavoro19();  // cavoro19.Mdb
const FileLayout& cavoro20();  // cavoro20.Mdb

}  // namespace cavoro::arq
