// Publishing 2,000 products (20 categories, 100 subcategories, stock movements and sales, one photo
// each) to an empty store database on a local MariaDB server: categories, items and photo rows.
// Then the stock and price sync of the same 2,000 items. The server is the tests' own.
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "settings/configuracoes.h"
#include "stock/arquivos.h"
#include "store/config_remota.h"
#include "store/loja_regras.h"
#include "testkit/mariadb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;
using cavoro::test::ServidorMariaDb;

namespace {

using bench::numero;

// Sets the size of the local catalogue. Pasta numbers its products from 1 to this value, and each
// product also gets one stock movement and one sale.
constexpr int kProdutos = 2000;

// Fills the five local data files with the catalogue that all three benchmarks read. The
// constructor returns early when the server is not active and leaves ok false. Each benchmark
// tests ok first and skips itself in that case.
struct Pasta : bench::PastaTemporaria {
    bool ok = false;
    Pasta() {
        auto& srv = ServidorMariaDb::compartilhado();
        if (!srv.ativo()) return;
        srv.configura();
        Db cats = Db::open(arq::cavoro21());
        Db subs = Db::open(arq::cavoro22());
        Db prods = Db::open(arq::cavoro6());
        Db movs = Db::open(arq::cavoro17());
        Db vendas = Db::open(arq::cavoro13());
        // One transaction per file spans all the inserts below, and ok turns true only after the
        // five commits.
        Transaction a(cats), b(subs), c(prods), d(movs), e(vendas);
        for (int k = 0; k < 20; ++k) {
            const QString cat = QStringLiteral("Categoria Ção %1").arg(k);
            cats.insert("cada", {{"a1", cat}});
            for (int s = 0; s < 5; ++s) subs.insert("cada", {{"a1", QStringLiteral("Sub %1-%2").arg(k).arg(s)}, {"a2", cat}});
        }
        for (int i = 1; i <= kProdutos; ++i) {
            // Both remainders come from the same i, so a category always meets the same
            // subcategory: i = 27 gives k = 7 and s = 2, hence "Sub 7-2", and i = 47 gives the
            // same pair. Each category gets 100 products.
            const int k = i % 20, s = i % 5;
            prods.insert("cada", {{"cd", numero(i)}, {"a1", QStringLiteral("I%1").arg(i)},
                                  {"a3", QStringLiteral("Produto D'Ávila %1").arg(i)},
                                  {"a5", QStringLiteral("Categoria Ção %1").arg(k)}, {"a6", QStringLiteral("Sub %1-%2").arg(k).arg(s)},
                                  {"a7", "Sim"}, {"a13", "1.234,50"}, {"f1", numero(i) + QStringLiteral("_1.jpg")}});
            // The movement and the sale repeat the product's numero(i) as codigo, which ties them
            // to its cd. Quantities are text with a decimal comma.
            movs.insert("cada", {{"codigo", numero(i)}, {"qtda", "10"}, {"operacao", "Entrada"}});
            vendas.insert("cada", {{"codigo", numero(i)}, {"quantidade", "2,5"}});
        }
        a.commit();
        b.commit();
        c.commit();
        d.commit();
        e.commit();
        ok = true;
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_PublicaLoja(benchmark::State& state) {
    if (!pasta().ok) {
        state.SkipWithError("MariaDB did not start");
        return;
    }
    auto& srv = ServidorMariaDb::compartilhado();
    remoto::Conexao c;
    quint64 comandos = 0;
    for (auto _ : state) {
        // Recreating the database and reading the local lists stay outside the clock, while
        // opening the connection is inside it.
        state.PauseTiming();
        srv.recria();
        loja::Listas l = loja::carregaListas(true);
        state.ResumeTiming();
        c.abre(*destinoLoja(nullptr));
        // The count is taken after abre, so the difference below covers the statements of publica
        // alone, even though c is reused by every iteration.
        const quint64 antes = c.comandos();
        // The callback uploads nothing, so no photo transfer enters the time.
        const loja::Resultado r = loja::publica(c, l, false, [](const QString&) { return QString(); });
        if (!r.ok()) state.SkipWithError("publish failed");
        comandos = c.comandos() - antes;
    }
    state.counters["comandos"] = double(comandos);  // statements of one publish
}
BENCHMARK(BM_PublicaLoja)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// A publish over a store that has every item already: the usual run after prices or stock change.
void BM_RepublicaLoja(benchmark::State& state) {
    if (!pasta().ok) {
        state.SkipWithError("MariaDB did not start");
        return;
    }
    auto& srv = ServidorMariaDb::compartilhado();
    srv.recria();
    remoto::Conexao c;
    c.abre(*destinoLoja(nullptr));
    const auto semEnvio = [](const QString&) { return QString(); };
    {
        // This untimed publish fills the store. The loop below does not call recria, so each
        // iteration finds the items already there.
        loja::Listas l = loja::carregaListas(true);
        if (!loja::publica(c, l, false, semEnvio).ok()) state.SkipWithError("publish failed");
    }
    quint64 comandos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The lists are read again for each iteration with the clock stopped, as in
        // BM_PublicaLoja.
        loja::Listas l = loja::carregaListas(true);
        state.ResumeTiming();
        c.abre(*destinoLoja(nullptr));
        const quint64 antes = c.comandos();
        if (!loja::publica(c, l, false, semEnvio).ok()) state.SkipWithError("publish failed");
        // Overwritten on each pass, so the counter reports the last iteration.
        comandos = c.comandos() - antes;
    }
    state.counters["comandos"] = double(comandos);  // statements of one publish
}
BENCHMARK(BM_RepublicaLoja)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SincronizaLoja(benchmark::State& state) {
    if (!pasta().ok) {
        state.SkipWithError("MariaDB did not start");
        return;
    }
    auto& srv = ServidorMariaDb::compartilhado();
    srv.recria();
    remoto::Conexao c;
    c.abre(*destinoLoja(nullptr));
    // The sync needs items to update, so a full publish goes first, outside the timed loop.
    loja::Listas l = loja::carregaListas(true);
    if (!loja::publica(c, l, false, [](const QString&) { return QString(); }).ok()) state.SkipWithError("publish failed");
    for (auto _ : state) {
        // Unlike the publish benchmarks, reading the local lists is timed here, together with the
        // connection and the sync.
        loja::Listas s = loja::carregaListas(false);
        c.abre(*destinoLoja(nullptr));
        if (!loja::sincroniza(c, s).ok()) state.SkipWithError("sync failed");
    }
}
BENCHMARK(BM_SincronizaLoja)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
