// The client register on a shop with 20,000 clients and 50,000 sale lines: the list's first-ten
// fill, a name search, the list-all, one save, one navigation step and a purchase history.
#include "bench_comum.h"
#include "common/cadastro.h"
#include "common/programfolder.h"
#include "registers/arquivos.h"
#include "registers/historico.h"
#include "sales/arquivos.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

// The accented names are narrow literals, so the fixture decodes them with fromUtf8 before they
// enter a QString.
const char* const kNomes[] = {"Maria", "José", "Ana", "João", "Antônio", "Francisca", "Carlos", "Paulo"};

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        {
            Db db = Db::open(arq::cavoro2());
            Transaction tx(db);
            // Codes run from 000001 to 020000, padded to six digits. The name follows i % 8:
            // client 3 is "João da Silva 3", and 2,500 clients share that first name.
            for (int i = 1; i <= 20000; ++i)
                db.insert("cada", {{"cd", QString::number(i).rightJustified(6, u'0')},
                                   {"A1", QStringLiteral("%1 da Silva %2").arg(QString::fromUtf8(kNomes[i % 8])).arg(i)},
                                   {"A3", QStringLiteral("3333-%1").arg(i)},
                                   {"A6", QStringLiteral("Rua %1").arg(i % 500)},
                                   {"data", "17/12/2026"}});
            tx.commit();
        }
        Db db = Db::open(arq::cavoro13());
        Transaction tx(db);
        for (int i = 1; i <= 50000; ++i)
            db.insert("cada", {{"doc", QString::number(i / 3).rightJustified(6, u'0')},
                               {"cliente", QStringLiteral("Cliente %1").arg(i % 500)},
                               {"data", QDate(2020, 1, 1).addDays(i % 2000)},
                               {"produto", "PRODUTO"},
                               {"unitario", "12,50"}});
        tx.commit();
    }
};

// Each benchmark calls this before its loop, which keeps the building of the rows out of the
// measured time.
Pasta& pasta() { return bench::unica<Pasta>(); }

// One iteration covers both the record count and the ten newest, so the time is their sum.
void BM_PrimeirosDez(benchmark::State& s) {
    pasta();
    for (auto _ : s) {
        benchmark::DoNotOptimize(contaRegistros(arq::cavoro2()));
        benchmark::DoNotOptimize(dezMaisNovos(arq::cavoro2()));
    }
}
BENCHMARK(BM_PrimeirosDez)->Unit(benchmark::kMillisecond);

// The search text is lower case and unaccented, while the stored names read "João da Silva".
void BM_PesquisaNome(benchmark::State& s) {
    pasta();
    for (auto _ : s) benchmark::DoNotOptimize(pesquisaParte(arq::cavoro2(), "a1", "joao da"));
}
BENCHMARK(BM_PesquisaNome)->Unit(benchmark::kMillisecond);

void BM_VerTodos(benchmark::State& s) {
    pasta();
    for (auto _ : s) benchmark::DoNotOptimize(todosRegistros(arq::cavoro2(), "a1"));
}
BENCHMARK(BM_VerTodos)->Unit(benchmark::kMillisecond);

// Every iteration sends the same values for the same stored code, so the register does not grow as
// iterations are added.
void BM_Grava(benchmark::State& s) {
    pasta();
    for (auto _ : s)
        benchmark::DoNotOptimize(gravaRegistro(arq::cavoro2(), "010000", {{"A1", "Cliente Alterado"}, {"A3", "1234"}}));
}
BENCHMARK(BM_Grava)->Unit(benchmark::kMillisecond);

// Each step starts again from 010000, halfway through the codes, so the iterations never run off
// the end of the register.
void BM_Proximo(benchmark::State& s) {
    pasta();
    for (auto _ : s) benchmark::DoNotOptimize(navega(arq::cavoro2(), Movimento::Proximo, "010000"));
}
BENCHMARK(BM_Proximo)->Unit(benchmark::kMillisecond);

void BM_Historico(benchmark::State& s) {
    pasta();
    for (auto _ : s) benchmark::DoNotOptimize(historicoCompras("Cliente 42", false));
}
BENCHMARK(BM_Historico)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
