// The cash flow of one year over 200,000 receivables and 200,000 payables spread over eight
// years, with a cash book of 100,000 rows: the four tiles, today's balance and the 365-day grid.
#include "accounts/arquivos.h"
#include "accounts/fluxo_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/programfolder.h"
#include "bench_comum.h"
#include "testkit/testkit.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

// The dates repeat every 2,920 rows, so each gets 68 or 69 accounts. As 2,920 is no multiple of 3,
// open and settled accounts share dates: rows 1, 2921 and 5841 all fall on 2 January 2020, the
// first two open and the third settled.
void contas(const FileLayout& f, const char* aberta, const char* quitada) {
    Db db = Db::open(f);
    Transaction tx(db);
    for (int i = 1; i <= 200000; ++i)
        db.insert("cada", {{"cd", numero(i)},
                           {"a1", QDate(2020, 1, 1).addDays(i % 2920)},
                           {"a2", i % 3 ? aberta : quitada},
                           {"a4", "40,00"},
                           {"a5", QStringLiteral("Nome %1").arg(i % 5000)},
                           {"a9", "0"}});
    tx.commit();
}

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        contas(arq::cavoro7(), "Receber", "Recebido");
        contas(arq::cavoro8(), "Pagar", "Paga");
        Db livro = Db::open(arq::cavoro18());
        Transaction tx(livro);
        // Here the cycle of 2,920 is a multiple of 4, so one date's 34 or 35 rows are all credits
        // or all debits: every fourth date, from 1 January 2020 on, holds debits.
        for (int i = 1; i <= 100000; ++i)
            livro.insert("cada", {{"cd", numero(i)},
                                  {"tp", i % 4 ? caixa::kCredito : caixa::kDebito},
                                  {"valor", "12,50"},
                                  {"data", QDate(2020, 1, 1).addDays(i % 2920)}});
        tx.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_FluxoDeUmAno(benchmark::State& state) {
    // Called before the loop, so building the files stays out of the measured time.
    pasta();
    for (auto _ : state) {
        const auto l = fluxocaixa::ladrilhos(QDate(2024, 6, 1));
        const auto d = fluxocaixa::dias(QDate(2024, 1, 1), QDate(2024, 12, 31));
        // 2024 is a leap year, so both end dates included give 366 days.
        if (d.size() != 366 || l.proximosRecebimentos.isZero()) state.SkipWithError("wrong year");
        benchmark::DoNotOptimize(d.back().saldo());
    }
}
BENCHMARK(BM_FluxoDeUmAno)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The tiles alone, from the same files and date: the gap to the benchmark above is roughly the
// cost of the day grid.
void BM_FluxoSoLadrilhos(benchmark::State& state) {
    pasta();
    for (auto _ : state) benchmark::DoNotOptimize(fluxocaixa::ladrilhos(QDate(2024, 6, 1)).saldoCaixa);
}
BENCHMARK(BM_FluxoSoLadrilhos)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
