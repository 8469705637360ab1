#include "reports/rascunho.h"

#include "reports/arquivos.h"

namespace cavoro::relat {

namespace {

// The columns the rows write, each once, in the order they first appear.
QStringList colunasEscritas(const std::vector<Fields>& linhas) {
    QStringList out;
    const Fields* anterior = nullptr;
    for (const Fields& f : linhas) {
        // The rows of a report nearly always name the same columns as the row before.
        if (anterior && anterior->size() == f.size() &&
            std::equal(f.begin(), f.end(), anterior->begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; }))
            continue;
        anterior = &f;
        for (const auto& [nome, valor] : f)
            if (!out.contains(nome, Qt::CaseInsensitive)) out << nome;
    }
    return out;
}

}  // namespace

std::vector<Row> gravaRascunho(const std::vector<Fields>& linhas) {
    Db db = Db::open(arq::cavoro12());
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM cada"));
    db.insertMany(QStringLiteral("cada"), linhas);
    // Only the columns this print wrote are read back: the table's other columns are empty on
    // every row (the renderer takes them as such, relatorio() below).
    const QStringList colunas = colunasEscritas(linhas);
    QStringList lista;
    for (const QString& c : colunas) lista << u'"' + c + u'"';
    std::vector<Row> lidas = db.query(QStringLiteral("SELECT %1 FROM cada ORDER BY rowid")
                                          .arg(lista.isEmpty() ? QStringLiteral("*") : lista.join(u',')));
    tx.commit();
    return lidas;
}

std::vector<Row> gravaRascunhoDocumento(const std::vector<Fields>& linhas, const QString& doc) {
    const Table* t = arq::cavoro12().table(QStringLiteral("cada"));
    Db db = Db::open(arq::cavoro12());
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM cada"));
    db.insertMany(QStringLiteral("cada"), linhas);
    std::vector<Row> lidas =
        db.query(QStringLiteral("SELECT %1 FROM cada WHERE doc = ? ORDER BY rowid").arg(t->colunas()), {doc});
    tx.commit();
    return lidas;
}

Relatorio relatorio(const QString& layout, const Cabecalho& c, std::vector<Row> lidas) {
    Relatorio r = Relatorio::abre(layout);
    // Every column of the scratch table that the rows do not carry reads as empty.
    for (const Column& col : arq::cavoro12().table(QStringLiteral("cada"))->columns)
        if (lidas.empty() || !lidas.front().has(col.name)) r.parametro(col.name, QVariant());
    r.dados(std::move(lidas))
        .parametro(QStringLiteral("empe1"), c.empresa)
        .parametro(QStringLiteral("empe2"), c.titulo)
        .parametro(QStringLiteral("empe3"), c.periodo);
    return r;
}

}  // namespace cavoro::relat
