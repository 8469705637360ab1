// The cash book's day view on a shop's folder: a day with 2,000 entries in a cash book of 500,000
// rows, with 600 sale payment rows that day among 150,000. Measured: the day's list with its
// credit, debit and balance totals and the takings per method with the sales and discount totals
// (the rules), and the same through the form's "Pesquisa" filling its two grids.
#include "cash/arquivos.h"
#include "cash/caixa_dia.h"
#include "cash/caixa_inicial.h"
#include "cash/caixa_regras.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "bench_comum.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

const QDate kDia(2026, 6, 15);
using bench::numero;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        Db livro = Db::open(arq::cavoro18());
        {
            Transaction tx(livro);
            // 250 days of 2,000 entries each.
            for (int i = 1; i <= 500000; ++i)
                livro.insert("cada", {{"cd", numero(i)},
                                      {"tp", i % 10 == 0 ? caixa::kDebito : caixa::kCredito},
                                      {"descritivo", caixa::descritivoVenda(numero(i / 3))},
                                      {"documento", numero(i / 3)},
                                      {"forma", i % 2 ? "Dinheiro" : "Pix"},
                                      {"valor", "12,50"},
                                      {"data", QDate(2026, 1, 1).addDays((i - 1) / 2000)}});
            tx.commit();
        }
        Db formas = Db::open(arq::cavoro10());
        for (const char* f : {"Pix", "Cartão", "Cheque", "Boleto"}) formas.insert("cada", {{"nome", f}, {"a1", "Caixa"}});
        Db pg = Db::open(arq::cavoro24());
        Transaction tx(pg);
        for (int i = 1; i <= 150000; ++i)
            pg.insert("cada", {{"nrvenda", numero((i + 1) / 2)},
                               {"data", QDate(2026, 1, 1).addDays((i - 1) / 600)},
                               {"forma", i % 3 ? "Dinheiro" : "Pix"},
                               {"valor", "20,00"},
                               {"dd2", "1,00"}});
        tx.commit();
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_DiaDoCaixaListaETotais(benchmark::State& state) {
    pasta();
    const Db livro = Db::open(arq::cavoro18());
    const Db formas = Db::open(arq::cavoro10());
    const Db pg = Db::open(arq::cavoro24());
    for (auto _ : state) {
        const caixa::ListaCaixa l = caixa::lancamentosDoDia(livro, kDia);
        const caixa::Recebimentos r = caixa::recebimentosDoDia(formas, pg, kDia);
        if (l.linhas.size() != 2000 || r.totalVendas.isZero()) state.SkipWithError("wrong day");
        benchmark::DoNotOptimize(l.saldo());
    }
}
BENCHMARK(BM_DiaDoCaixaListaETotais)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DiaDoCaixaNaTela(benchmark::State& state) {
    pasta();
    caixa_inicial& v = form<caixa_inicial>();
    v.D1->defineData(kDia);
    for (auto _ : state) {
        v.pesquisaComRecebimentos();
        if (v.Grid1->rowCount() != 2000) state.SkipWithError("wrong day");
    }
}
BENCHMARK(BM_DiaDoCaixaNaTela)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComJanelas(argc, argv); }
