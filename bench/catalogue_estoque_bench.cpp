// Stock of one product and of the whole catalogue over a shop's years of data:
// 1,000,000 movement rows, 500,000 sale lines, 100,000 service-order lines, 100,000 order lines.
#include "bench_comum.h"
#include "catalogue/estoque.h"
#include "catalogue/produtos_lista.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace cavoro;

namespace {

using bench::enche;
using bench::historia;
using bench::numero;

constexpr int kProdutos = 20000;

// CAVORO_BENCH_HISTORIA (`historia`) sets the size of the history in percent of the shop's years
// above; the products stay 20,000.
struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        if (qEnvironmentVariableIsEmpty("CAVORO_BENCH_HISTORIA")) qputenv("CAVORO_BENCH_HISTORIA", "100");
        // CAVORO_BENCH_PASTA keeps the generated files between runs.
        const QString fixa = qEnvironmentVariable("CAVORO_BENCH_PASTA");
        definePastaPrograma(fixa.isEmpty() ? dir.path() : fixa);
        if (fixa.isEmpty() || !QFile::exists(fixa + "/cavoro74.Mdb")) gera();
    }
    static void gera() {
        enche(arq::cavoro6(), kProdutos, [&](int i, std::mt19937& r) {
            return Fields{{"CD", numero(i + 1)}, {"A1", "INT" + QString::number(i + 1)}, {"A2", QString::number(7890000000000 + i)},
                          {"A3", QStringLiteral("Produto %1").arg(r() % 100000)}, {"A5", "Categoria " + QString::number(i % 30)},
                          {"A10", "12,30"}, {"A12", "20,00"}, {"A16", "5"}, {"data", "01/02/2025"}};
        });
        auto cod = [](std::mt19937& r) { return numero(1 + int(r() % kProdutos)); };
        enche(arq::cavoro17(), historia(1000000), [&](int i, std::mt19937& r) {
            return Fields{{"cd", numero(1 + i / 5)}, {"codigo", cod(r)}, {"qtda", QString::number(1 + r() % 20) + ",5"},
                          {"operacao", (r() % 4) ? QStringLiteral("Entrada") : QStringLiteral("Saída")},
                          {"fornecedor", "Fornecedor"}, {"valor", "12,30"}};
        });
        enche(arq::cavoro13(), historia(500000), [&](int i, std::mt19937& r) {
            return Fields{{"doc", numero(1 + i / 3)}, {"codigo", (r() % 10) ? cod(r) : "S" + cod(r)},
                          {"quantidade", QString::number(1 + r() % 3)}, {"unitario", "9,90"}, {"cliente", "Consumidor"}};
        });
        enche(arq::cavoro14(), historia(100000), [&](int i, std::mt19937& r) {
            return Fields{{"cd", numero(1 + i / 2)}, {"codigo", cod(r)}, {"qtda", "1"},
                          {"tp", (r() % 3) ? QStringLiteral("P") : QStringLiteral("S")},
                          {"s23", (r() % 2) ? QStringLiteral("Fechada") : QStringLiteral("Aberta")}};
        });
        enche(arq::cavoro74(), historia(100000), [&](int i, std::mt19937& r) {
            return Fields{{"CD", numero(1 + i / 4)}, {"A3", cod(r)}, {"A1", "2"}};
        });
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_EstoqueDeUmProduto(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        Money m = estoqueAtual(numero(1 + (i++ * 7919) % kProdutos));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_EstoqueDeUmProduto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EstoqueDeTodos(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        auto t = termosEstoqueTodos();
        if (t.size() < kProdutos) state.SkipWithError("missing codes");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_EstoqueDeTodos)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The product list's "Ver todos": every product by name with its stock, cost, price and total.
void BM_ListaDeProdutosComEstoque(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        ListaProdutos l = listaProdutos(VisaoProdutos::Todos);
        if (l.linhas.size() != size_t(kProdutos)) state.SkipWithError("missing rows");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_ListaDeProdutosComEstoque)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same list right after a sale: the sales file changed, so its sums are read again (the
// other files' are kept). Its cost follows the size of the file that changed.
void BM_ListaDeProdutosDepoisDeUmaVenda(benchmark::State& state) {
    pasta();
    listaProdutos(VisaoProdutos::Todos);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Db db = Db::open(arq::cavoro13());
            db.insert("cada", {{"doc", "999999"}, {"codigo", numero(1 + (i++ * 7919) % kProdutos)}, {"quantidade", "1"},
                               {"unitario", "9,90"}, {"cliente", "Consumidor"}});
        }
        state.ResumeTiming();
        ListaProdutos l = listaProdutos(VisaoProdutos::Todos);
        if (l.linhas.size() != size_t(kProdutos)) state.SkipWithError("missing rows");
        benchmark::DoNotOptimize(l);
    }
    Db db = Db::open(arq::cavoro13());
    db.exec("DELETE FROM cada WHERE doc = '999999'");
}
BENCHMARK(BM_ListaDeProdutosDepoisDeUmaVenda)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
