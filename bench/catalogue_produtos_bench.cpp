// Finding a product by its barcode among 100,000, as the editor and the sale do; by its name, as a
// stock entry and the NF-e import do (the name key against the earlier pair of probes of the plain
// key, which missed a name stored with quotes); and the name key's one-time fill when a file of an
// earlier version with 20,000 products is first opened.
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "common/db.h"
#include "common/programfolder.h"

#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

constexpr int kProdutos = 100000;

QString barras(int i) { return QString::number(7891000000000LL + qint64(i) * 37); }

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        Db db = Db::open(arq::cavoro6());
        Transaction tx(db);
        for (int i = 1; i <= kProdutos; ++i)
            db.insert("cada", {{"CD", QString::number(i).rightJustified(6, u'0')}, {"A1", "INT" + QString::number(i)},
                               {"A2", barras(i)}, {"A3", QStringLiteral("Produto %1\"").arg(i)}, {"A10", "1,00"},
                               {"A12", "2,00"}, {"data", "01/01/2025"}});
        tx.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_ProdutoPorCodigoDeBarras(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        const QString cd = codigoPorBarras(barras(1 + (i++ * 7919) % kProdutos));
        if (cd.isEmpty()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(cd);
    }
}
BENCHMARK(BM_ProdutoPorCodigoDeBarras)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The look-up by the clean spelling of a name stored with quotes.
void BM_ProdutoPorNome(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        const QString cd = codigoPorNome(Db::open(arq::cavoro6()), QStringLiteral("produto %1").arg(1 + (i++ * 7919) % kProdutos));
        if (cd.isEmpty()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(cd);
    }
}
BENCHMARK(BM_ProdutoPorNome)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The look-up as it was: the name as given and its cleaned form, two probes of the plain key (it
// finds the quoted name only when asked with the quotes).
void BM_ProdutoPorNomeAntes(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        const QString nome = QStringLiteral("Produto %1\"").arg(1 + (i++ * 7919) % kProdutos);
        const QVariant cd = Db::open(arq::cavoro6()).scalar(
            QStringLiteral("SELECT CD FROM cada WHERE A3_k IN (chave(?), chave(?)) ORDER BY rowid LIMIT 1"),
            {regraNomeProduto(nome), nome});
        if (cd.isNull()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(cd);
    }
}
BENCHMARK(BM_ProdutoPorNomeAntes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first opening of an earlier version's product file (20,000 products, no name key yet): the
// key column added, filled and indexed once.
void BM_ChaveDeNomeNaPrimeiraAbertura(benchmark::State& state) {
    static const FileLayout antigo = [] {
        FileLayout f = arq::cavoro6();
        auto& ix = f.tables[0].indexes;
        ix.erase(std::remove(ix.begin(), ix.end(), QStringList{"A3_n"}), ix.end());
        return f;
    }();
    std::optional<bench::PastaTemporaria> p;
    for (auto _ : state) {
        state.PauseTiming();
        p.emplace();
        {
            Db db = Db::open(antigo);
            Transaction tx(db);
            for (int i = 1; i <= 20000; ++i)
                db.insert("cada", {{"CD", bench::numero(i)}, {"A3", QStringLiteral("Produto %1\"").arg(i)}, {"A10", "1,00"}});
            tx.commit();
        }
        fechaConexoesGuardadas();
        state.ResumeTiming();
        const QString cd = codigoPorNome(Db::open(arq::cavoro6()), QStringLiteral("produto 777"));
        if (cd != bench::numero(777)) state.SkipWithError("not found");
        state.PauseTiming();
        fechaConexoesGuardadas();
        state.ResumeTiming();
    }
    p.reset();
    fechaConexoesGuardadas();
}
BENCHMARK(BM_ChaveDeNomeNaPrimeiraAbertura)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
