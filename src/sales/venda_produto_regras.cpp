/*
 * Reads the lists the sale's product and service picker shows. Both product searches go through
 * lista, which differs by condition and limit: it reads the matching products, then asks
 * estoqueDaVenda for all their stocks at once and marks those under the minimum. Services and
 * categories are plain reads of their own files, without stock.
 */
#include "sales/venda_produto_regras.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "common/textfold.h"
#include "sales/venda_regras.h"

namespace cavoro {
namespace {

// A limite of 0 means no limit. The condition holds one placeholder, which valor fills.
std::vector<ProdutoPicker> lista(const QString& condicao, const QString& valor, int limite) {
    std::vector<ProdutoPicker> out;
    std::vector<Money> minimos;
    {
        const Db db = Db::open(arq::cavoro6());
        QString sql = QStringLiteral("SELECT CD, A3, A12, A13, A16 FROM cada WHERE %1 AND Check2 = '0' ORDER BY A1_k, rowid")
                          .arg(condicao);
        if (limite > 0) sql += QStringLiteral(" LIMIT %1").arg(limite);
        db.forEach(sql, {valor}, [&](const Row& r) {
            out.push_back({r.text(QStringLiteral("A3")), {}, false,
                           formataArmazenado(r.text(QStringLiteral("A12")), u"###,##0.00"),
                           formataArmazenado(r.text(QStringLiteral("A13")), u"###,##0.00"),
                           r.text(QStringLiteral("CD"))});
            // Kept in step with out: minimos[i] belongs to out[i], so neither may be sorted or
            // filtered alone before the loop below.
            minimos.push_back(Money::fromText(r.text(QStringLiteral("A16"))));
        });
    }
    QStringList codigos;
    codigos.reserve(qsizetype(out.size()));
    for (const ProdutoPicker& p : out) codigos << p.cd;
    const QHash<QString, Money> estoques = estoqueDaVenda(codigos);
    for (size_t i = 0; i < out.size(); ++i) {
        // A code without movements yields a zero Money. With a minimum of 5 it is marked, as 0 <
        // 5; a stock equal to its minimum is not.
        const Money e = estoques.value(out[i].cd);
        out[i].estoque = textoQuantidade(e);
        out[i].abaixoDoMinimo = e < minimos[i];
    }
    return out;
}

}  // namespace

// The same FormaEstoque must go to both calls, so that the terms are gathered and summed by one
// rule.
QHash<QString, Money> estoqueDaVenda(const QStringList& codigos) {
    QHash<QString, Money> out;
    const auto termos = termosEstoqueDe(codigos, FormaEstoque::SemOrdensServico);
    for (auto it = termos.cbegin(); it != termos.cend(); ++it)
        out.insert(it.key(), it.value().atual(FormaEstoque::SemOrdensServico));
    return out;
}

// Matches on the name but keeps the order of A1_k, so the limit cuts by that key and not by name.
std::vector<ProdutoPicker> produtosPorNome(const QString& parte) {
    return lista(QStringLiteral("parece(A3_k, ?)"), contem(parte), kLimiteNomePicker);
}

std::vector<ProdutoPicker> produtosPorCategoria(const QString& categoria) {
    return lista(QStringLiteral("A5 = ? COLLATE TEXTO"), categoria, 0);
}

// Has no limit, unlike the product search by name.
std::vector<ServicoPicker> servicosPorNomePicker(const QString& parte) {
    std::vector<ServicoPicker> out;
    const Db db = Db::open(arq::cavoro4());
    db.forEach(QStringLiteral("SELECT cd, A1, A5 FROM cada WHERE parece(A1_k, ?) ORDER BY A1_k, rowid"), {contem(parte)},
               [&](const Row& r) {
                   out.push_back({r.text(QStringLiteral("A1")),
                                  formataArmazenado(r.text(QStringLiteral("A5")), u"###,##0.00"),
                                  r.text(QStringLiteral("cd"))});
               });
    return out;
}

// Sorted with the TEXTO collation, the one produtosPorCategoria compares with.
QStringList categoriasPicker() {
    QStringList out;
    const Db db = Db::open(arq::cavoro21());
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY a1 COLLATE TEXTO"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

}  // namespace cavoro
