/*
 * Keeps category names in cavoro21 and subcategory names in cavoro22, with the same steps for
 * both. The listing functions that return stamps feed the deletions, which take the stamp and not
 * the name.
 */
#include "catalogue/categorias.h"

#include "catalogue/arquivos.h"
#include "common/db.h"

namespace cavoro {

QStringList categorias() {
    Db db = Db::open(arq::cavoro21());
    QStringList out;
    // rowid settles the order of names that TEXTO holds equal.
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY a1 COLLATE TEXTO, rowid"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

std::vector<Nomeado> categoriasListadas() {
    return nomesListados(Db::open(arq::cavoro21()), QStringLiteral("a1"), QStringLiteral("ORDER BY a1 COLLATE TEXTO, rowid"));
}

bool gravaCategoria(const QString& nome) {
    Db db = Db::open(arq::cavoro21());
    // Lookup and insert share one transaction, so no other copy can add the name in between; the
    // early return leaves without a commit, having written nothing.
    Transaction tx(db);
    if (db.first(QStringLiteral("SELECT 1 FROM cada WHERE a1 = ? COLLATE TEXTO"), {nome})) return false;
    db.insert(QStringLiteral("cada"), {{"a1", nome}});
    tx.commit();
    return true;
}

void apagaCategoria(const Carimbo& listada) { apagaRegistro(arq::cavoro21(), listada); }

std::vector<Subcategoria> subcategorias() {
    std::vector<Subcategoria> out;
    for (Nomeado& n : nomesListados(Db::open(arq::cavoro22()), QStringLiteral("a1"), QStringLiteral("ORDER BY a1 COLLATE TEXTO, rowid")))
        out.push_back({n.nome, n.linha.text(QStringLiteral("a2")), std::move(n.carimbo)});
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
    // Only a1 is compared: "Outros" under one category keeps "Outros" from being added under
    // another.
    if (db.first(QStringLiteral("SELECT 1 FROM cada WHERE a1 = ? COLLATE TEXTO"), {nome})) return false;
    db.insert(QStringLiteral("cada"), {{"a1", nome}, {"a2", categoria}});
    tx.commit();
    return true;
}

void apagaSubcategoria(const Carimbo& listada) { apagaRegistro(arq::cavoro22(), listada); }

}  // namespace cavoro
