#pragma once
// What the data layer's own files share and nothing else includes: opening a connection as every
// data file is opened, the journal mode every file keeps, the guard that keeps the statements
// of a unit of work's file handle to that file, the text and money functions, key columns and
// layout versions (the db*.cpp files and unidade.cpp). Callers use db.h.
#include "common/db.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace cavoro {

struct FileLayout;

// The schema the statement now being prepared or run may touch; empty while the unit of work
// runs its own statements (attach, begin, commit).
struct GuardaEsquema {
    QByteArray esperado;
    const FileLayout* layout = nullptr;  // the layout of that file, for the key-column guard
};

// ---- Prepared statements of a kept connection
//
// Parsing and planning a small query costs more than running it on an open file, and a write to a
// table with triggers (kept counts and sums) compiles every trigger when it is prepared: so a kept
// connection, plain or a unit of work's, keeps its recent reads and row writes prepared, by their
// text, and they travel with it. The guards asked when a statement is prepared see the same
// statement again: the key is the text with what those guards depend on (Db::chaveDoComando: the
// unit's schema, whether Db::insert/update may write key columns). A statement is taken out while
// a runner steps it (the same text nested in its own loop prepares a second one) and comes back
// reset, its values unbound: it then holds no lock on the file.
struct ComandosPreparados {
    struct Comando {
        sqlite3_stmt* st = nullptr;
        std::shared_ptr<QStringList> nomes;
        std::vector<int> datas;
        quint64 uso = 0;
    };
    static constexpr qsizetype kMaximo = 48;
    explicit ComandosPreparados(qsizetype maximo = kMaximo) : maximo(maximo) {}
    qsizetype maximo;
    QHash<QString, Comando> porTexto;
    quint64 relogio = 0;

    ~ComandosPreparados() {
        for (const Comando& c : std::as_const(porTexto)) sqlite3_finalize(c.st);
    }
    std::optional<Comando> toma(const QString& sql) {
        auto it = porTexto.find(sql);
        if (it == porTexto.end()) return std::nullopt;
        Comando c = std::move(*it);
        porTexto.erase(it);
        return c;
    }
    void devolve(const QString& sql, Comando c) {
        if (porTexto.contains(sql)) {
            sqlite3_finalize(c.st);
            return;
        }
        if (porTexto.size() >= maximo) {
            auto velho = porTexto.begin();
            for (auto it = porTexto.begin(); it != porTexto.end(); ++it)
                if (it->uso < velho->uso) velho = it;
            sqlite3_finalize(velho->st);
            porTexto.erase(velho);
        }
        c.uso = ++relogio;
        porTexto.insert(sql, std::move(c));
    }
    // Whether the connection runs nothing now: every statement it has is one of these, reset.
    static bool ociosa(sqlite3* h, const ComandosPreparados* cs) {
        qsizetype n = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
            if (sqlite3_stmt_busy(st)) return false;
            ++n;
        }
        return n == (cs ? cs->porTexto.size() : 0);
    }
};

