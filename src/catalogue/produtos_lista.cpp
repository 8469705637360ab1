#include "catalogue/produtos_lista.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "common/money.h"
#include "common/textfold.h"

#include <algorithm>
#include <QMutex>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace cavoro {
namespace {

struct Lido {
    QString cd, a1, a2, a3, a5, a10, a12, a16, estoque;
    qint64 linha = 0;
};

// A stored money text as the list shows it; a text that is no number shows as stored.
QString mostraValor(const QString& t) {
    const std::optional<Money> m = Money::parse(t);
    if (!m || t.trimmed().isEmpty()) return t;
    return m->format(u"###,##0.00");
}

std::vector<Lido> le(const Db& db, const QString& onde, const Params& params) {
    std::vector<Lido> out;
    db.forEach(QStringLiteral("SELECT CD, A1, A2, A3, A5, A10, A12, A16, estoque, rowid FROM cada%1 ORDER BY A3_k, rowid").arg(onde),
               params, [&](const Row& r) {
                   out.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                  r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                                  r.value(6).toString(), r.value(7).toString(), r.value(8).toString(),
                                  r.value(9).toLongLong()});
               });
    return out;
}

std::vector<Lido> le(const QString& onde, const Params& params) { return le(Db::open(arq::cavoro6()), onde, params); }

// The ten first by name; every product that shares the tenth name comes too.
std::vector<Lido> primeiros(qint64& total) {
    Db db = Db::open(arq::cavoro6());
    total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong();
    const auto decimo = db.first(QStringLiteral("SELECT A3_k FROM cada ORDER BY A3_k LIMIT 1 OFFSET 9"));
    if (!decimo) return le(db, QString(), {});
    const QVariant nome = decimo->value(0);
    if (nome.isNull()) return le(db, QStringLiteral(" WHERE A3_k IS NULL"), {});
    return le(db, QStringLiteral(" WHERE A3_k IS NULL OR A3_k <= ?"), {nome});
}

// Long lists work their rows out in parts side by side.
int partesPara(size_t n) { return n < 4000 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

template <class F>
void emPartes(size_t n, F&& faz) {
    const int partes = partesPara(n);
    auto parte = [&](int i) {
        for (size_t k = n * size_t(i) / size_t(partes), ate = n * size_t(i + 1) / size_t(partes); k < ate; ++k) faz(k);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < partes; ++i) threads.emplace_back(parte, i);
    parte(0);
    for (std::thread& t : threads) t.join();
}

// What a row shows and weighs apart from the product's stock. A stored number out of range is kept
// with the row and raised only if the row is shown, where it comes in order.
struct Base {
    LinhaProduto linha;  // without the stock
    Money ideal, custo, guardado;
    std::exception_ptr erro;
};

Base base(Lido& l, VisaoProdutos visao) {
    Base b;
    try {
        b.ideal = Money::fromText(l.a16);
        b.linha.custo = mostraValor(l.a10);
        b.linha.venda = mostraValor(l.a12);
        if (visao == VisaoProdutos::Nome) b.guardado = Money::fromText(l.estoque);
        b.custo = Money::fromText(l.a10);
    } catch (...) {
        b.erro = std::current_exception();
    }
    b.linha.nome = std::move(l.a3);
    b.linha.cd = std::move(l.cd);
    b.linha.interno = std::move(l.a1);
    b.linha.categoria = std::move(l.a5);
    b.linha.barras = std::move(l.a2);
    b.linha.linha = l.linha;
    return b;
}

using Bases = std::vector<Base>;

Bases bases(std::vector<Lido>& lidos, VisaoProdutos visao) {
    Bases out(lidos.size());
    emPartes(lidos.size(), [&](size_t k) { out[k] = base(lidos[k], visao); });
    return out;
}

// The whole table's rows are kept until the products file changes (Db::versao): showing the list
// again reads only the stock, itself kept until its files change.
struct TabelaGuardada {
    QString caminho;
    QByteArray versao;
    std::shared_ptr<const Bases> bases;
};

QMutex& guardaMutex() {
    static QMutex m;
    return m;
}
TabelaGuardada& guardada() {
    static TabelaGuardada t;
    return t;
}

std::shared_ptr<const Bases> tabelaToda() {
    Db db = Db::open(arq::cavoro6());
    // Taken before the rows: a change that comes between is read too, and the next showing, seeing
    // a newer version than the one kept, reads again.
    const QByteArray versao = db.versao();
    {
        QMutexLocker lock(&guardaMutex());
        if (!versao.isEmpty() && guardada().versao == versao && guardada().caminho == db.path()) return guardada().bases;
    }
    std::vector<Lido> lidos = le(db, QString(), {});
    auto out = std::make_shared<const Bases>(bases(lidos, VisaoProdutos::Todos));
    QMutexLocker lock(&guardaMutex());
    guardada() = versao.isEmpty() ? TabelaGuardada{} : TabelaGuardada{db.path(), versao, out};
    return out;
}

// The stamps of the rows listed, read by their rows right after the listing (the whole table's
// rows are kept apart from them, and only the rows shown need one).
void carimba(std::vector<LinhaProduto>& linhas) {
    if (linhas.empty()) return;
    const Db db = Db::open(arq::cavoro6());
    QHash<qint64, LinhaProduto*> porLinha;
    for (LinhaProduto& l : linhas) porLinha.insert(l.linha, &l);
    constexpr size_t kParte = 400;
    for (size_t de = 0; de < linhas.size(); de += kParte) {
        const size_t ate = std::min(linhas.size(), de + kParte);
        Params p;
        QStringList marcas;
        for (size_t k = de; k < ate; ++k) {
            p.push_back(linhas[k].linha);
            marcas << QStringLiteral("?");
        }
        db.forEach(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE rowid IN (%1)").arg(marcas.join(u',')),
                   p, [&](const Row& r) {
                       LinhaProduto* l = porLinha.value(r.integer(QStringLiteral("rowid")));
                       // A row changed between the listing and this read keeps no stamp: its
                       // delete then refuses, as for any row changed after the listing.
                       if (l && r.text(QStringLiteral("CD")) == l->cd && r.text(QStringLiteral("A3")) == l->nome)
                           l->carimbo = Carimbo::daLinha(db, QStringLiteral("cada"), QStringLiteral("cd"), r);
                   });
    }
}

}  // namespace

