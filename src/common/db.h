#pragma once
// Data files: one SQLite database per file of the program folder, under the old file, table
// and column names. An owner declares the layout of each of its files once (FileLayout); opening
// a file creates what is missing and migrates an older file to the program's layout version.
// Every connection installs the text comparison of our own (collation TEXTO, chave(), parece())
// and the money functions valor() and somavalor(), and waits on a busy file. Nothing of ours is
// in the stored schema, so the standard sqlite3 tool can check and rebuild every file.
// Statements take every value as a bound parameter. docs/ARCHITECTURE.md has the rules.
#include "common/erro.h"
#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cavoro {

struct GuardaEsquema;
struct ComandosPreparados;

enum class Kind {
    Text,     // text compared without regard to case and accents
    Memo,     // long text, compared like Text
    Date,     // a date (and time where one is kept), stored ISO, read back as QDate/QDateTime
    Code,     // record codes and other digit keys, compared exactly ("000001")
    Integer,
    Real,
};

struct Column {
    QString name;
    Kind kind = Kind::Text;
};

// A count a file keeps of its own rows: how many distinct groups of `colunas` a table holds (rows
// that agree on every one of them, as GROUP BY groups them, count once). Triggers in the file keep
// it in the same transaction as every insert, delete and update of the table, whoever writes it,
// so it is read in constant time however long the history (Db::contagemMantida).
struct ContagemMantida {
    QString nome;
    QStringList colunas;
};

// A sum a file keeps of its own rows, so that a total over the whole history is read without
// reading the history. For each value of `chave` (an SQL expression of the row, "%1" standing for
// it: "%1.\"tp\"", "substr(%1.\"data\", 1, 10)"; empty: one figure for the whole table) it keeps how
// many groups of `grupo` the table holds and the exact sum of `valor` (a money or quantity column,
// read as valor() reads it) over the first row (the lowest rowid) of each group. Rows that agree on
// every column of `grupo` make one group, as GROUP BY groups them (the item rows of one sale);
// without `grupo` every row is a group of its own, and `filtro` (an SQL condition of the row, "%1"
// for it) leaves out the rows that do not meet it. The key must be the same on every row of a group.
// Triggers in the file keep it in the same transaction as every insert, delete and update of the
// table, whoever writes it; they use only SQLite's own functions, so any SQLite tool keeps it too.
struct SomaMantida {
    QString nome;
    QString chave;
    QString valor;
    QStringList grupo = {};
    QString filtro = {};
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<QStringList> indexes;  // each entry: the columns of one index
    // A one-row table (a settings record) gets its row at creation with these values.
    bool oneRow = false;
    std::vector<std::pair<QString, QVariant>> firstRow{};

    // Rows a table starts with when it is created (a fresh folder's payment methods); unlike
    // a one-row table, rows the users delete later stay deleted.
    std::vector<std::vector<std::pair<QString, QVariant>>> startRows = {};

    // Counts the file keeps of this table's rows (see ContagemMantida).
    std::vector<ContagemMantida> contagens = {};
    // Sums the file keeps of this table's rows (see SomaMantida).
    std::vector<SomaMantida> somas = {};

    const Column* column(const QString& name) const;

    // A text column compared by an index has a folded key column beside it, declared by naming
    // "<column>_k" in an index: {{"A1_k"}}. The data layer fills it on every insert and update.
    // A name key "<column>_n" is kept the same way with the folded name as the register editors
    // keep it (no quotes, no leading blank: chaveNome of common/textfold.h): "A3_n = chavenome(?)"
    // finds a name stored before that rule by its clean spelling, and the other way round.
    // The text-comparison rule of a column as SQL, for code that picks the column at run time:
    //   igual:  "A1_k" = chave(?)  |  "A2" = ? COLLATE TEXTO  |  "cd" = ?
    //   ordem:  "A1_k"             |  "A2" COLLATE TEXTO      |  "cd"
    //   parece: parece("A1_k", ?)  |  parece("A2", ?)  (with contem()/comeca() of common/textfold.h)
    // A search on a column with a key reads the key (the filter then runs on the index alone).
    QString igual(const QString& col) const;
    QString ordem(const QString& col) const;
    QString parece(const QString& col) const;
    // The declared columns, quoted and comma-separated, for "SELECT %1 FROM cada": rows without
    // the key columns (SELECT * returns those too).
    QString colunas() const;
    // The key column kept for a text column, or "" when it has none.
    QString chaveDe(const QString& col) const;
};

