// Posting a sale paid with two methods ("Dinheiro" to the cash book, "FIADO" to the receivables)
// into a cash book of 500,000 rows and a receivables file of 200,000 rows, as a sale's re-save
// does: the earlier postings of the sale removed, the new ones added, both files committed as one.
#include "bench_comum.h"
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "accounts/lancafina.h"
#include "common/programfolder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        {
            Db livro = Db::open(arq::cavoro18());
            Transaction tx(livro);
            for (int i = 1; i <= 500000; ++i) {
                const QString venda = numero((i + 1) / 2);
                livro.insert("cada", {{"cd", numero(i)},
                                      {"tp", i % 10 == 0 ? caixa::kDebito : caixa::kCredito},
                                      {"descritivo", caixa::descritivoVenda(venda)},
                                      {"documento", venda},
                                      {"forma", i % 2 ? "Dinheiro" : "Pix"},
                                      {"valor", "12,50"},
                                      {"data", QDate(2026, 1, 1).addDays(i / 2000)},
                                      {"origem", caixa::kOrigemVenda}});
            }
            tx.commit();
        }
        {
            Db contas = Db::open(arq::cavoro7());
            Transaction tx(contas);
            for (int i = 1; i <= 200000; ++i) {
                const QString venda = numero(i);
                contas.insert("cada", {{"cd", numero(i)},
                                       {"a1", QDate(2026, 1, 1).addDays(i / 1000)},
                                       {"a2", i % 3 ? "Receber" : "Recebido"},
                                       {"a3", venda},
                                       {"a4", "40,00"},
                                       {"a5", QStringLiteral("Cliente %1").arg(i % 5000)},
                                       {"a9", "0"},
                                       {"a11", caixa::descritivoVenda(venda)}});
            }
            tx.commit();
        }
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

// The one-call form: its own unit of work over the two files.
void BM_LancafinaDoisMetodos(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        // Re-saves of sales spread over the files, each finding its earlier postings.
        const QString venda = numero(1 + (i++ * 7919) % 200000);
        const auto p = caixa::lancafina(venda, "Cliente 1", {{"Dinheiro", "25,00"}, {"FIADO", "40,00"}});
        // A third of the sales already hold a settled receivable of the whole "FIADO" amount:
        // that one is kept and no new receivable is posted; the others get one.
        if (p.caixa.size() != 1 || p.receber.size() + p.quitadas != 1) state.SkipWithError("posting missing");
    }
}
BENCHMARK(BM_LancafinaDoisMetodos)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Inside the caller's unit of work, as a sale's save runs it.
void BM_LancafinaNaUnidadeDoChamador(benchmark::State& state) {
    pasta();
    const Db formas = Db::open(arq::cavoro10());
    int i = 0;
    for (auto _ : state) {
        const QString venda = numero(1 + (i++ * 104729) % 200000);
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        caixa::lancafina(uow, formas, venda, "Cliente 2", {{"Dinheiro", "25,00"}, {"FIADO", "40,00"}}, true);
        uow.commit();
    }
}
BENCHMARK(BM_LancafinaNaUnidadeDoChamador)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
