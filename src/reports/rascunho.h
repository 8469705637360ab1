#pragma once
// The scratch report table (cavoro12.Mdb): a print empties it, writes its rows and reads them
// back for the renderer under one write lock, so two copies of the program printing at once on
// one folder never see each other's rows. The rows stay there until the next print.
#include "common/db.h"
#include "reports/relatorio.h"
#include "reports/relatorios_regras.h"

#include <vector>

namespace cavoro::relat {

// Empties the table, adds `linhas` in their order and returns the table's rows as the renderer
// reads them (the columns the rows wrote), all in one BEGIN IMMEDIATE transaction. Throws
// DbError (nothing changed then).
std::vector<Row> gravaRascunho(const std::vector<Fields>& linhas);

// The print of one document (a sale, an order, a service order): empties the table, adds
// `linhas` and returns the rows of document `doc` with every declared column, all in one
// BEGIN IMMEDIATE transaction. The renderer takes these rows: another copy printing between the
// fill and the rendering can no longer empty them under it. Throws DbError (nothing changed).
std::vector<Row> gravaRascunhoDocumento(const std::vector<Fields>& linhas, const QString& doc);

// The layout over the rows read back, with the header values given as well, so a report
// without rows still shows its company name, title and period.
Relatorio relatorio(const QString& layout, const Cabecalho& c, std::vector<Row> lidas);

}  // namespace cavoro::relat
