#include "reports/rascunho.h"

#include "reports/arquivos.h"

namespace cavoro::relat {

std::vector<Row> gravaRascunho(const std::vector<Fields>& linhas) {
    Db db = Db::open(arq::cavoro12());
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM cada"));
    db.insertMany(QStringLiteral("cada"), linhas);
    std::vector<Row> lidas = db.query(QStringLiteral("SELECT * FROM cada ORDER BY rowid"));
    tx.commit();
    return lidas;
}

Relatorio relatorio(const QString& layout, const Cabecalho& c, std::vector<Row> lidas) {
    Relatorio r = Relatorio::abre(layout);
    r.dados(std::move(lidas))
        .parametro(QStringLiteral("empe1"), c.empresa)
        .parametro(QStringLiteral("empe2"), c.titulo)
        .parametro(QStringLiteral("empe3"), c.periodo);
    return r;
}

}  // namespace cavoro::relat
