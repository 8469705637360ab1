// The import's reading: the 2,155-row "Order Details" table of the Jet 3 fixture through the
// Access reader (child process included), and the same rows written as products in one
// transaction with the import's map and code rule.
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "shell/importa_regras.h"
#include "shell/leitor_mdb.h"
#include "testkit/testkit.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

QString nwind() { return test::pastaShared() + QStringLiteral("/fixtures/access/nwind.mdb"); }

void BM_LeTabelaJet3(benchmark::State& state) {
    if (test::pastaShared().isEmpty()) {
        state.SkipWithError("the shared folder of outside files is not present");
        return;
    }
    LeitorMdb leitor(nwind());
    for (auto _ : state) {
        const TabelaLida t = leitor.le(QStringLiteral("Order Details"));
        if (t.linhas.size() != 2155) state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(t.linhas.data());
    }
    state.SetItemsProcessed(state.iterations() * 2155);
}
BENCHMARK(BM_LeTabelaJet3)->Unit(benchmark::kMillisecond);

// The source rows seen as table esto: its columns named after the product map.
class ComoEsto : public FonteTabelas {
public:
    TabelaLida t;
    TabelaLida le(const QString&) override { return t; }
};

void BM_ImportaProdutosDe2155Linhas(benchmark::State& state) {
    if (test::pastaShared().isEmpty()) {
        state.SkipWithError("the shared folder of outside files is not present");
        return;
    }
    ComoEsto fonte;
    const TabelaLida lida = LeitorMdb(nwind()).le(QStringLiteral("Order Details"));
    fonte.t.colunas = QStringList{"CODIGO", "E5", "E6", "S2", "E18", "E19", "E20", "E22", "T2"};
    for (const auto& l : lida.linhas)
        fonte.t.linhas.push_back({l[0], l[1], l[3], l[4], l[2], l[2], l[4], l[2], l[0]});
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        definePastaPrograma(dir.path());
        { Db::open(arq::cavoro6()); }
        state.ResumeTiming();
        benchmark::DoNotOptimize(importaProdutos(fonte, QDate(2026, 12, 17)));
    }
    state.SetItemsProcessed(state.iterations() * 2155);
}
BENCHMARK(BM_ImportaProdutosDe2155Linhas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