namespace {

// `comCarimbos`: the rows shown on a list keep their stamps; a total alone needs none.
ListaProdutos lista(VisaoProdutos visao, const QString& texto, bool totalAParte, bool comCarimbos) {
    ListaProdutos out;
    // Views over the whole table read the stock of every product while the products are read.
    const bool todaATabela = visao == VisaoProdutos::Todos || visao == VisaoProdutos::SemEstoque;
    std::future<QHash<QString, TermosEstoque>> todos;
    // Opened here first, so that creating or completing the file never runs on two connections.
    if (todaATabela) Db::open(arq::cavoro6());
    if (todaATabela) todos = std::async(std::launch::async, [] { return termosEstoqueTodos(); });
    std::shared_ptr<const Bases> linhas;
    qint64 total = 0;
    if (todaATabela) {
        linhas = tabelaToda();
    } else {
        std::vector<Lido> lidos;
        switch (visao) {
        case VisaoProdutos::Primeiros: lidos = primeiros(total); break;
        case VisaoProdutos::Nome: lidos = le(QStringLiteral(" WHERE parece(A3_k, ?)"), {contem(texto)}); break;
        case VisaoProdutos::Categoria: lidos = le(QStringLiteral(" WHERE A5 = ? COLLATE TEXTO"), {texto}); break;
        case VisaoProdutos::Todos:
        case VisaoProdutos::SemEstoque: break;
        }
        linhas = std::make_shared<const Bases>(bases(lidos, visao));
    }

    QHash<QString, TermosEstoque> termos;
    if (todaATabela) {
        termos = todos.get();
    } else {
        QStringList codigos;
        codigos.reserve(qsizetype(linhas->size()));
        for (const Base& b : *linhas) codigos << b.linha.cd;
        termos = termosEstoqueDe(codigos);
    }

    // Each row's stock; a failure of its sum is raised where the row comes in order.
    struct ComEstoque {
        Money estoque;
        QString texto;
        std::exception_ptr erro;
    };
    std::vector<ComEstoque> estoques(linhas->size());
    emPartes(linhas->size(), [&](size_t k) {
        ComEstoque& e = estoques[k];
        try {
            e.estoque = termos.value((*linhas)[k].linha.cd).atual();
            e.texto = textoQuantidade(e.estoque);
        } catch (...) {
            e.erro = std::current_exception();
        }
    });

    // The running total is kept as the shown text would be, so it carries two decimals after every
    // row: rounded as the text's format rounds (half away from zero), formatted once at the end.
    Money corrente;
    out.linhas.reserve(linhas->size());
    for (size_t k = 0; k < linhas->size(); ++k) {
        const Base& b = (*linhas)[k];
        ComEstoque& e = estoques[k];
        if (e.erro) std::rethrow_exception(e.erro);
        if (visao == VisaoProdutos::SemEstoque && e.estoque > Money()) continue;
        if (b.erro) std::rethrow_exception(b.erro);
        const Money multiplicador = visao == VisaoProdutos::Nome ? b.guardado : e.estoque;
        corrente = (corrente + multiplicador * b.custo).rounded(2, Money::Rounding::HalfAwayFromZero);
        LinhaProduto& lp = out.linhas.emplace_back(b.linha);
        lp.estoque = std::move(e.texto);
        lp.abaixoDoIdeal = e.estoque < b.ideal;
    }
    if (comCarimbos) carimba(out.linhas);
    out.contagem = visao == VisaoProdutos::Primeiros ? total : qint64(out.linhas.size());
    out.total = out.linhas.empty() ? QStringLiteral("0") : corrente.format(u"###,##0.00");
    // The first ten stand for the whole catalogue: beside the count of every product, the value
    // of the whole stock.
    if (visao == VisaoProdutos::Primeiros) out.total = totalAParte ? QStringLiteral("…") : totalEmEstoque();
    out.totais = linhaDeTotais(out.contagem, out.total);
    return out;
}

}  // namespace

