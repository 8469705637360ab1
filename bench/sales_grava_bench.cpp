// Saving a sale of 20 lines paid with two methods ("Dinheiro" to the cash book, "FIADO" to the
// receivables) with its postings, on a folder whose sale items file holds 500,000 lines (25,000
// sales of 20 lines) and whose cash book and receivables hold a posting per earlier sale: the
// number drawn, the rows written, the postings made, every file committed.
#include "bench_comum.h"
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "catalogue/arquivos.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        {
            Db produtos = Db::open(arq::cavoro6());
            Transaction tx(produtos);
            for (int p = 1; p <= 2000; ++p)
                produtos.insert("cada", {{"CD", numero(p)}, {"A3", QStringLiteral("Produto %1").arg(p)}, {"A10", "4,10"}});
            tx.commit();
        }
        Db itens = Db::open(arq::cavoro13());
        Db pagtos = Db::open(arq::cavoro24());
        Db livro = Db::open(arq::cavoro18());
        Db contas = Db::open(arq::cavoro7());
        Transaction ti(itens), tp(pagtos), tl(livro), tc(contas);
        for (int v = 1; v <= 25000; ++v) {
            const QString doc = numero(v);
            const QDate dia = QDate(2026, 1, 1).addDays(v / 100);
            for (int l = 1; l <= 20; ++l)
                itens.insert("cada", {{"doc", doc}, {"data", dia}, {"cliente", QStringLiteral("Cliente %1").arg(v % 3000)},
                                      {"forma", "FIADO"}, {"vende", "ANA"}, {"totalorca", "250,00"}, {"item", QString::number(l)},
                                      {"codigo", numero(1 + (v * 20 + l) % 2000)}, {"TP", "P"}, {"produto", "Produto"},
                                      {"quantidade", "1"}, {"unitario", "12,50"}, {"total", "12,50"}, {"custo", "4,10"}});
            pagtos.insert("cada", {{"nrvenda", doc}, {"data", dia}, {"forma", "Dinheiro"}, {"valor", "150,00"}});
            pagtos.insert("cada", {{"nrvenda", doc}, {"data", dia}, {"forma", "FIADO"}, {"valor", "100,00"}});
            livro.insert("cada", {{"cd", doc}, {"tp", caixa::kCredito}, {"descritivo", caixa::descritivoVenda(doc)},
                                  {"documento", doc}, {"forma", "Dinheiro"}, {"valor", "150,00"}, {"data", dia},
                                  {"origem", caixa::kOrigemVenda}});
            contas.insert("cada", {{"cd", doc}, {"a1", dia}, {"a2", "Receber"}, {"a3", doc}, {"a4", "100,00"},
                                   {"a5", QStringLiteral("Cliente %1").arg(v % 3000)}, {"a9", "0"},
                                   {"a11", caixa::descritivoVenda(doc)}});
        }
        ti.commit();
        tp.commit();
        tl.commit();
        tc.commit();
        Db::open(arq::cavoro10());
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

Venda vinteLinhas() {
    Venda v;
    v.cli = QStringLiteral("Cliente 7");
    for (int l = 1; l <= 20; ++l)
        v.adicionaLinha(numero(l * 37), QStringLiteral("Produto %1").arg(l), numero(l * 37), "2", Money::fromText(u"6,25"));
    return v;  // 250,00
}

Fechamento pagamento(const Venda& v) {
    Fechamento f = Fechamento::novo(v.vlr, {"Dinheiro", "FIADO"});
    f.grade[0].valor = QStringLiteral("150,00");
    f.grade[1].valor = QStringLiteral("100,00");
    f.A1 = QStringLiteral("FIADO");
    f.a7 = QStringLiteral("ANA");
    return f;
}

// A new sale: the next number, 20 item rows, 2 payment rows, a cash credit and a receivable.
void BM_GravaVendaNova(benchmark::State& state) {
    pasta();
    const Venda v = vinteLinhas();
    const Fechamento f = pagamento(v);
    for (auto _ : state) {
        const VendaGravada g = gravaVenda(v, f);
        if (g.postagem.caixa.size() != 1 || g.postagem.receber.size() != 1) state.SkipWithError("posting missing");
    }
}
BENCHMARK(BM_GravaVendaNova)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A reopened sale saved again: its rows and its earlier postings replaced.
void BM_RegravaVenda(benchmark::State& state) {
    pasta();
    Venda v = vinteLinhas();
    const Fechamento f = pagamento(v);
    // Kept across the runs of the benchmark: every re-save is of a sale not saved so since, so
    // it always replaces rows and postings (a sale saved again unchanged writes nothing).
    static int i = 0;
    for (auto _ : state) {
        // Reopened as the sale screen does (its stamp read); the save itself is what is measured.
        state.PauseTiming();
        Venda lida;
        lida.orca = numero(1 + (i++ * 7919) % 25000);
        buscaVenda(lida);
        v.orca = lida.orca;
        v.carimbo = lida.carimbo;
        state.ResumeTiming();
        const VendaGravada g = gravaVenda(v, f);
        if (g.postagem.caixa.size() != 1 || g.postagem.receber.size() != 1) {
            const std::string e = "posting missing: " + std::to_string(g.postagem.caixa.size()) + " cash, " +
                                  std::to_string(g.postagem.receber.size()) + " receivable, sale " + v.orca.toStdString();
            state.SkipWithError(e.c_str());
            break;
        }
    }
}
BENCHMARK(BM_RegravaVenda)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
