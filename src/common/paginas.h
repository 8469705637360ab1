#pragma once
// A table's rows in the order of some of its columns, read a page at a time: each page continues
// from the last row read through one range of an index on those columns, so a page costs the same
// whatever the history before it (lists that can hold the whole history read their rows as they
// scroll into view). Null values sort first, as ORDER BY puts them; ties keep the row order.
#include "common/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace cavoro {

class LeitorPaginado {
public:
    // `colunas`: the selected columns as SQL ("cd, tp, valor"); `ordem`: the order columns, which
    // an index of the file should hold in that order. The rows carry `colunas` by their names.
    LeitorPaginado(const FileLayout& arquivo, QString colunas, QStringList ordem);

    // Only the rows that meet `onde` (SQL with `valores` bound, "data >= ? AND data < ?"); the
    // index should start with the columns it bounds and go on with the order columns.
    LeitorPaginado& filtra(QString onde, Params valores);
    // One row per distinct value of the order columns, as GROUP BY over them gives (the other
    // columns from any row of the group): the documents of a file of document lines.
    LeitorPaginado& porGrupo();
    // Reads through this index of the file (its name), whatever the planner would choose.
    LeitorPaginado& indice(QString nome);

    // Up to `n` further rows; fewer only at the end (then nothing more comes).
    std::vector<Row> proxima(int n);
    bool fim() const { return fim_; }

private:
    std::vector<Row> le(const QString& onde, const Params& p, int n) const;
    const FileLayout* arquivo_;
    QString colunas_;
    QStringList ordem_;
    QString filtro_;
    QString indice_;
    Params valores_;
    bool grupos_ = false;
    bool inicio_ = true;
    bool fim_ = false;
    std::vector<QVariant> ultima_;  // the order columns of the last row read, as stored
    qint64 ultimaLinha_ = 0;        // its rowid
};

}  // namespace cavoro
