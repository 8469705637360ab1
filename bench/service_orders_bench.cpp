// Service orders on a file of 300,000 rows (6,000 orders of 50 lines spread over two years):
// loading one order of 50 lines, and the list of one month (about 250 orders) with its sums.
#include "bench_comum.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_regras.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

// Orders times lines gives the rows of the file. The number of orders also spaces the dates and
// bounds the order numbers that BM_CarregaOrdem asks for.
constexpr int kOrdens = 6000;
constexpr int kLinhas = 50;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        Db db = Db::open(arq::cavoro14());
        Transaction tx(db);
        for (int o = 1; o <= kOrdens; ++o) {
            // Six digits with leading zeros, so order 42 is "000042"; BM_CarregaOrdem must build
            // its key the same way to find the order.
            const QString cd = QString::number(o).rightJustified(6, u'0');
            // Multiplying before the integer division spreads the orders evenly, about eight a
            // day: orders 1 to 8 fall on 1 January 2025, order 9 on the 2nd, and order 6,000 on 1
            // January 2027.
            const QDate dia = QDate(2025, 1, 1).addDays(o * 730 / kOrdens);
            for (int l = 0; l < kLinhas; ++l)
                db.insert("cada", {{"cd", cd},
                                   {"a1", QStringLiteral("Cliente %1").arg(o % 500)},
                                   {"A3", "1999-0000"},
                                   {"s1", "Não liga depois da queda"},
                                   {"data", dia},
                                   {"s23", o % 3 ? QStringLiteral("Aberta") : QStringLiteral("Fechada")},
                                   {"vv1", "1.250,00"},
                                   {"vv2", "300,00"},
                                   {"vv3", "1.550,00"},
                                   {"vv4", "0,00"},
                                   {"vv5", "1.550,00"},
                                   {"qtda", "2"},
                                   {"codigo", QString::number(l + 1).rightJustified(6, u'0')},
                                   {"descricao", QStringLiteral("Peça %1").arg(l)},
                                   {"valor", "12,50"},
                                   {"tp", l % 5 ? QStringLiteral("P") : QStringLiteral("S")}});
        }
        tx.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_CarregaOrdem(benchmark::State& st) {
    pasta();
    int i = 0;
    for (auto _ : st) {
        // A step of 37 shares no factor with 6,000, so all the orders are visited before one
        // repeats: 1, 38, 75, and at i = 163 it wraps round to 32.
        const QString cd = QString::number(1 + (i++ * 37) % kOrdens).rightJustified(6, u'0');
        const auto o = os::leOrdem(cd);
        // The test for a missing order comes first, since the line count is read through the
        // result.
        if (!o || o->linhas.size() != size_t(kLinhas)) st.SkipWithError("order not loaded");
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_CarregaOrdem)->Unit(benchmark::kMillisecond);

void BM_ListaDoMes(benchmark::State& st) {
    pasta();
    for (auto _ : st) {
        // By the date formula above, orders 3,485 to 3,739 are dated in this month: 255 orders, or
        // 12,750 rows of the file.
        const os::Lista l = os::listaPeriodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
        if (l.linhas.empty()) st.SkipWithError("empty month");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_ListaDoMes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaSemJanelas(argc, argv); }