struct FileLayout {
    QString fileName;  // as the program names it: "cavoro2.Mdb"
    std::vector<Table> tables;

    const Table* table(const QString& name) const;
};

// Shorthand to declare many text columns at once: cols({"A1","A2"}) or cols("A", 1, 16).
std::vector<Column> cols(std::initializer_list<const char*> names, Kind kind = Kind::Text);
std::vector<Column> cols(const char* prefix, int from, int to, Kind kind = Kind::Text);

// A money value computed in SQL (valor(), somavalor(): integer ten-thousandths) as Money; Null is
// zero. Anything else (a text, a floating-point number) is a DbError: sums never go through double.
Money moneyOf(const QVariant& unidades);

using Params = std::vector<QVariant>;
using Fields = std::vector<std::pair<QString, QVariant>>;

class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, std::vector<QVariant> values)
        : names_(std::move(names)), values_(std::move(values)) {}

    bool has(const QString& name) const { return index(name) >= 0; }
    QVariant value(const QString& name) const;
    QVariant value(int i) const { return values_.at(size_t(i)); }
    // The same without a copy, for readers of many values (a report's cells).
    const QVariant& at(int i) const { return values_.at(size_t(i)); }
    // Text of a column: "" for Null, "dd/mm/yyyy" for a date (with " hh:mm:ss" when it keeps a time).
    QString text(const QString& name) const;
    QDate date(const QString& name) const;
    QDateTime dateTime(const QString& name) const;
    Money money(const QString& name) const { return Money::fromText(text(name)); }
    qint64 integer(const QString& name) const { return value(name).toLongLong(); }
    int size() const { return int(values_.size()); }
    const QStringList& names() const { return *names_; }

private:
    int index(const QString& name) const;
    std::shared_ptr<const QStringList> names_;
    std::vector<QVariant> values_;
};

// An open data file. Move-only; closes when it goes out of scope.
class Db {
public:
    // Opens a file of the program folder by its layout, creating or completing it as needed.
    // Layouts are long-lived objects (the static ones of each area's arquivos.h): the Db keeps a
    // pointer to it, and the once-per-process check is keyed by it.
    static Db open(const FileLayout& layout);
    // Opens a file at an explicit path by a layout.
    static Db openPath(const QString& path, const FileLayout& layout);
    // Opens an existing file with no layout (import sources, tools).
    static Db openExisting(const QString& path);

    Db(Db&& o) noexcept;
    Db& operator=(Db&& o) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    std::vector<Row> query(const QString& sql, const Params& params = {}) const;
    std::optional<Row> first(const QString& sql, const Params& params = {}) const;
    // The first column of the first row; an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const Params& params = {}) const;
    // The first column of the first row as Money: for "SELECT somavalor(col) ..." (see moneyOf).
    Money money(const QString& sql, const Params& params = {}) const;
    // Runs a statement; returns the number of rows it changed.
    qint64 exec(const QString& sql, const Params& params = {});
    // Deletes the rows of `table` where `where` holds (bound with `params`) and announces each
    // row deleted (the value of its `keyColumn` and its rowid, as anunciaApagado of
    // common/carimbo.h does)
    // once the deletion is committed, so this program's windows showing one clear: for records
    // that go for good as part of another write (a sale's receivables and postings on its
    // re-save). A deletion undone (its transaction, unit of work or savepoint) announces nothing;
    // a row replaced under the same key is no deletion and goes by exec(). Returns the rows deleted.
    qint64 apagaAnunciando(const QString& table, const QString& keyColumn, const QString& where, const Params& params);
    // Calls `each` for every row without building the whole result (large reads).
    template <class F>
    void forEach(const QString& sql, const Params& params, F&& each) const;

    // Inserts one row: values go to their declared kind (a "dd/mm/yyyy" text into a date column
    // becomes a date; an empty or invalid one is stored as Null).
    void insert(const QString& table, const Fields& fields);
    // Inserts many rows as insert() does, preparing the statement once for each set of columns
    // (the rows of a print's scratch table).
    void insertMany(const QString& table, const std::vector<Fields>& rows);
    // Updates the columns given on the rows where `where` holds (bound with whereParams).
    qint64 update(const QString& table, const Fields& fields, const QString& where, const Params& whereParams);

