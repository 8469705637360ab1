#pragma once
// Internal pieces of the data layer (db.cpp, db_texto.cpp, db_versoes.cpp); callers use db.h.
#include "common/db.h"

#include <QSet>

struct sqlite3;

namespace cavoro::interno {

// Installs the comparison and money functions of every data-file connection (TEXTO, chave(),
// parece(), valor(), somavalor()) and, for a file opened by its layout, the guard that keeps
// writes to tables with key columns inside Db::insert and Db::update.
void instalaFuncoes(sqlite3* db, const FileLayout* layout);

// A text column and the folded key column the data layer keeps beside it.
struct Chave {
    QString coluna;
    QString chave;
};
std::vector<Chave> chavesDe(const Table& t);

// The fields of an insert or update with the key columns filled from their text columns; keys a
// caller passes are dropped (they are always computed here).
Fields comChaves(const Table* t, const Fields& campos);

// While alive, this thread's statements may write tables with key columns (Db::insert/update).
class PermiteEscrita {
public:
    PermiteEscrita();
    ~PermiteEscrita();
    PermiteEscrita(const PermiteEscrita&) = delete;
    PermiteEscrita& operator=(const PermiteEscrita&) = delete;
};

// Layout versions: runs the numbered steps a file still lacks (inside the caller's
// transaction) and records the version. `nova`: the file had no tables before this opening.
// A file of a newer program is refused with a DbError.
void migra(Db& db, bool nova);
// The layout version this program writes (the number of its last step).
int versaoDosArquivos();
// Key columns that a layout declares and the file lacks are added and filled.
void completaChaves(Db& db, const Table& t, const QSet<QString>& colunasExistentes);

}  // namespace cavoro::interno
