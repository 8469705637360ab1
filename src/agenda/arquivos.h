#pragma once
// Agenda file: one row per appointment.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro16();  // cavoro16.Mdb

}  // namespace cavoro::arq
