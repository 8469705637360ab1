#pragma once
// The import of a previous system's products and clients: how a source row becomes a row of the
// product or client table, the code each new row takes, and the write of one whole table.
#include "common/db.h"
#include "shell/leitor_mdb.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace cavoro {

// The source files, inside the program folder.
inline const QString kArquivoProdutosAnterior = QStringLiteral("IMPORTAR/ESTO.Mdb");
inline const QString kArquivoClientesAnterior = QStringLiteral("IMPORTAR/cada.MDB");

class ErroImportacao : public std::runtime_error {
public:
    explicit ErroImportacao(const QString& m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

// One destination column: a source column copied as text, or a fixed value (an empty source
// column). A date column receives today's date.
struct CampoImportado {
    const char* destino;
    const char* origem;  // nullptr: `fixo` is written
    const char* fixo = "";
};

// The product map (table esto into table cada of cavoro6.Mdb) and the client map (table cada of
// the previous system into table cada of cavoro2.Mdb), code and date of registration aside.
const std::vector<CampoImportado>& mapaProdutos();
const std::vector<CampoImportado>& mapaClientes();

// The row a source row gives, without its code: every source value as its text form (an empty
// field as ""), the fixed values, and `data` with `hoje`. Throws ErroImportacao when the source
// table lacks a column the map reads.
Fields linhaImportada(const TabelaLida& fonte, size_t linha, const std::vector<CampoImportado>& mapa,
                      const QDate& hoje);

// The code of a new row: the highest code plus one (six digits, "000001" for an empty table);
// when that code is already taken, the next free one. Call it inside the write's transaction.
QString codigoImportado(Db& destino, const QString& tabela, const QString& coluna);

// Reads table `tabelaFonte` from `fonte` and adds one row per source row, in the source's order,
// to `tabela` of `destino`, all in one transaction: either every row is written or none.
// Returns the number of rows added. Throws ErroLeitura, ErroImportacao or DbError.
int importaTabela(FonteTabelas& fonte, const QString& tabelaFonte, Db& destino, const QString& tabela,
                  const QString& colunaCodigo, const std::vector<CampoImportado>& mapa, const QDate& hoje);

// The two steps as the import runs them: products from table esto into cavoro6.Mdb, clients from
// table cada into cavoro2.Mdb.
int importaProdutos(FonteTabelas& fonte, const QDate& hoje);
int importaClientes(FonteTabelas& fonte, const QDate& hoje);

}  // namespace cavoro
