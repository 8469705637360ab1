/*
 * Joins a transaction already open on the file, or opens and commits its own.
 */
#include "cash/escrita.h"

#include <sqlite3.h>

namespace cavoro {

bool emTransacao(const Db& db) { return db.handle() && sqlite3_get_autocommit(db.handle()) == 0; }

Escrita::Escrita(Db& db) {
    if (!emTransacao(db)) tx_.emplace(db);
}

void Escrita::commit() {
    if (tx_) tx_->commit();
}

}  // namespace cavoro
