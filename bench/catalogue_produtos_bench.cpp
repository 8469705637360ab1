// Finding a product by its barcode among 100,000, as the editor and the sale do.
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "common/db.h"
#include "common/programfolder.h"

#include <QTemporaryDir>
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
                               {"A2", barras(i)}, {"A3", QStringLiteral("Produto %1").arg(i)}, {"A10", "1,00"},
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

}  // namespace

BENCHMARK_MAIN();