    // The next record code of a column: one above the highest stored and every one given before
    // (see proximoNumero), zero-padded to `width` digits, "000001" when there is none. Call it
    // inside the Transaction that stores the record.
    QString nextCode(const QString& table, const QString& column, int width = 6);

    // Empties every table of the file.
    void emptyAll();

    // A count the file keeps (ContagemMantida of a table of its layout). A file that lacks it (a
    // row of it lost) is counted once in full and keeps it from then on.
    qint64 contagemMantida(const QString& table, const QString& nome);

    // A sum the file keeps (SomaMantida of a table of its layout) over the keys that meet
    // `condicao` (SQL over the column `chave`: "chave = ? COLLATE NOCASE", "chave >= ? AND chave < ?",
    // "parece(chave, ?)"; empty: every key), `valores` bound. A file that lacks it (emptied whole)
    // is summed once in full and keeps it from then on. Throws ValorForaDoLimite past Money's range.
    struct SomaLida {
        qint64 grupos = 0;
        Money soma;
    };
    SomaLida somaMantida(const QString& table, const QString& nome, const QString& condicao = {}, const Params& valores = {});
    // A SELECT of the keys of a kept sum that hold at least one group and meet `condicao` (as
    // above; its values bound by the caller where the SELECT is used): "col IN (<this>)".
    static QString chavesMantidas(const QString& table, const QString& nome, const QString& condicao);
    // The same sum per key, every key that holds a group.
    std::vector<std::pair<QVariant, SomaLida>> somaMantidaPorChave(const QString& table, const QString& nome);

    // A text that changes with every committed change of the file by any connection or copy of
    // the program, and when the file is replaced: its identity on disk and SQLite's change
    // counter, read under a read lock. Figures worked out from a file can be kept while it stays
    // the same. Empty inside a unit of work or when it cannot be read (then keep nothing).
    QByteArray versao() const;

    const FileLayout* layout() const { return layout_; }
    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    // Whether this is one file of a unit of work (see UnidadeDeTrabalho).
    bool naUnidade() const { return !schema_.isEmpty(); }

    // A value as it is bound for a column of the given kind.
    static QVariant toStored(Kind kind, const QVariant& v);

private:
    Db(sqlite3* db, QString path, const FileLayout* layout) : db_(db), path_(std::move(path)), layout_(layout) {}
    // Gives the connection back: kept for the next opening of the same file when it is clean
    // (outside a transaction, no statement open), closed otherwise.
    void solta();
    struct Stmt;
    friend struct Stmt;
    friend class StatementRunner;
    friend class UnidadeDeTrabalho;
    Kind kindOf(const QString& table, const QString& column) const;
    // The statement as it runs on the connection: inside a unit of work, the file's own tables
    // named with the file's schema.
    QString doArquivo(const QString& sql) const;
    sqlite3* db_ = nullptr;
    QString path_;
    const FileLayout* layout_ = nullptr;
    // Inside a unit of work: the schema the file is attached under, the guard that keeps its
    // statements to that schema, and the connection belongs to the unit.
    QString schema_;
    GuardaEsquema* guarda_ = nullptr;
    QStringList tabelas_;
    // A connection of the process's keeping (see fechaConexoesGuardadas): its key and the file it
    // was opened on (device, inode), so that a file replaced since is opened again.
    QString chaveGuarda_;
    quint64 dispositivo_ = 0, inode_ = 0;
    // The prepared reads of a kept connection, which travel with it (db.cpp).
    ComandosPreparados* comandos_ = nullptr;
    static Db abre(const QString& path, const FileLayout& layout, bool existe, quint64 dispositivo, quint64 inode);
};

// Connections are kept for the program's run: a Db that goes out of scope hands its connection
// (no lock held, no transaction open) to the next opening of the same file by the same layout, so
// the schema is parsed once. A file replaced meanwhile (restored backup, import, a new folder) is
// opened again. This closes the kept connections of files under `pasta` (every one when empty):
// a test's temporary folder that goes, a folder about to be replaced.
void fechaConexoesGuardadas(const QString& pasta = {});

