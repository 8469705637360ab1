/*
 * Turns rows of a previous system's tables into product and client rows. Column maps drive the
 * work: importaTabela reads the source table, checks it against the map, then for each row calls
 * linhaImportada for the values and codigoImportado for the code before inserting. importaProdutos
 * and importaClientes only choose the destination file, tables, code column and map. Errors pass
 * to the caller as exceptions.
 */
#include "shell/importa_regras.h"

#include "catalogue/arquivos.h"
#include "registers/arquivos.h"

namespace cavoro {

// In each entry the destination comes first and the source second. Two names mean a copy, while
// nullptr as the source means the third text is written to every row.
const std::vector<CampoImportado>& mapaProdutos() {
    static const std::vector<CampoImportado> m{
        {"A1", "CODIGO"},          {"A2", nullptr, ""},     {"A3", "E5"},         {"A4", "E6"},
        {"A5", "S2"},              {"A6", nullptr, ""},     {"A7", nullptr, "Não"}, {"A8", nullptr, ""},
        {"A9", nullptr, "Ativo"},  {"A10", "E19"},          {"A11", "E20"},       {"A12", "E22"},
        {"A13", "E18"},            {"A14", "T2"},           {"A15", nullptr, ""}, {"A16", nullptr, "0"},
        {"f1", nullptr, ""},       {"estoque", nullptr, "0"}, {"Check1", nullptr, "0"}, {"Check2", nullptr, "0"},
    };
    return m;
}

// Equal names on the two sides need not match: destination A3 takes source A4, and A4 takes A5.
// Check the direction before editing an entry.
const std::vector<CampoImportado>& mapaClientes() {
    static const std::vector<CampoImportado> m{
        {"A1", "A1"},   {"A2", "A2"},   {"A3", "A4"},   {"A4", "A5"},   {"A5", "A24"},
        {"A6", "A9"},   {"A7", "A10"},  {"A8", "A11"},  {"A9", "A12"},  {"A10", "A13"},
        {"A11", "A14"}, {"A15", "A15"}, {"TB", nullptr, "1"},
    };
    return m;
}

Fields linhaImportada(const TabelaLida& fonte, size_t linha, const std::vector<CampoImportado>& mapa,
                      const QDate& hoje) {
    Fields f;
    // The extra place is for the `data` column added after the map.
    f.reserve(mapa.size() + 1);
    const std::vector<QVariant>& valores = fonte.linhas.at(linha);
    for (const CampoImportado& c : mapa) {
        if (!c.origem) {
            f.emplace_back(QString::fromUtf8(c.destino), QString::fromUtf8(c.fixo));
            continue;
        }
        const QString origem = QString::fromUtf8(c.origem);
        const int i = fonte.indice(origem);
        // The negative index is tested first, because converted to size_t it would become a huge
        // number. The second test catches a row with fewer values than the table has columns.
        if (i < 0 || size_t(i) >= valores.size())
            throw ErroImportacao(QStringLiteral("Falta a coluna %1 na tabela do arquivo de importação.").arg(origem));
        f.emplace_back(QString::fromUtf8(c.destino), textoDigitado(valores[size_t(i)]));
    }
    f.emplace_back(QStringLiteral("data"), hoje);
    return f;
}

// If "000009" is taken, the loop reads it as 9 and tries "000010". Text that is not a number reads
// as 0, so the search goes on from "000001". The padding does not cut longer numbers: after
// "999999" comes "1000000".
QString codigoImportado(Db& destino, const QString& tabela, const QString& coluna) {
    QString codigo = destino.nextCode(tabela, coluna);
    const QString existe = QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? LIMIT 1").arg(tabela, coluna);
    // A code already taken (codes of other widths, texts that read as smaller numbers) gives way
    // to the next free one: no source row is left out.
    while (destino.first(existe, {codigo}))
        codigo = QString::number(codigo.toLongLong() + 1).rightJustified(6, u'0');
    return codigo;
}

int importaTabela(FonteTabelas& fonte, const QString& tabelaFonte, Db& destino, const QString& tabela,
                  const QString& colunaCodigo, const std::vector<CampoImportado>& mapa, const QDate& hoje) {
    const TabelaLida lida = fonte.le(tabelaFonte);
    // Checking the columns before the first insert reports a missing one with its table name, even
    // when the source table has no rows.
    for (const CampoImportado& c : mapa)
        if (c.origem && lida.indice(QString::fromUtf8(c.origem)) < 0)
            throw ErroImportacao(QStringLiteral("A tabela %1 do arquivo de importação não tem a coluna %2.")
                                     .arg(tabelaFonte, QString::fromUtf8(c.origem)));
    // A whole table at once: what the file keeps of its rows is summed once, after the rows.
    CargaEmMassa carga(destino);
    for (size_t i = 0; i < lida.linhas.size(); ++i) {
        Fields f = linhaImportada(lida, i, mapa, hoje);
        // The code is asked for row by row, after the previous insert, so that the search takes
        // the rows already added into account. Computing all the codes beforehand would lose that.
        f.insert(f.begin(), {colunaCodigo, codigoImportado(destino, tabela, colunaCodigo)});
        destino.insert(tabela, f);
    }
    // An exception in the loop skips this call, leaving the load uncommitted.
    carga.commit();
    return int(lida.linhas.size());
}

// The source table is "esto" but the destination is "cada"; for clients both are called "cada", in
// different files.
int importaProdutos(FonteTabelas& fonte, const QDate& hoje) {
    Db db = Db::open(arq::cavoro6());
    return importaTabela(fonte, QStringLiteral("esto"), db, QStringLiteral("cada"), QStringLiteral("CD"), mapaProdutos(), hoje);
}

int importaClientes(FonteTabelas& fonte, const QDate& hoje) {
    Db db = Db::open(arq::cavoro2());
    return importaTabela(fonte, QStringLiteral("cada"), db, QStringLiteral("cada"), QStringLiteral("cd"), mapaClientes(), hoje);
}

}  // namespace cavoro
