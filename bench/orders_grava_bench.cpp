// Saving an order of 50 item lines with a 12-line schedule (8 lines to the receivables) on a
// folder whose order files and receivables hold 300,000 rows each: the number drawn, the three
// order files rewritten, the order's receivables replaced, every file committed.
#include "bench_comum.h"
#include "accounts/arquivos.h"
#include "common/programfolder.h"
#include "orders/arquivos.h"
#include "orders/pedido_regras.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;
using namespace cavoro::pedidos;

namespace {

using bench::numero;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        Db cab = Db::open(arq::cavoro70x());
        Db itens = Db::open(arq::cavoro74());
        Db pagtos = Db::open(arq::cavoro75());
        Db contas = Db::open(arq::cavoro7());
        Transaction a(cab), b(itens), c(pagtos), d(contas);
        // 30,000 orders of 10 lines, 10 schedule lines and 10 receivables: 300,000 rows per file.
        for (int o = 1; o <= 30000; ++o) {
            const QString nr = numero(o);
            const QDate dia = QDate(2025, 1, 1).addDays(o / 50);
            const QString cli = QStringLiteral("Cliente %1").arg(o % 3000);
            cab.insert("cada", {{"CD", nr}, {"d1", dia}, {"OO1", "01- Emitido"}, {"OO2", "ANA"}, {"OO3", cli}, {"V4", "100,00"}});
            for (int l = 0; l < 10; ++l) {
                itens.insert("cada", {{"CD", nr}, {"data", dia}, {"cliente", cli}, {"A1", "1"}, {"A2", "Produto"},
                                      {"A3", numero(1 + (o + l) % 2000)}, {"V1", "10,00"}, {"V2", "10,00"}});
                pagtos.insert("cada", {{"CD", nr}, {"cliente", cli}, {"data", dia.addMonths(l)}, {"v1", "10,00"},
                                       {"A1", "Parcela"}, {"A2", "C. Receber"}});
                contas.insert("cada", {{"cd", numero(o * 10 + l)}, {"A1", dia.addMonths(l)}, {"A2", l < 3 ? "Recebido" : "Receber"},
                                       {"A3", nr}, {"A4", "10,00"}, {"A5", cli}, {"A9", "0"},
                                       {"A11", l % 2 ? QStringLiteral("Obra: ") + cli : QStringLiteral("Venda - ") + nr}});
            }
        }
        a.commit();
        b.commit();
        c.commit();
        d.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

Pedido grande() {
    Pedido p;
    p.D1 = "17/12/2026";
    p.OO[1] = "01- Emitido";
    p.OO[2] = "ANA";
    p.OO[3] = "Cliente 7";
    for (int l = 1; l <= 50; ++l) p.itens.push_back(*item("2", QStringLiteral("Produto %1").arg(l), numero(l), "UN", "6,25"));
    p.V2 = p.V4 = "625,00";
    for (int l = 0; l < 12; ++l)
        p.parcelas.push_back(parcela(QDate(2027, 1, 10).addMonths(l).toString("dd/MM/yyyy"), "52,08",
                                     l == 0 ? "Sinal" : "Parcela", l < 4 ? kCaixa : kReceber));
    return p;
}

// A new order: the next number and every row written.
void BM_GravaPedidoNovo(benchmark::State& state) {
    pasta();
    const Pedido modelo = grande();
    for (auto _ : state) {
        Pedido p = modelo;
        grava(p);
    }
}
BENCHMARK(BM_GravaPedidoNovo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A stored order saved again: its rows and its open receivables replaced.
void BM_RegravaPedido(benchmark::State& state) {
    pasta();
    Pedido p = grande();
    int i = 0;
    for (auto _ : state) {
        p.NR = numero(1 + (i++ * 7919) % 30000);
        grava(p);
    }
}
BENCHMARK(BM_RegravaPedido)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