// One transaction on a file. On a file with no transaction open it is BEGIN IMMEDIATE: the write
// lock is taken at once (waiting on a busy file), so a code read inside it is ours. On a file
// that already is inside one (the caller's Transaction, or a unit of work) it joins it as a
// savepoint: its commit keeps its writes for the outer commit, its rollback undoes only its own.
// Rolled back unless commit() ran.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Db& db_;
    QString savepoint_;
    bool done_ = false;
    size_t apagados_ = 0;  // deletions noted for announcement before the savepoint (apagaAnunciando)
};

// ---- Writes across data files
//
// A write that spans data files goes through one unit of work: the files are attached to one
// connection in rollback-journal mode, so SQLite commits them all or none (its super-journal)
// whatever moment the process dies. Every unit takes its files in one global order (by file
// name), so two copies of the program never wait on each other's locks.
//
//   UnidadeDeTrabalho uow({&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7()});
//   Db& itens = uow[arq::cavoro13()];        // the same API as Db
//   itens.exec("DELETE FROM cada WHERE doc = ?", {numero});
//   ...
//   uow.commit();                            // one commit; destroyed before it: every file back
//
// A file's handle names that file's tables (those its layout declares) with the file's schema,
// so "cada" means the handle's own file; a statement of a handle that reaches another file of
// the unit is refused. A Transaction on a handle joins the unit (a savepoint). Files only read
// during the write (product prices, payment methods) are opened as plain Db beside the unit.
//
// Like a plain Db, a unit's connection (its files attached, their schemas parsed) is kept when the
// unit ends idle, for the next unit of the same files; a file replaced meanwhile gets a new one,
// and fechaConexoesGuardadas closes them with the others.
class UnidadeDeTrabalho {
public:
    // Opens the files (creating or completing each by its layout) and begins: the write lock of
    // every file is taken at once, waiting on busy files. Throws DbError naming a file that
    // cannot be opened or locked; nothing is then held.
    explicit UnidadeDeTrabalho(std::initializer_list<const FileLayout*> arquivos);
    explicit UnidadeDeTrabalho(const std::vector<const FileLayout*>& arquivos);
    // Existing files by path, without a layout (emptying whole files).
    static UnidadeDeTrabalho deCaminhos(const QStringList& caminhos);
    UnidadeDeTrabalho(UnidadeDeTrabalho&&) noexcept;
    UnidadeDeTrabalho(const UnidadeDeTrabalho&) = delete;
    UnidadeDeTrabalho& operator=(const UnidadeDeTrabalho&) = delete;
    UnidadeDeTrabalho& operator=(UnidadeDeTrabalho&&) = delete;
    // Rolls every file back unless commit() succeeded.
    ~UnidadeDeTrabalho();

    // The handle of a file of the unit (DbError when the file is not one of them).
    Db& operator[](const FileLayout& arquivo);
    // The handle of a file by its path or name.
    Db& arquivo(const QString& caminhoOuNome);
    // The handles in the global order.
    const std::vector<std::unique_ptr<Db>>& arquivos() const { return handles_; }

    // Commits every file at once. On a failure (DbError) nothing of the unit is written.
    void commit();

    // The order every multi-file lock follows: by file name, without regard to case, then by path.
    static bool antes(const QString& caminhoA, const QString& caminhoB);

private:
    struct Entrada {
        QString caminho;
        const FileLayout* layout;
    };
    UnidadeDeTrabalho() = default;
    void abre(std::vector<Entrada> entradas);
    void solta();  // the files are no longer held by this unit
    void largaConexao();  // kept for the next unit of the same files when idle, closed otherwise
    sqlite3* db_ = nullptr;
    std::unique_ptr<GuardaEsquema> guarda_;
    std::vector<std::unique_ptr<Db>> handles_;
    bool feito_ = false;
    bool segura_ = false;
    // Where the connection is kept between units: the set of files and their identities on disk
    // (device, inode) when it was opened; empty when it is not to be kept.
    QString chaveGuarda_;
    QStringList caminhos_;
    std::vector<std::pair<quint64, quint64>> identidades_;
};

// ---- Numbering
//
// Where a document kind keeps numbers: a column of a table of an open file (a unit's handle or a
// plain Db), optionally only the rows a condition picks (the postings a sale made, among others).
// The first source is the kind's own column: its file keeps the kind's mark (below).
struct FonteDeNumero {
    Db* arquivo;
    QString tabela;
    QString coluna;
    QString condicao = {};  // the caller's constant SQL with "?" placeholders, or empty
    Params valores = {};
};

