#include "catalogue/categorias.h"

#include "catalogue/arquivos.h"
#include "common/db.h"

namespace cavoro {

QStringList categorias() {
    Db db = Db::open(arq::cavoro21());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY a1 COLLATE TEXTO, rowid"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

bool gravaCategoria(const QString& nome) {
    Db db = Db::open(arq::cavoro21());
    Transaction tx(db);
    if (db.first(QStringLiteral("SELECT 1 FROM cada WHERE a1 = ? COLLATE TEXTO"), {nome})) return false;
    db.insert(QStringLiteral("cada"), {{"a1", nome}});
    tx.commit();
    return true;
}

void apagaCategoria(const QString& nome) {
    Db db = Db::open(arq::cavoro21());
    db.exec(QStringLiteral("DELETE FROM cada WHERE rowid = (SELECT rowid FROM cada WHERE a1 = ? COLLATE TEXTO ORDER BY rowid LIMIT 1)"),
            {nome});
}

std::vector<Subcategoria> subcategorias() {
    Db db = Db::open(arq::cavoro22());
    std::vector<Subcategoria> out;
    db.forEach(QStringLiteral("SELECT a1, a2 FROM cada ORDER BY a1 COLLATE TEXTO, rowid"), {},
               [&](const Row& r) { out.push_back({r.text(QStringLiteral("a1")), r.text(QStringLiteral("a2"))}); });
    return out;
}

QStringList subcategoriasDe(const QString& categoria) {
    Db db = Db::open(arq::cavoro22());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a1 FROM cada WHERE a2 = ? COLLATE TEXTO ORDER BY rowid"), {categoria},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

bool gravaSubcategoria(const QString& nome, const QString& categoria) {
    Db db = Db::open(arq::cavoro22());
    Transaction tx(db);
    if (db.first(QStringLiteral("SELECT 1 FROM cada WHERE a1 = ? COLLATE TEXTO"), {nome})) return false;
    db.insert(QStringLiteral("cada"), {{"a1", nome}, {"a2", categoria}});
    tx.commit();
    return true;
}

void apagaSubcategoria(const QString& nome, const QString& categoria) {
    Db db = Db::open(arq::cavoro22());
    db.exec(QStringLiteral("DELETE FROM cada WHERE rowid = (SELECT rowid FROM cada WHERE a1 = ? COLLATE TEXTO AND a2 = ? COLLATE TEXTO "
                           "ORDER BY rowid LIMIT 1)"),
            {nome, categoria});
}

}  // namespace cavoro
