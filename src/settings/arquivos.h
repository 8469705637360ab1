#pragma once
// Settings and users files: the settings record, the users with their rights, the NFC-e settings.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro1();   // cavoro1.Mdb: table empresa (one row) and the service addresses
const FileLayout& cavoro5();   // cavoro5.Mdb: users, one row per user and right
const FileLayout& cavoro55();  // cavoro55.Mdb: NFC-e settings (one row)

}  // namespace cavoro::arq