// The next number of a document kind: one above every number its sources hold (numbers of
// `largura` digits; texts with anything but digits are passed over) and above every number given
// before, zero-padded to `largura`. The highest number given is kept in the first source's file
// (table `numeracao`, one row per numbered column) and raised here, in the caller's transaction:
// a number is never given twice, whatever was deleted since, by the program or by hand. A file
// without the mark starts from its highest stored number. Call it inside the write that stores
// the number, so that a failed save gives its number back. A number past the largest of
// `largura` digits is refused (DbError): a longer one would sort below it.
QString proximoNumero(const std::vector<FonteDeNumero>& fontes, int largura = 6);

// ---- Copies and checks of whole files

// Copies data files (pairs origin, destination; destinations created or replaced) as one
// consistent set: each origin's read lock is taken in the global order of the unit of work and
// all are held until every copy is made, so no write across files is half in the copies. Each
// copy is checked (quick_check). Returns one sentence per file that failed, naming it (locked
// longer than `esperaMs`, damaged, unreadable, disk full); empty when every copy is sound.
QStringList copiaArquivosDados(const std::vector<std::pair<QString, QString>>& pares, int esperaMs = 15000);

// One file (see above). Throws DbError naming the file and the reason.
void copiaArquivoDados(const QString& origem, const QString& destino, int esperaMs = 15000);

// ---- The program's set of data files
//
// The data files of the program, in the order they joined it (a file added to the program later
// goes at the end of the list). The start sets the list. A folder whose files all passed the start
// check is marked as holding the set (each file's header keeps how many files of the list the set
// had then), so that a file of it that goes missing later is a damaged file: named, never made
// again empty. A folder with none of the data files (a fresh one) gets them all at its first start.
void defineArquivosDoPrograma(std::vector<const FileLayout*> arquivos);
const std::vector<const FileLayout*>& arquivosDoPrograma();

// Opens and reads every data file of a folder (names ending in ".Mdb", any case) and checks every
// page of each (quick_check, the files side by side): a write that a dying process left half-done
// is rolled back, an older file comes to the rollback journal, and a super-journal left by such a
// process is removed once no journal names it. A file of 0 bytes, and a file of the program's set
// missing from a folder marked as holding it, are damaged. Returns one sentence per file that is
// damaged or cannot be opened or read, naming it; empty when all are sound. Only then are the
// program's files the folder lacks created (a fresh folder, files new to this version of the
// program) and the folder marked as holding the set.
QStringList verificaArquivosDados(const QString& pasta);
// The same in two parts, for a start that goes on meanwhile: what the call returns is known at once
// (files empty, lost, that do not open or read, or whose half-done write cannot be rolled back);
// the pages of every file are read back on threads of their own, and `paginas` gives the
// sentences of the damaged ones when they are ready.
QStringList verificaArquivosDados(const QString& pasta, std::future<QStringList>* paginas);

// The files of the program's set that a folder marked as holding it has lost, and the data files of
// 0 bytes: one sentence per file, naming it (the backup refuses to go on without them).
QStringList arquivosDadosPerdidos(const QString& pasta);

// The data files of a folder that this user may not write (read-only, or another user's), in the
// order of their names: a start names them as such, never as damaged files.
QStringList arquivosSemGravacao(const QString& pasta);

// Binding helpers for statements over date columns: a "dd/mm/yyyy" text as a date parameter
// (Null when it is not a date).
QVariant paramData(const QString& ddmmyyyy);

// Internal: runs a statement step by step.
class StatementRunner {
public:
    // `insercao`: an insert Db::insert wrote, kept prepared on the connection as reads are (an
    // insert into a table with triggers costs their compiling at every preparing).
    StatementRunner(const Db& db, const QString& sql, const Params& params, bool insercao = false);
    ~StatementRunner();
    bool next();
    Row row();

private:
    void colunas();
    sqlite3_stmt* st_ = nullptr;
    const Db& db_;
    std::shared_ptr<QStringList> names_;
    std::vector<int> dateCols_;
    QString sql_;            // the statement's text when it goes back to the connection's prepared reads
    bool guardavel_ = false;
};

template <class F>
void Db::forEach(const QString& sql, const Params& params, F&& each) const {
    StatementRunner r(*this, sql, params);
    while (r.next()) each(r.row());
}

}  // namespace cavoro
