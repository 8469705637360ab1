// Layout versions: each data file records in PRAGMA user_version how many of the numbered steps
// below it has taken. Opening an older file runs the steps it lacks, in order, inside the one
// transaction of its opening (so a failure leaves it as it was); a fresh file is created at the
// current version; a file a newer program wrote is refused.
//
// To change stored files in a way the layout declaration cannot (drop or rebuild an index, move
// or convert data, rename a column): add the next step at the end of kPassos. Never change or
// remove a step that has shipped. New columns, tables and indexes need no step: declaring them
// in the owner's FileLayout is enough, and a new key column is filled when it is added.
#include "common/db_interno.h"

#include <QFileInfo>

namespace cavoro::interno {
namespace {

QString aspas(const QString& ident) { return u'"' + QString(ident).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Step 1, text comparison: earlier versions replaced SQLite's NOCASE with an accent-folding
// comparison, so every index over a NOCASE column is ordered by a rule the standard sqlite3 tool
// does not know. Those indexes go; the layout then builds the declared indexes again (on the
// folded key columns, which it adds and fills, or with the standard NOCASE).
void passoTexto(Db& db) {
    QStringList indices;
    for (const Row& r : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")))
        indices << r.text(QStringLiteral("name"));
    for (const QString& ix : indices) {
        bool nocase = false;
        for (const Row& c : db.query(QStringLiteral("PRAGMA index_xinfo(%1)").arg(aspas(ix))))
            if (c.integer(QStringLiteral("key")) != 0 &&
                c.text(QStringLiteral("coll")).compare(QStringLiteral("NOCASE"), Qt::CaseInsensitive) == 0)
                nocase = true;
        if (nocase) db.exec(QStringLiteral("DROP INDEX %1").arg(aspas(ix)));
    }
}

// Step 2, numbering: every file keeps the highest number given per numbered column in table
// `numeracao`. The appointments' file kept one before, a single row `ultimo` for its codes (table
// `cada`, column `cd`): that row becomes their mark, with its value.
void passoNumeracao(Db& db) {
    const Table& t = tabelaNumeracao();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {t.name})
            .toLongLong() == 0)
        return;
    bool temTabela = false;
    for (const Row& r : db.query(QStringLiteral("PRAGMA table_info(%1)").arg(aspas(t.name))))
        temTabela = temTabela || r.text(QStringLiteral("name")).compare(QStringLiteral("tabela"), Qt::CaseInsensitive) == 0;
    if (temTabela) return;
    completaTabela(db, t);
    db.exec(QStringLiteral("UPDATE numeracao SET tabela = 'cada', coluna = 'cd' WHERE tabela IS NULL"));
}

struct Passo {
    int versao;
    void (*aplica)(Db&);
};

const Passo kPassos[] = {
    {1, passoTexto},
    {2, passoNumeracao},
};

}  // namespace

int versaoDosArquivos() { return kPassos[std::size(kPassos) - 1].versao; }

QString textoVersaoMaisNova(const QString& caminho, int versao) {
    return QStringLiteral("O arquivo de dados %1 foi gravado por uma versão mais nova do programa "
                          "(versão %2 do arquivo; este programa conhece até a versão %3). "
                          "Atualize o programa antes de abri-lo.")
        .arg(QFileInfo(caminho).fileName())
        .arg(versao)
        .arg(versaoDosArquivos());
}

void migra(Db& db, bool nova) {
    const int atual = versaoDosArquivos();
    const int versao = nova ? atual : db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (versao > atual) throw DbError(textoVersaoMaisNova(db.path(), versao));
    for (const Passo& p : kPassos)
        if (p.versao > versao) p.aplica(db);
    if (nova || versao != atual) db.exec(QStringLiteral("PRAGMA user_version = %1").arg(atual));
}

}  // namespace cavoro::interno
