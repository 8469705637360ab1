/*
 * Builds the product lists and the single-product record that the price lookup shows, reading them
 * from the catalogue file. The list queries differ just in the filter, order and values they hand
 * to lista, which adds them to one shared SELECT and then asks for the stock of the codes it found
 * in a single call. The two detail queries meet in the same way in detalhe, which reads one row.
 * Nothing is kept between calls: each opens the file it needs and returns its own result.
 */
#include "stock/consulta_regras.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "catalogue/produtos.h"
#include "common/db.h"
#include "common/textfold.h"

#include <QStringList>

namespace cavoro::consulta {
namespace {

// The WHERE is already open here, so a filter joined to it must begin with " AND ".
const QString kColunas = QStringLiteral("SELECT CD, A2, A3, A12, A13 FROM cada WHERE check2 = '0'");

QString preco(const QString& armazenado) {
    if (armazenado.isEmpty()) return {};
    return Money::fromText(armazenado).format(u"###,##0.00");
}

// The rows of a product query, each with its stock by the full rule (one grouped read per file).
std::vector<Linha> lista(const QString& filtro, const QString& ordem, const Params& valores) {
    std::vector<Linha> out;
    {
        const Db db = Db::open(arq::cavoro6());
        db.forEach(kColunas + filtro + QStringLiteral(" ORDER BY ") + ordem, valores, [&](const Row& r) {
            // The values follow the field order of Linha; the stock stays empty until all the
            // codes are known.
            out.push_back({r.text(QStringLiteral("CD")), r.text(QStringLiteral("A3")), QString(),
                           preco(r.text(QStringLiteral("A12"))), preco(r.text(QStringLiteral("A13"))),
                           r.text(QStringLiteral("A2"))});
        });
    }
    QStringList codigos;
    for (const Linha& l : out) codigos << l.cd;
    const QHash<QString, TermosEstoque> termos = termosEstoqueDe(codigos);
    // value() gives default terms for a code the hash does not hold, so such a product still gets
    // a stock text.
    for (Linha& l : out) l.estoque = textoQuantidade(termos.value(l.cd).atual());
    return out;
}

// `onde` goes into the SQL as it stands, so it must be a fixed condition with its values as
// placeholders. Of several matching rows the lowest rowid wins, and check2 is not asked here.
std::optional<Detalhe> detalhe(const QString& onde, const Params& valores) {
    std::optional<Row> r;
    {
        const Db db = Db::open(arq::cavoro6());
        r = db.first(QStringLiteral("SELECT * FROM cada WHERE ") + onde + QStringLiteral(" ORDER BY rowid LIMIT 1"), valores);
    }
    if (!r) return std::nullopt;
    Detalhe d;
    d.cd = r->text(QStringLiteral("CD"));
    d.nome = r->text(QStringLiteral("A3"));
    d.unidade = r->text(QStringLiteral("A4"));
    d.interno = r->text(QStringLiteral("A1"));
    d.preco1 = r->text(QStringLiteral("A12"));
    d.preco2 = r->text(QStringLiteral("A13"));
    d.obs = r->text(QStringLiteral("A15"));
    d.foto = r->text(QStringLiteral("f1"));
    return d;
}

}  // namespace

// Works in two steps: finds the cut-off name, then reads all names up to it. With n = 10 the row
// at offset 9 is read; if places 9 to 12 share that name, 12 products come back.
std::vector<Linha> primeiros(int n) {
    QVariant ultimo;
    {
        // The name at the n-th place: every product up to it comes, ties included.
        const Db db = Db::open(arq::cavoro6());
        const auto r = db.first(QStringLiteral("SELECT A3_k FROM cada WHERE check2 = '0' ORDER BY A3_k LIMIT 1 OFFSET ?"),
                                {n - 1});
        // Fewer than n products have no n-th place, so the whole list comes without a cut.
        if (!r) return lista({}, QStringLiteral("A3_k, CD"), {});
        ultimo = r->value(0);
    }
    if (ultimo.isNull()) return lista(QStringLiteral(" AND A3_k IS NULL"), QStringLiteral("A3_k, CD"), {});
    // Null names must be asked for separately, as a comparison with null is not true in SQL.
    return lista(QStringLiteral(" AND (A3_k IS NULL OR A3_k <= ?)"), QStringLiteral("A3_k, CD"), {ultimo});
}

std::vector<Linha> porNome(const QString& parte) {
    return lista(QStringLiteral(" AND parece(A3_k, ?)"), QStringLiteral("A3_k, CD"), {contem(parte)});
}

std::vector<Linha> porBarras(const QString& parte) {
    if (parte.isEmpty()) return {};
    return lista(QStringLiteral(" AND parece(A2_k, ?)"), QStringLiteral("A2_k, CD"), {contem(parte)});
}

std::vector<Linha> porCategoria(const QString& categoria) {
    return lista(QStringLiteral(" AND A5 = ? COLLATE TEXTO"), QStringLiteral("A1_k, CD"), {categoria});
}

std::vector<Linha> promocao() { return lista(QStringLiteral(" AND check1 = '1'"), QStringLiteral("A3_k, CD"), {}); }

QStringList categorias() {
    const Db db = Db::open(arq::cavoro21());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY a1 COLLATE TEXTO"), {}, [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

std::optional<Detalhe> detalhePorCodigo(const QString& cd) {
    // An empty code is turned away before the query, which could otherwise match a product stored
    // with an empty one.
    if (cd.isEmpty()) return std::nullopt;
    // A typed code names no row: the first product holding it.
    return detalhe(QStringLiteral("CD = ?"), {cd});
}

std::optional<Detalhe> detalhePorNome(const QString& nome) {
    // The product found by its name, by its row: another product may hold its code.
    const qint64 linha = linhaPorNome(Db::open(arq::cavoro6()), nome);
    if (linha == 0) return std::nullopt;
    return detalhe(QStringLiteral("rowid = ?"), {linha});
}

}  // namespace cavoro::consulta
