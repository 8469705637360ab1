// The receivables list of one month over 200,000 receivables of eight years (about 2,000 due
// in the month),
// with its settled and open totals: the rules, and the same through the form's "Pesquisa".
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "accounts/contas_telas.h"
#include "common/programfolder.h"
#include "bench_comum.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        Db contas = Db::open(arq::cavoro7());
        Transaction tx(contas);
        // 3,000 is a multiple of 3, so all the rows of one date share a state: settled when the
        // date's offset from 1 January 2018 divides by 3, otherwise open. March 2024 covers
        // offsets 2251 to 2281, hence 10 settled dates and 21 open ones, and both totals have
        // something to add up.
        for (int i = 1; i <= 200000; ++i)
            contas.insert("cada", {{"cd", numero(i)},
                                   {"a1", QDate(2018, 1, 1).addDays(i % 3000)},  // about eight years
                                   {"a2", i % 3 ? "Receber" : "Recebido"},
                                   {"a3", numero(i)},
                                   {"a4", "40,00"},
                                   {"a5", QStringLiteral("Cliente %1").arg(i % 5000)},
                                   {"a9", "0"},
                                   {"a11", QStringLiteral("Venda - %1").arg(numero(i))}});
        tx.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_ContasReceberDoMes(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        const contas::Lista l = contas::doPeriodo(contas::receber(), QDate(2024, 3, 1), QDate(2024, 3, 31));
        // Each of the month's 31 dates holds 66 rows, 2,046 in all; the lower bound catches an
        // empty or wrongly filtered list.
        if (l.linhas.size() < 1500) state.SkipWithError("wrong month");
        benchmark::DoNotOptimize(l.aberto);
    }
}
BENCHMARK(BM_ContasReceberDoMes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ContasReceberDoMesNaTela(benchmark::State& state) {
    pasta();
    // The form is obtained and its dates set once, outside the loop, so only the search is timed,
    // over the same month as above.
    receber_inicial& l = form<receber_inicial>();
    l.D1->setText("01/03/2024");
    l.D2->setText("31/03/2024");
    for (auto _ : state) l.pesquisaData();
}
BENCHMARK(BM_ContasReceberDoMesNaTela)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The form is made of widgets, which need a QApplication to exist before them.
int main(int argc, char** argv) { return cavoro::bench::rodaComJanelas(argc, argv); }
