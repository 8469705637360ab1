#pragma once
// NFC-e files: notes, batches, items, the DANFE print table and the two delivered look-up
// tables (approximate tax by NCM, municipalities).
// Each function gives the layout of one data file; open it with Db::open(arq::...()).
#include "common/db.h"

namespace cavoro::arq {

// Notes: table NF, one row per note number.
const FileLayout& cavoro56();  // cavoro56.mdb
// Batches: table lote, one row per batch.
const FileLayout& cavoro57();  // cavoro57.mdb
// Note items: table GR, one row per item line of a note.
const FileLayout& cavoro58();  // cavoro58.Mdb
// DANFE print table: table DANFE, the rows of the last print.
const FileLayout& danfe();  // DANFE.Mdb
// Approximate tax by NCM code: table ibtp (delivered, read only).
const FileLayout& ibtp();  // ibtp.Mdb
// Municipalities: table MUNI, the code look-up (delivered, read only).
const FileLayout& muni();  // muni.Mdb
// Municipalities: table MUNI, the list of names (delivered, read only).
const FileLayout& cavoro62();  // cavoro62.Mdb

}  // namespace cavoro::arq