ListaProdutos listaProdutos(VisaoProdutos visao, const QString& texto, bool totalAParte) {
    return lista(visao, texto, totalAParte, true);
}

QString totalEmEstoque() { return lista(VisaoProdutos::Todos, {}, false, false).total; }

PaginasDeProdutos::PaginasDeProdutos()
    : leitor_(arq::cavoro6(), QStringLiteral("*"), {QStringLiteral("A3_k")}) {}

std::vector<LinhaProduto> PaginasDeProdutos::proxima(int n) {
    std::vector<Lido> lidos;
    std::vector<Carimbo> carimbos;
    for (const Row& r : leitor_.proxima(n)) {
        const auto t = [&](const char* c) { return r.value(QString::fromLatin1(c)).toString(); };
        lidos.push_back({t("CD"), t("A1"), t("A2"), t("A3"), t("A5"), t("A10"), t("A12"), t("A16"), t("estoque"),
                         r.integer(QStringLiteral("_linha"))});
        carimbos.push_back(Carimbo::daLinha(arq::cavoro6(), QStringLiteral("cada"), QStringLiteral("cd"), r));
    }
    QStringList codigos;
    for (const Lido& l : lidos) codigos << l.cd;
    const QHash<QString, TermosEstoque> termos = termosEstoqueDe(codigos);
    std::vector<LinhaProduto> out;
    out.reserve(lidos.size());
    size_t k = 0;
    for (Lido& l : lidos) {
        Base b = base(l, VisaoProdutos::Todos);
        b.linha.carimbo = std::move(carimbos[k++]);
        if (b.erro) std::rethrow_exception(b.erro);
        const Money estoque = termos.value(b.linha.cd).atual();
        b.linha.estoque = textoQuantidade(estoque);
        b.linha.abaixoDoIdeal = estoque < b.ideal;
        out.push_back(std::move(b.linha));
    }
    return out;
}

qint64 contaProdutosCadastrados() {
    return Db::open(arq::cavoro6()).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong();
}

QString linhaDeTotais(qint64 contagem, const QString& total) {
    return QString::number(contagem) + QStringLiteral(" cadastrados. - Total em estoque = R$ ") + total;
}

}  // namespace cavoro
