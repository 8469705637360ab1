// The results screen's monthly sales chart over 500,000 sale lines spread over two years: the
// twelve figures of the current year alone, and drawn into the chart.
#include "bench_comum.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/forms.h"
#include "reports/resultados.h"
#include "reports/resultados_regras.h"
#include "sales/arquivos.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        // The clock is set to December 2026 so that the current year is the second of the two
        // years of data, whatever day the benchmark runs.
        fixaRelogio(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        Db db = Db::open(arq::cavoro13());
        Transaction tx(db);
        // Offsets 0 to 729 cover 01/01/2025 to 31/12/2026 exactly, with 684 or 685 lines a day.
        // January 2026 (offsets 365 to 395) gets 31 × 685 = 21,235 lines. Each total is 2 ×
        // 1.234,56 = 2.469,12.
        for (int i = 0; i < 500000; ++i)
            db.insert("cada", {{"doc", QString::number(i / 4 + 1).rightJustified(6, u'0')},
                               {"data", QDate(2025, 1, 1).addDays(i % 730)},
                               {"codigo", QString::number(i % 20000 + 1).rightJustified(6, u'0')},
                               {"produto", QStringLiteral("Produto %1").arg(i % 20000)},
                               {"quantidade", "2"},
                               {"unitario", "1.234,56"},
                               {"total", "2.469,12"}});
        tx.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_VendasDoAno(benchmark::State& s) {
    pasta();
    for (auto _ : s) {
        const resultado::Ano a = resultado::vendasDoAno(2026);
        // Index 0 is January, which the fixture fills, so a zero means the sales were not found
        // and the time would be meaningless.
        if (a.valores[0].isZero()) s.SkipWithError("no sales in January");
    }
}
BENCHMARK(BM_VendasDoAno)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GraficoDeVendasNaTela(benchmark::State& s) {
    pasta();
    // The form is obtained once, outside the loop, so only the clicks are timed.
    resultados& r = form<resultados>();
    for (auto _ : s) r.Command1->click();
}
BENCHMARK(BM_GraficoDeVendasNaTela)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComForms(argc, argv); }
