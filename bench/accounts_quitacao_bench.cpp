// Money posted once on a shop's fifth-year files (a cash book of 500,000 rows, 200,000
// receivables): the save of a settled receivable that looks for its posting inside its unit of
// work (found by the account mark, or for an older row by its texts), a repeated service-order
// payment posting only what changed, and the index a cash book written before the rows carried
// the account they settle gets once.
#include "bench_comum.h"
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "accounts/lancafina.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/db.h"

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
                const QString doc = numero((i + 1) / 2);
                // Sales, service-order payments and, every tenth row, a settlement of a receivable
                // (marked with its account, or unmarked as an earlier version wrote it).
                Fields f{{"cd", numero(i)},
                         {"tp", caixa::kCredito},
                         {"descritivo", i % 10 == 0 ? QStringLiteral("Parcela %1").arg(i) : caixa::descritivoServico(doc)},
                         {"documento", doc},
                         {"forma", i % 2 ? "Dinheiro" : "Pix"},
                         {"valor", "12,50"},
                         {"data", QDate(2022, 1, 1).addDays(i / 300)}};
                if (i % 10 == 0 && i % 20 == 0) {
                    f.push_back({"origem", caixa::kOrigemReceber});
                    f.push_back({"conta", numero(i / 10)});
                } else if (i % 10 != 0) {
                    f.push_back({"origem", caixa::kOrigemServico});
                }
                livro.insert("cada", f);
            }
            tx.commit();
        }
        {
            Db contas = Db::open(arq::cavoro7());
            Transaction tx(contas);
            for (int i = 1; i <= 200000; ++i)
                contas.insert("cada", {{"cd", numero(i)},
                                       {"a1", QDate(2022, 1, 1).addDays(i / 150)},
                                       {"a2", "Recebido"},
                                       {"a3", numero(i * 5)},
                                       {"a4", "12,50"},
                                       {"a5", QStringLiteral("Cliente %1").arg(i % 5000)},
                                       {"a9", "12,50"},
                                       {"a11", QStringLiteral("Parcela %1").arg(i * 10)}});
            tx.commit();
        }
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

contas::Conta quitada(int i) {
    return {"01/01/2026", "12,50", numero(i * 5), "Recebido", QStringLiteral("Parcela %1").arg(i * 10),
            QStringLiteral("Cliente %1").arg(i % 5000), "", "01/01/2026", "12,50", numero(i * 5), ""};
}

// Re-saving settled receivables: half have a marked posting, half an older unmarked one; the
// look-up finds it and nothing is written.
void BM_QuitacaoRegravadaAchaOLancamento(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        const int conta = 1 + (i++ * 7919) % 50000;
        contas::Conta c = quitada(conta);
        c.boleto = (conta * 10) % 2 ? "Dinheiro" : "Pix";
        // As the editor does: the account loaded (its stamp kept), then saved.
        Carimbo carregada;
        contas::le(contas::receber(), numero(conta), &carregada);
        const auto g = contas::grava(contas::receber(), numero(conta), c, contas::Lancar::SeNaoLancada, carregada);
        if (!g.jaLancada) state.SkipWithError("posting not found");
    }
}
BENCHMARK(BM_QuitacaoRegravadaAchaOLancamento)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A first settlement: nothing found, the account and its credit written together.
void BM_PrimeiraQuitacaoGravaELanca(benchmark::State& state) {
    pasta();
    int i = 0;
    for (auto _ : state) {
        contas::Conta c = quitada(1);
        c.descritivo = QStringLiteral("Nova %1").arg(i++);
        const auto g = contas::grava(contas::receber(), {}, c, contas::Lancar::SeNaoLancada, {});
        if (g.jaLancada) state.SkipWithError("a new account was taken as posted");
    }
}
BENCHMARK(BM_PrimeiraQuitacaoGravaELanca)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A service order's payment confirmed again with one amount changed.
void BM_OrdemDeServicoConfirmadaDeNovo(benchmark::State& state) {
    pasta();
    const Db formas = Db::open(arq::cavoro10());
    int i = 0;
    for (auto _ : state) {
        const QString os = numero(1 + (i * 104729) % 200000);
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        caixa::lancaServico(uow, formas, os, "Cliente", {{"Dinheiro", i % 2 ? "12,50" : "20,00"}});
        uow.commit();
        ++i;
    }
}
BENCHMARK(BM_OrdemDeServicoConfirmadaDeNovo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What a cash book of 500,000 rows written before the account column costs once, at its first
// opening by this version: the column is added (no rewrite) and its index built.
void BM_LivroAntigoGanhaOIndiceDaConta(benchmark::State& state) {
    pasta();
    Db livro = Db::open(arq::cavoro18());
    for (auto _ : state) {
        state.PauseTiming();
        livro.exec("DROP INDEX IF EXISTS ix_cada_conta");
        state.ResumeTiming();
        livro.exec("CREATE INDEX ix_cada_conta ON cada (conta)");
    }
}
BENCHMARK(BM_LivroAntigoGanhaOIndiceDaConta)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::rodaSemJanelas(argc, argv); }
