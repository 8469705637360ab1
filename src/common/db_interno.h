#pragma once
// What the data layer's own files share and nothing else includes: opening a connection as every
// data file is opened, the journal mode every file keeps, and the guard that keeps the statements
// of a unit of work's file handle to that file.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace cavoro {

struct FileLayout;

// The schema the statement now being prepared or run may touch; empty while the unit of work
// runs its own statements (attach, begin, commit).
struct GuardaEsquema {
    QByteArray esperado;
};

namespace interno {

constexpr int kEsperaMs = 15000;        // busy timeout of every connection
constexpr int kEsperaDiarioMs = 2000;   // longest wait for a file to leave write-ahead mode


// The busy handler of every connection: a file locked by another copy of the program is tried
// again every millisecond or two (never SQLite's growing sleeps of up to 100 ms, which let a copy
// that saves without pause take the file again and again before a waiting one wakes), until
// kEsperaMs have passed.
int esperaOcupado(void*, int tentativas);

// Opens a data file's connection with the program's functions installed and its busy timeout.
// Throws DbError naming the file.
sqlite3* abreConexao(const QString& caminho, bool cria);

// Brings a file (schema "main" or an attached one) to the rollback journal (mode DELETE) every data file keeps,
// reading it first (a file left in write-ahead mode is only seen so). Leaving write-ahead mode
// needs the file to itself: it is tried for up to `esperaMs`. Returns false when the file stays
// in write-ahead mode (another program keeps it open); throws DbError when it cannot be read.
bool ajustaDiario(sqlite3* db, const QString& caminho, const QByteArray& schema, int esperaMs);

// Announcing committed changes (common/avisos.h): a connection escutaMudancas was called on notes
// the files its statements change; anunciaConfirmadas announces them once the connection is outside
// a transaction again (after a statement, after a commit); fechaConexao announces what is left and
// closes the connection.
void escutaMudancas(sqlite3* h);
void anunciaConfirmadas(sqlite3* h);
void fechaConexao(sqlite3* h);

// Creates or completes a file by its layout unless this process already did.
void preparaArquivo(const QString& caminho, const FileLayout& layout);

// The reason of an SQLite result code in the words of the program's messages.
QString motivo(int rc);

}  // namespace interno
}  // namespace cavoro
