#include "catalogue/produtos_lista.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "common/money.h"
#include "common/textfold.h"

#include <future>

namespace cavoro {
namespace {

struct Lido {
    QString cd, a1, a2, a3, a5, a10, a12, a16, estoque;
};

// A stored money text as the list shows it; a text that is no number shows as stored.
QString mostraValor(const QString& t) {
    const std::optional<Money> m = Money::parse(t);
    if (!m || t.trimmed().isEmpty()) return t;
    return m->format(u"###,##0.00");
}

std::vector<Lido> le(const QString& onde, const Params& params) {
    Db db = Db::open(arq::cavoro6());
    std::vector<Lido> out;
    db.forEach(QStringLiteral("SELECT CD, A1, A2, A3, A5, A10, A12, A16, estoque FROM cada%1 ORDER BY A3_k, rowid").arg(onde),
               params, [&](const Row& r) {
                   out.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                  r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                                  r.value(6).toString(), r.value(7).toString(), r.value(8).toString()});
               });
    return out;
}

// The ten first by name; every product that shares the tenth name comes too.
std::vector<Lido> primeiros(qint64& total) {
    Db db = Db::open(arq::cavoro6());
    total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong();
    const auto decimo = db.first(QStringLiteral("SELECT A3_k FROM cada ORDER BY A3_k LIMIT 1 OFFSET 9"));
    if (!decimo) return le(QString(), {});
    const QVariant nome = decimo->value(0);
    if (nome.isNull()) return le(QStringLiteral(" WHERE A3_k IS NULL"), {});
    return le(QStringLiteral(" WHERE A3_k IS NULL OR A3_k <= ?"), {nome});
}

}  // namespace

ListaProdutos listaProdutos(VisaoProdutos visao, const QString& texto) {
    ListaProdutos out;
    // Views over the whole table read the stock of every product while the products are read.
    const bool tabelaToda = visao == VisaoProdutos::Todos || visao == VisaoProdutos::SemEstoque;
    std::future<QHash<QString, TermosEstoque>> todos;
    // Opened here first, so that creating or completing the file never runs on two connections.
    if (tabelaToda) Db::open(arq::cavoro6());
    if (tabelaToda) todos = std::async(std::launch::async, [] { return termosEstoqueTodos(); });
    std::vector<Lido> lidos;
    qint64 total = 0;
    switch (visao) {
    case VisaoProdutos::Primeiros: lidos = primeiros(total); break;
    case VisaoProdutos::Nome: lidos = le(QStringLiteral(" WHERE parece(A3_k, ?)"), {contem(texto)}); break;
    case VisaoProdutos::Todos:
    case VisaoProdutos::SemEstoque: lidos = le(QString(), {}); break;
    case VisaoProdutos::Categoria: lidos = le(QStringLiteral(" WHERE A5 = ? COLLATE TEXTO"), {texto}); break;
    }

    QHash<QString, TermosEstoque> termos;
    if (tabelaToda) {
        termos = todos.get();
    } else {
        QStringList codigos;
        codigos.reserve(qsizetype(lidos.size()));
        for (const Lido& l : lidos) codigos << l.cd;
        termos = termosEstoqueDe(codigos);
    }

    // The running total is kept as the shown text would be, so it carries two decimals after every
    // row: rounded as the text's format rounds (half away from zero), formatted once at the end.
    Money corrente;
    out.linhas.reserve(lidos.size());
    for (Lido& l : lidos) {
        const Money estoque = termos.value(l.cd).atual();
        if (visao == VisaoProdutos::SemEstoque && estoque > Money()) continue;
        LinhaProduto lp;
        lp.estoque = textoQuantidade(estoque);
        lp.abaixoDoIdeal = estoque < Money::fromText(l.a16);
        lp.custo = mostraValor(l.a10);
        lp.venda = mostraValor(l.a12);
        const Money multiplicador = visao == VisaoProdutos::Nome ? Money::fromText(l.estoque) : estoque;
        corrente = (corrente + multiplicador * Money::fromText(l.a10)).rounded(2, Money::Rounding::HalfAwayFromZero);
        lp.nome = std::move(l.a3);
        lp.cd = std::move(l.cd);
        lp.interno = std::move(l.a1);
        lp.categoria = std::move(l.a5);
        lp.barras = std::move(l.a2);
        out.linhas.push_back(std::move(lp));
    }
    out.contagem = visao == VisaoProdutos::Primeiros ? total : qint64(out.linhas.size());
    out.total = out.linhas.empty() ? QStringLiteral("0") : corrente.format(u"###,##0.00");
    out.totais = QString::number(out.contagem) + QStringLiteral(" cadastrados. - Total em estoque = R$ ") + out.total;
    return out;
}

}  // namespace cavoro
