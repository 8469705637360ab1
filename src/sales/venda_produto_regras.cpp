#include "sales/venda_produto_regras.h"

#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/textfold.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "sales/venda_regras.h"
#include "stock/arquivos.h"

namespace cavoro {
namespace {

Money somaLida(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Money();
    return Money::fromDouble(v.toDouble());
}

// LEAD: swap for the stock rule unit of src/catalogue (its reduced form "without service orders")
// once it is on main. Sums by code over the sales, the order lines and the stock movements.
QHash<QString, Money> estoqueAgrupado(const QStringList& codigos) {
    QHash<QString, Money> out;
    if (codigos.isEmpty()) return out;
    QSet<QString> pedidos(codigos.begin(), codigos.end());
    const auto le = [&](const FileLayout& arquivo, const QString& sql, int sinal) {
        const Db db = Db::open(arquivo);
        db.forEach(sql, {}, [&](const Row& r) {
            const QString c = r.value(0).toString();
            if (!pedidos.contains(c)) return;
            const Money m = somaLida(r.value(1));
            out[c] += sinal > 0 ? m : -m;
        });
    };
    le(arq::cavoro17(),
       QStringLiteral("SELECT codigo, SUM(valor(qtda)) FROM cada WHERE operacao = 'Entrada' GROUP BY codigo"), 1);
    le(arq::cavoro17(),
       QStringLiteral("SELECT codigo, SUM(valor(qtda)) FROM cada WHERE operacao = 'Saída' GROUP BY codigo"), -1);
    le(arq::cavoro13(), QStringLiteral("SELECT codigo, SUM(valor(quantidade)) FROM cada GROUP BY codigo"), -1);
    le(arq::cavoro74(), QStringLiteral("SELECT A3, SUM(valor(A1)) FROM cada GROUP BY A3"), -1);
    return out;
}

QString textoQuantidadeVenda(Money q) {
    QString s = q.toPointTrim(0, 4);
    s.replace(u'.', u',');
    return s;
}

std::vector<ProdutoPicker> lista(const QString& condicao, const QString& valor, int limite) {
    std::vector<ProdutoPicker> out;
    std::vector<Money> minimos;
    {
        const Db db = Db::open(arq::cavoro6());
        QString sql = QStringLiteral("SELECT CD, A3, A12, A13, A16 FROM cada WHERE %1 AND Check2 = '0' ORDER BY A1, rowid")
                          .arg(condicao);
        if (limite > 0) sql += QStringLiteral(" LIMIT %1").arg(limite);
        db.forEach(sql, {valor}, [&](const Row& r) {
            out.push_back({r.text(QStringLiteral("A3")), {}, false,
                           formataArmazenado(r.text(QStringLiteral("A12")), u"###,##0.00"),
                           formataArmazenado(r.text(QStringLiteral("A13")), u"###,##0.00"),
                           r.text(QStringLiteral("CD"))});
            minimos.push_back(Money::fromText(r.text(QStringLiteral("A16"))));
        });
    }
    QStringList codigos;
    codigos.reserve(qsizetype(out.size()));
    for (const ProdutoPicker& p : out) codigos << p.cd;
    const QHash<QString, Money> estoques = estoqueDaVenda(codigos);
    for (size_t i = 0; i < out.size(); ++i) {
        const Money e = estoques.value(out[i].cd);
        out[i].estoque = textoQuantidadeVenda(e);
        out[i].abaixoDoMinimo = e < minimos[i];
    }
    return out;
}

}  // namespace

QHash<QString, Money> estoqueDaVenda(const QStringList& codigos) { return estoqueAgrupado(codigos); }

std::vector<ProdutoPicker> produtosPorNome(const QString& parte) {
    return lista(QStringLiteral("A3 LIKE ?"), contem(parte), kLimiteNomePicker);
}

std::vector<ProdutoPicker> produtosPorCategoria(const QString& categoria) {
    return lista(QStringLiteral("A5 = ?"), categoria, 0);
}

std::vector<ServicoPicker> servicosPorNomePicker(const QString& parte) {
    std::vector<ServicoPicker> out;
    const Db db = Db::open(arq::cavoro4());
    db.forEach(QStringLiteral("SELECT cd, A1, A5 FROM cada WHERE A1 LIKE ? ORDER BY A1, rowid"), {contem(parte)},
               [&](const Row& r) {
                   out.push_back({r.text(QStringLiteral("A1")),
                                  formataArmazenado(r.text(QStringLiteral("A5")), u"###,##0.00"),
                                  r.text(QStringLiteral("cd"))});
               });
    return out;
}

QStringList categoriasPicker() {
    QStringList out;
    const Db db = Db::open(arq::cavoro21());
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY a1"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

}  // namespace cavoro
