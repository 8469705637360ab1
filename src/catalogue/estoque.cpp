#include "catalogue/estoque.h"

#include "common/db.h"

#include <functional>
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"

namespace cavoro {
namespace {

// Quantities are Brazilian texts; valor() reads them and the sum runs over whole units of
// 1/10000, so the total is exact however many rows there are.
QString soma(const QString& coluna) {
    return QStringLiteral("SUM(CAST(round(valor(%1) * 10000) AS INTEGER))").arg(coluna);
}
QString somaSe(const QString& condicao, const QString& coluna) {
    return QStringLiteral("SUM(CASE WHEN %1 THEN CAST(round(valor(%2) * 10000) AS INTEGER) END)")
        .arg(condicao, coluna);
}

Money unidades(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Money();
    return Money::fromUnits(v.toLongLong());
}

bool usaOrdensServico(FormaEstoque f) { return f == FormaEstoque::Completa; }
bool usaPedidos(FormaEstoque f) { return f != FormaEstoque::MovimentosEVendas; }

// Only product lines of closed orders: a service line may carry the same bare code as a product.
const QString kFiltroOS = QStringLiteral("s23 = 'Fechada' AND tp = 'P'");
const QString kEntrada = QStringLiteral("operacao = 'Entrada'");
const QString kSaida = QStringLiteral("operacao = 'Saída'");

// One grouped read of every term over the codes of `filtro` ("" = every code).
// `filtroColuna` receives the code column and gives the WHERE part for it.
template <class Acum>
void leTermos(FormaEstoque forma, const std::function<QString(const QString&)>& filtroColuna,
              const Params& params, Acum&& acum) {
    {
        Db db = Db::open(arq::cavoro13());
        db.forEach(QStringLiteral("SELECT codigo, %1 FROM cada %2 GROUP BY codigo")
                       .arg(soma(QStringLiteral("quantidade")), filtroColuna(QStringLiteral("codigo"))),
                   params, [&](const Row& r) { acum(r.text(QStringLiteral("codigo"))).vendas = unidades(r.value(1)); });
    }
    if (usaOrdensServico(forma)) {
        Db db = Db::open(arq::cavoro14());
        const QString w = filtroColuna(QStringLiteral("codigo"));
        db.forEach(QStringLiteral("SELECT codigo, %1 FROM cada %2 %3 %4 GROUP BY codigo")
                       .arg(soma(QStringLiteral("qtda")), w, w.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND"),
                            kFiltroOS),
                   params,
                   [&](const Row& r) { acum(r.text(QStringLiteral("codigo"))).ordensServico = unidades(r.value(1)); });
    }
    if (usaPedidos(forma)) {
        Db db = Db::open(arq::cavoro74());
        db.forEach(QStringLiteral("SELECT A3, %1 FROM cada %2 GROUP BY A3")
                       .arg(soma(QStringLiteral("A1")), filtroColuna(QStringLiteral("A3"))),
                   params, [&](const Row& r) { acum(r.text(QStringLiteral("A3"))).pedidos = unidades(r.value(1)); });
    }
    {
        Db db = Db::open(arq::cavoro17());
        db.forEach(QStringLiteral("SELECT codigo, %1, %2 FROM cada %3 GROUP BY codigo")
                       .arg(somaSe(kEntrada, QStringLiteral("qtda")), somaSe(kSaida, QStringLiteral("qtda")),
                            filtroColuna(QStringLiteral("codigo"))),
                   params, [&](const Row& r) {
                       TermosEstoque& t = acum(r.text(QStringLiteral("codigo")));
                       t.entradas = unidades(r.value(1));
                       t.saidas = unidades(r.value(2));
                   });
    }
}

}  // namespace

Money TermosEstoque::saidaTotal(FormaEstoque forma) const {
    Money s = vendas;
    if (usaOrdensServico(forma)) s += ordensServico;
    if (usaPedidos(forma)) s += pedidos;
    return s;
}

Money TermosEstoque::atual(FormaEstoque forma) const { return entradas - (saidaTotal(forma) + saidas); }

TermosEstoque termosEstoque(const QString& codigo, FormaEstoque forma) {
    TermosEstoque t;
    const Params p{codigo};
    {
        Db db = Db::open(arq::cavoro13());
        t.vendas = unidades(db.scalar(QStringLiteral("SELECT %1 FROM cada WHERE codigo = ?").arg(soma(QStringLiteral("quantidade"))), p));
    }
    if (usaOrdensServico(forma)) {
        Db db = Db::open(arq::cavoro14());
        t.ordensServico = unidades(db.scalar(
            QStringLiteral("SELECT %1 FROM cada WHERE codigo = ? AND %2").arg(soma(QStringLiteral("qtda")), kFiltroOS), p));
    }
    if (usaPedidos(forma)) {
        Db db = Db::open(arq::cavoro74());
        t.pedidos = unidades(db.scalar(QStringLiteral("SELECT %1 FROM cada WHERE A3 = ?").arg(soma(QStringLiteral("A1"))), p));
    }
    {
        Db db = Db::open(arq::cavoro17());
        const auto r = db.first(QStringLiteral("SELECT %1, %2 FROM cada WHERE codigo = ?")
                                    .arg(somaSe(kEntrada, QStringLiteral("qtda")), somaSe(kSaida, QStringLiteral("qtda"))),
                                p);
        if (r) {
            t.entradas = unidades(r->value(0));
            t.saidas = unidades(r->value(1));
        }
    }
    return t;
}

Money estoqueAtual(const QString& codigo, FormaEstoque forma) { return termosEstoque(codigo, forma).atual(forma); }

QHash<QString, TermosEstoque> termosEstoqueDe(const QStringList& codigos, FormaEstoque forma) {
    QHash<QString, TermosEstoque> out;
    if (codigos.isEmpty()) return out;
    // A few codes: one grouped query per file over those codes; many: one pass over each file.
    constexpr int kPoucos = 400;
    if (codigos.size() > kPoucos) {
        QHash<QString, TermosEstoque> todos = termosEstoqueTodos(forma);
        for (const QString& c : codigos) {
            auto it = todos.constFind(c);
            if (it != todos.constEnd()) out.insert(c, *it);
        }
        return out;
    }
    Params params;
    QStringList marcas;
    for (const QString& c : codigos) {
        params.push_back(c);
        marcas << QStringLiteral("?");
    }
    const QString lista = marcas.join(u',');
    leTermos(
        forma, [&](const QString& col) { return QStringLiteral("WHERE %1 IN (%2)").arg(col, lista); }, params,
        [&](const QString& c) -> TermosEstoque& { return out[c]; });
    return out;
}

QHash<QString, TermosEstoque> termosEstoqueTodos(FormaEstoque forma) {
    QHash<QString, TermosEstoque> out;
    leTermos(
        forma, [](const QString&) { return QString(); }, {}, [&](const QString& c) -> TermosEstoque& { return out[c]; });
    return out;
}

QString textoQuantidade(Money q) {
    QString s = q.toPointTrim(0, 4);
    s.replace(u'.', u',');
    return s;
}

FigurasEstoque figurasEstoque(const QString& codigo) {
    const TermosEstoque t = termosEstoque(codigo);
    return {textoQuantidade(t.saidaTotal()), textoQuantidade(t.entradas), textoQuantidade(t.saidas),
            textoQuantidade(t.atual())};
}

}  // namespace cavoro
