#pragma once
// A window acts only on the record it loaded. When an editor (or a payment window) loads a stored
// record it keeps a Carimbo: where the record is (file, table, key column, key) and a fingerprint
// of its stored rows as read (every column and the row's identity, so a row deleted and made again
// with the same key is another row). The write that saves, deletes, confirms or posts from that
// window calls confere() inside its transaction or unit of work: when the record was deleted or
// changed since (by another window or another copy of the program), it throws RegistroMudou,
// the transaction rolls back and nothing is written. After its own write the window takes the
// fingerprint again inside the same transaction (renova), so its next save does not trip on it.
//
//   Carimbo c = Carimbo::le(livro, "cada", "cd", codigo);     // when the editor loads
//   ...
//   Transaction t(livro);
//   c.confere(livro, codigo);                                // throws RegistroMudou
//   ... write ...
//   c.renova(livro);                                         // what the editor keeps now
//   t.commit();
//
// A record kept in one row (a client, a receipt, an account, an entry...) is that row: an old file
// may hold its code on two rows, and each is a record of its own. Its stamp names the row (daLinha,
// with the rowid) and confere compares that row alone; the list that shows it keeps the same stamp
// per line (Grade), so a deletion from a list acts only on the row it showed, as it was shown.
//
// A deletion announces itself (anunciaApagado, after its commit) so that this program's other
// windows that show the record clear or close (ObservacaoApagados).
#include "common/db.h"
#include "common/erro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace cavoro {

inline const QString kMsgRegistroApagado = QStringLiteral(
    "Este registro foi apagado em outro lugar depois de aberto nesta tela; nada foi gravado. Pesquise de novo.");
inline const QString kMsgRegistroAlterado = QStringLiteral(
    "Este registro foi alterado em outro lugar depois de aberto nesta tela; nada foi gravado nem apagado. "
    "Pesquise de novo para ver o que está gravado.");

// The record a window holds is no longer stored as it was loaded. Its message is one of the two
// above; the screens show it alone (tenta).
class RegistroMudou : public DbError {
public:
    explicit RegistroMudou(bool apagado) : DbError(apagado ? kMsgRegistroApagado : kMsgRegistroAlterado), apagado(apagado) {}
    bool apagado;
};

class Carimbo {
public:
    Carimbo() = default;  // nothing loaded

    // The record of `chave` in `tabela` of the file `db` (every row whose `coluna` is `chave`) as
    // stored now. A key with no row gives a stamp that confere() finds deleted.
    static Carimbo le(const Db& db, const QString& tabela, const QString& coluna, const QString& chave);
    // The stamps of many records at once (a page of a list of documents kept in many rows each, a
    // sale or a stock document), in the order of `chaves`.
    static std::vector<Carimbo> le(const Db& db, const QString& tabela, const QString& coluna, const QStringList& chaves);
    // The same from rows a caller already read with `SELECT rowid, * FROM tabela` (a list's
    // row): the stamp le() would take of them.
    static Carimbo deLinhas(const Db& db, const QString& tabela, const QString& coluna, const QString& chave,
                            const std::vector<Row>& linhas);
    // The columns a row must be read with for deLinhas and daLinha (a paged list's rows, read with
    // "*", carry the same: the rowid and every column).
    static QString colunas() { return QStringLiteral("rowid, *"); }

    // One row as its own record: `linha` read with colunas() (or "*" by a LeitorPaginado), whose
    // `coluna` holds the record's code. confere() then compares that row alone, whatever other
    // rows hold the same code.
    static Carimbo daLinha(const Db& db, const QString& tabela, const QString& coluna, const Row& linha);
    // The same for a row a list read from the file of that layout.
    static Carimbo daLinha(const FileLayout& arquivo, const QString& tabela, const QString& coluna, const Row& linha);
    // The row `rowid` as stored now (a stamp confere() finds deleted when there is none).
    static Carimbo daLinha(const Db& db, const QString& tabela, const QString& coluna, qint64 rowid);

    // Inside the transaction or unit of work that writes `db` (this record's file), before writing
    // the record `chave`: throws RegistroMudou when the record is no longer stored as stamped. A
    // stamp of nothing loaded, or of another key (the window shows a code whose record it could
    // not load), refuses too: a window never writes over a record it did not load. Called outside a
    // write transaction it is a program fault (std::logic_error): the answer could be old at the write.
    void confere(const Db& db, const QString& chave) const;
    // The same for a part of a record that may hold no rows (an order's payment schedule, the
    // payments of an order not paid yet): RegistroMudou (changed) when its rows differ from the
    // stamped ones, no rows included.
    void confereParte(const Db& db, const QString& chave) const;
    // Stamps the record again as `db` now holds it (after this window's own write, before the
    // commit); `chave` when the write gave the record its key (a new record), else the same key.
    // A row's stamp stays on its row.
    void renova(const Db& db, const QString& chave = {});

    // The row a one-row record is (its rowid); 0 for a record stamped by its code.
    qint64 linha() const { return linha_; }

    bool carregado() const { return !tabela_.isEmpty(); }
    // Whether a deletion announced for (file name, table, key, row: 0 for every row of the key) is
    // this record.
    bool eh(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha = 0) const;
    const QString& chave() const { return chave_; }
    const QString& arquivo() const { return arquivo_; }
    const QString& tabela() const { return tabela_; }
    bool operator==(const Carimbo&) const = default;

private:
    static QByteArray impressao(const std::vector<Row>& linhas);
    QByteArray atual(const Db& db) const;  // the fingerprint of what is stored now
    QString arquivo_;  // file name, "cavoro18.Mdb"
    QString tabela_;
    QString coluna_;
    QString chave_;
    qint64 linha_ = 0;      // the row of a one-row record
    QByteArray impressao_;  // empty when no row had the key
};

// ---- Deletions announced to this program's windows

// Announces that the record `chave` of `tabela` in the file `arquivo` (a name or a path) was
// deleted (only its row `linha` when not 0: a one-row record); call it after the deletion's commit.
// Observers run on the program's main thread.
void anunciaApagado(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha = 0);
// The same for the record a stamp names.
inline void anunciaApagado(const Carimbo& c) { anunciaApagado(c.arquivo(), c.tabela(), c.chave(), c.linha()); }

// `linha` is the row deleted (0: every row of the key), for Carimbo::eh: a window showing another
// row of the same code is not cleared.
using ObservadorApagados =
    std::function<void(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha)>;

// Observes deletions for as long as the object lives (a window's member); the observer compares
// with what it shows (Carimbo::eh, with the row) and clears or closes.
class ObservacaoApagados {
public:
    explicit ObservacaoApagados(ObservadorApagados f);
    // The usual window: `aoApagar` runs when the record `mostrado` stamps (a member of the window,
    // so its address holds) is deleted; a deletion of another row of the same code is not its own.
    ObservacaoApagados(const Carimbo& mostrado, std::function<void()> aoApagar);
    ~ObservacaoApagados();
    ObservacaoApagados(const ObservacaoApagados&) = delete;
    ObservacaoApagados& operator=(const ObservacaoApagados&) = delete;

private:
    void registra(ObservadorApagados f);
    int id_ = 0;
};

}  // namespace cavoro
