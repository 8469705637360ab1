#pragma once
// The rules every register (clients, suppliers, services, products, users) shares, without any
// widget: one row per record in table `cada` keyed by the six-digit code `cd`; the save that
// replaces a record's row in one transaction and keeps the columns the form does not write; the
// lookup of a code by one column; deletion; the row count; the list fills; and the move through
// the register in code order.
#include "common/carimbo.h"
#include "common/db.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace cavoro {

// The table of every register file.
inline const QString kTabelaCadastro = QStringLiteral("cada");

// Number of rows of the register.
int contaRegistros(const FileLayout& arquivo);

// The row whose `cd` is `cd`: the row `linha` (its rowid, a list's line) when given, else the first
// one (an old file may hold two rows of one code: each is a record of its own); nullopt when none.
// `carimbo`, when given, gets the stamp of that row as read (of nothing when none).
std::optional<Row> leRegistro(const FileLayout& arquivo, const QString& cd, Carimbo* carimbo = nullptr, qint64 linha = 0);

// The `cd` of the first row whose `coluna` equals `valor` (the file's text equality: case and
// accents ignored, no trimming, no partial match); "" when none.
// `linha`, when given, gets that row's rowid (0 when none): the record found is that row, since an
// older file may hold its code on another row too.
QString procuraCodigo(const FileLayout& arquivo, const QString& coluna, const QString& valor, qint64* linha = nullptr);

// Saves a record: with an empty `cd` the next free code is taken; the record's row (the one the
// editor loaded, `carregado`) is rewritten with `campos`, every column that `campos` does not name
// staying as stored, and no other row of the code touched. All of it runs in one BEGIN IMMEDIATE
// transaction, so a failure leaves the old row and two copies of the program never take one code.
// Returns the code; throws DbError on failure. With `carregado` (the editor's stamp) an existing
// record is rewritten only while its row is still stored as stamped, else RegistroMudou and nothing
// written; the stamp then becomes the row's as saved. Only the values of `campos` the row does not
// hold already are written (with the columns of `selo`, such as the day of the save, when any
// is): a value left as stored keeps its stored form and its Null, and a save without a change
// writes nothing.
QString gravaRegistro(const FileLayout& arquivo, const QString& cd, const Fields& campos, Carimbo* carregado = nullptr,
                      const QStringList& selo = {});

// What a save of a one-row record (table `cada`, code `cd`: the row `linha` (a rowid), else the
// first of the code) writes: the values of `campos` its row does not hold already, with the columns
// of `selo` when any is; a value the row holds stays as stored (its Null, its form). Every value
// when there is no row; nothing when the save changes nothing.
Fields camposMudados(const Db& db, const QString& cd, const Fields& campos, qint64 linha = 0,
                     const QStringList& selo = {});

// The write of one row of a one-row record inside the caller's transaction: `campos` with `coluna`
// = `cd` over the row `carregado` stamps (without one, the first row of `cd`), or a new row when
// there is none. Returns the row's rowid.
qint64 gravaLinha(Db& db, const QString& tabela, const QString& coluna, const QString& cd, const Fields& campos,
                  const Carimbo* carregado);

// The values of a row about to be written again (`campos`) whose text is what its stored row
// `guardado` holds go back as stored: their Null, their stored form (a date as kept).
void mantemGuardado(Fields& campos, const Row& guardado);

// A record of many rows (a service order) rewritten by `escreve` (its rows deleted and inserted
// again) inside the caller's transaction on `db`: kept only when the rows of `chave` it leaves in
// `tabela` differ from those stored before, column by column and row by row as the file holds them;
// otherwise undone, so a save that would write back what is stored writes nothing and the rows
// keep their identity (another window's stamp of them still holds). Returns whether it wrote.
bool reescreveSeMudou(Db& db, const QString& tabela, const QString& coluna, const QString& chave,
                      const std::function<void()>& escreve);

// Deletes the row a list showed (`listado`, a row's stamp from the list), inside the caller's
// transaction: RegistroMudou and nothing deleted when it is no longer stored as listed.
void apagaLinha(Db& db, const Carimbo& listado);
// The same in a transaction of its own; this program's editors showing it are cleared.
void apagaRegistro(const FileLayout& arquivo, const Carimbo& listado);

// --- list fills

// A list of names kept one to a row (categories, payment methods, statuses, account groups): the
// rows of `db` as `resto` picks and orders them ("ORDER BY a1 COLLATE TEXTO, rowid"), each with its
// name (column `coluna`) and its row's stamp, which the list's deletion (apagaRegistro) checks.
struct Nomeado {
    QString nome;
    Row linha;
    Carimbo carimbo;
};
std::vector<Nomeado> nomesListados(const Db& db, const QString& coluna, const QString& resto, const Params& p = {});

// The list fills read every row with Carimbo::colunas(), so each line keeps its row's stamp.
// The ten rows with the highest codes, highest first.
std::vector<Row> dezMaisNovos(const FileLayout& arquivo);
// Every row whose `coluna` contains `texto` anywhere (a literal: "%" and "_" are searched for),
// case and accents ignored, in ascending order of that column.
std::vector<Row> pesquisaParte(const FileLayout& arquivo, const QString& coluna, const QString& texto);
// Every row, in ascending order of `ordem`.
std::vector<Row> todosRegistros(const FileLayout& arquivo, const QString& ordem);

// --- moving through the register in code order

enum class Movimento { Primeiro, Anterior, Proximo, Ultimo };

// What a navigation button does: when `carrega` is false the click ends with nothing changed;
// otherwise the editor's code becomes `nr` and the editor loads it (even when no row has it).
struct Passo {
    bool carrega = false;
    QString nr;
    qint64 linha = 0;  // the row to load (navegaLinha); 0: the first row of the code
};

// The step from the record whose code is `nr` (empty for a new record being typed), in the order
// of column `coluna` of table `cada` (the code `cd`; a sale's number `doc`). The one navigation
// rule of every editor: registers, sales, stock documents, cash book, receipts, accounts, agenda,
// users (through common/ui/navegacao.h).
Passo navega(const FileLayout& arquivo, Movimento m, const QString& nr, const QString& coluna = QStringLiteral("cd"));
// The same through a file of one-row records (client, product, cash-book entry, account,
// appointment...), from the row `linha` the editor loaded: in the order of the code and, where an
// older file holds one code on several rows, of those rows, so the step reaches every record and
// names the row to load. Without a row (0: nothing loaded, or a record of many rows) it is navega.
Passo navegaLinha(const FileLayout& arquivo, Movimento m, const QString& nr, qint64 linha);

}  // namespace cavoro