namespace interno {

// The declared type of a date column: its values are read back as dates.
inline constexpr const char* kDateDecl = "DATETEXT";

// A table's or column's name quoted for SQL; a name with anything but letters, digits and "_" is
// refused (a DbError).
QString quoted(const QString& ident);

// Runs one statement that returns at most one text (a pragma's answer); SQLite's result code.
int umTexto(sqlite3* db, const QByteArray& sql, QString* texto = nullptr);
// The first problem quick_check tells (it tells up to a hundred, many lines each): enough to
// name the damage in a message.
QString primeiroProblema(const QString& resultado);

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
// the files its statements change; anunciaConfirmadas announces them (and the records
// Db::apagaAnunciando deleted) once the connection is outside
// a transaction again (after a statement, after a commit); fechaConexao announces what is left and
// closes the connection.
void escutaMudancas(sqlite3* h);
void anunciaConfirmadas(sqlite3* h);
// The deletions Db::apagaAnunciando noted on the connection for its commit: how many, and
// forgetting those noted after the first `n` (a savepoint undone).
size_t apagadosAnotados(sqlite3* h);
void esqueceApagadosDesde(sqlite3* h, size_t n);
void fechaConexao(sqlite3* h);

// Whether a unit of work of this process holds the file now.
bool emUnidadeDesteProcesso(const QString& caminho);

// Closes the kept connections of units of work with a file under `prefixo` (a folder with its
// final "/"; every one when empty). Called by fechaConexoesGuardadas.
void fechaUnidadesGuardadas(const QString& prefixo);
// The same for the units that hold one file (its cleaned path).
void fechaUnidadesDoArquivo(const QString& caminho);

// A file's identity on disk (device, inode); false when it is missing or empty.
bool identidadeArquivo(const QString& caminho, quint64* dispositivo, quint64* inode);

struct EstadoArquivo;

// Creates or completes a file by its layout unless this process already did on the file as it is
// on disk now.
void preparaArquivo(const QString& caminho, const FileLayout& layout);
// The layouts a file was found in order with, known by the file's state on disk (identity, size
// and times), not by its path: a copy put in its place while the program runs (written over it,
// or deleted and copied in), a backup put back, or another program's write changes that state,
// and the file's next opening checks it again (the layout steps, key columns and kept totals it
// lacks). The program's own commits carry the state along (seguePropriaEscrita), so its writes
// never send a file to be checked again. `chave` is chaveDoLayout's.
bool layoutConferido(const QString& chave, const EstadoArquivo& agora);
void anotaLayoutConferido(const QString& chave, const EstadoArquivo& estado);
void esqueceLayoutsConferidos(const QString& caminho);
// Called once this process committed a write to the file: its state now is its own doing.
void seguePropriaEscrita(const QString& caminho);
QString chaveDoLayout(const QString& path, const FileLayout& layout);
// Brings a file to its layout: the numbered steps it lacks, then whatever the layout declares
// (tables, columns, key columns, indexes, kept counts and sums). A file already in order is only read.
void aplicaLayout(Db& db, const FileLayout& layout);

// Kept counts and sums of a table (db_mantidas.cpp): whether the file has their tables and
// triggers (`objetos`: "type:name" in lower case of its sqlite_master), and creating them with
// the sums and counts in full where the file lacks them (inside the caller's transaction).
bool mantidasEmDia(const Table& t, const QSet<QString>& objetos);
void criaMantidas(Db& db, const Table& t);
// Stops keeping them (inside the caller's transaction): their triggers dropped and their figures
// marked as not ready, so that criaMantidas, or the file's next opening, sums them in full.
void largaMantidas(Db& db, const Table& t);

// The reason of an SQLite result code in the words of the program's messages.
QString motivo(int rc);
// The message of a failed statement or opening on a connection: the file named and the reason in
// Portuguese on the first line, the engine's own text below it.
QString erroDoArquivo(sqlite3* db, const QString& caminho);

// The sentences of a damaged file that is empty (0 bytes) and of a file of the program's set that
// a folder marked as holding the set has lost.
QString textoArquivoVazio(const QString& caminho);
QString textoArquivoPerdido(const QString& caminho);
// The name a new data file is built under before it goes in place, beside it in its folder: hidden,
// never ending in ".Mdb", telling the machine and the process that build it (so that one left by a
// process that died can be told from one being built). `seq` tells apart builds of one process.
QString nomeTemporario(const QString& nomeArquivo, qint64 processo, int seq);
// Removes from a folder what a process of this machine that died while building a new data file
// left behind, and what any process left more than ten minutes ago.
void removeConstrucoesInterrompidas(const QString& pasta);

// A file's state on disk as far as a replacement shows in it: its identity, size and times.
struct EstadoArquivo {
    quint64 dispositivo = 0, inode = 0;
    qint64 tamanho = 0, modificado = 0, alterado = 0;  // times in nanoseconds
    bool operator==(const EstadoArquivo&) const = default;
};
// False when the file is missing.
bool estadoArquivo(const QString& caminho, EstadoArquivo* estado);

// A file whose pages did not all read back (the start's page check): noted with its sentence and
// its state when the check began. From then on every write to it is refused by name (see
// recusaDanificado), and the backup refuses to copy it, while it stays as it was.
void anotaDanificado(const QString& caminho, const QString& texto, const EstadoArquivo& antes);
// A file the page check found sound again: its note goes.
void esqueceDanificado(const QString& caminho);
// The sentence of a file noted damaged, or empty (a file put in its place that passes the check is
// taken again, as recusaDanificado does).
QString danificadoConhecido(const QString& caminho);
// How many files are noted damaged: while none is, the write path's check is this one load.
extern std::atomic<int> quantosDanificados;
void recusaDanificadoAnotado(const QString& caminho, sqlite3* conexao);
// The check of every write: throws the sentence the check named the file with (a DbError) when
// `caminho` is noted damaged. A file replaced since it was named (another file put in its place,
// or written over where it is: its identity, size, times or contents changed) has its pages read
// again here and, when sound, is taken: its note goes, the kept connections of it are closed and
// the cache of `conexao` (the connection about to write it) is emptied, so no page read from the
// damaged file is ever written into the new one.
inline void recusaDanificado(const QString& caminho, sqlite3* conexao = nullptr) {
    if (quantosDanificados.load(std::memory_order_acquire) != 0) recusaDanificadoAnotado(caminho, conexao);
}
// Closes the kept connections (plain and of units of work) of one file.
void fechaConexoesDoArquivo(const QString& caminho);

// Whether a missing file is one of the program's set in a folder marked as holding it (a damaged
// file: never created anew).
bool perdidoDoConjunto(const QString& caminho);

// Installs the comparison and money functions of every data-file connection (TEXTO, chave(),
// parece(), valor(), somavalor()) and, for a file opened by its layout, the guard that keeps
// writes to tables with key columns inside Db::insert and Db::update.
void instalaFuncoes(sqlite3* db, const FileLayout* layout);
// That guard's rule for one authorizer call on a file of `layout` (SQLITE_OK or SQLITE_DENY); the
// unit of work's authorizer asks it too.
int guardaChaves(const FileLayout* layout, int acao, const char* tabela, const char* coluna);

// A text column and the folded key column the data layer keeps beside it: "<column>_k" holds
// chave(text), a name key "<column>_n" holds chaveNome(text) (common/textfold.h).
struct Chave {
    QString coluna;
    QString chave;
    bool nome = false;
};
std::vector<Chave> chavesDe(const Table& t);

// The fields of an insert or update with the key columns filled from their text columns; keys a
// caller passes are dropped (they are always computed here).
Fields comChaves(const Table* t, const Fields& campos);

// Whether a PermiteEscrita of this thread is alive.
bool escritaPermitidaAgora();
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
// The sentence of a file whose layout version is above this program's.
QString textoVersaoMaisNova(const QString& caminho, int versao);
// Key columns that a layout declares and the file lacks are added and filled.
void completaChaves(Db& db, const Table& t, const QSet<QString>& colunasExistentes);
// Creates a declared table, or adds the columns, key columns and indexes it lacks (the first
// row of a one-row table, the start rows of a new one).
void completaTabela(Db& db, const Table& t);
// The table of the numbering's marks, which every data file has besides its layout's tables
// (proximoNumero in unidade.cpp).
const Table& tabelaNumeracao();

}  // namespace interno
}  // namespace cavoro
