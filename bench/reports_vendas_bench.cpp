// The sales item report ("Detalhado") of one month as the report form runs it, over a sale items
// file of 500,000 lines (five years of a busy shop, about 8,300 lines a month): the month's lines
// read, the scratch table emptied, filled and read back under its write lock, and the layout
// rela9.rpt written to PDF, or the rows to a spreadsheet.
#include "bench_comum.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "reports/rascunho.h"
#include "reports/relatorios_regras.h"
#include "sales/arquivos.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace cavoro;

namespace {

constexpr int kLinhas = 500000;
constexpr int kMeses = 60;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        QFile::copy(test::pastaFonte() + "/resources/programa/rela9.rpt", dir.path() + "/rela9.rpt");
        Db db = Db::open(arq::cavoro13());
        Transaction tx(db);
        // Sales of three lines each, spread evenly over the months from January 2022.
        std::vector<Fields> linhas;
        linhas.reserve(kLinhas);
        const QDate inicio(2022, 1, 1);
        for (int i = 0; i < kLinhas; ++i)
            linhas.push_back({{"doc", QString::number(i / 3 + 1).rightJustified(6, u'0')},
                              {"data", inicio.addDays(qint64(i) * kMeses * 30 / kLinhas)},
                              {"cliente", QStringLiteral("Cliente %1").arg(i / 3 % 997)},
                              {"vende", QStringLiteral("Vendedor %1").arg(i % 7)},
                              {"totalorca", "1.234,56"},
                              {"item", QString::number(i % 3 + 1)},
                              {"codigo", QString::number(i % 5000).rightJustified(6, u'0')},
                              {"TP", "P"},
                              {"produto", QStringLiteral("Produto de número %1").arg(i % 5000)},
                              {"quantidade", QString::number(i % 4 + 1)},
                              {"unitario", "12,34"},
                              {"total", "49,36"},
                              {"custo", "7,50"}});
        db.insertMany(QStringLiteral("cada"), linhas);
        tx.commit();
        linhas = {};
        // Half a million rows just freed: glibc would merge their blocks during the first timed
        // run, a cost of building the fixture, not of the report.
        malloc_trim(0);
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

const relat::Periodo kMes{QDate(2026, 3, 1), QDate(2026, 3, 31)};

std::vector<Row> preparaMes() {
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    return relat::gravaRascunho(relat::vendasItens(c, kMes));
}

void BM_VendasItensMesPdf(benchmark::State& state) {
    Pasta& p = pasta();
    const QString saida = p.dir.path() + "/vendas.pdf";
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    size_t linhas = 0;
    for (auto _ : state) {
        std::vector<Row> lidas = preparaMes();
        linhas = lidas.size();
        if (!relat::relatorio(QStringLiteral("rela9.rpt"), c, std::move(lidas)).pdf(saida))
            state.SkipWithError("the report failed");
    }
    state.counters["linhas"] = double(linhas);
}

void BM_VendasItensMesXlsx(benchmark::State& state) {
    Pasta& p = pasta();
    const QString saida = p.dir.path() + "/vendas.xlsx";
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    size_t linhas = 0;
    for (auto _ : state) {
        std::vector<Row> lidas = preparaMes();
        linhas = lidas.size();
        if (!relat::relatorio(QStringLiteral("rela9.rpt"), c, std::move(lidas)).xlsx(saida))
            state.SkipWithError("the spreadsheet failed");
    }
    state.counters["linhas"] = double(linhas);
}

// The stages, to see where the time goes.
void BM_EtapaLeMes(benchmark::State& state) {
    pasta();
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    for (auto _ : state) benchmark::DoNotOptimize(relat::vendasItens(c, kMes));
}
void BM_EtapaRascunho(benchmark::State& state) {
    pasta();
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    const auto linhas = relat::vendasItens(c, kMes);
    for (auto _ : state) benchmark::DoNotOptimize(relat::gravaRascunho(linhas));
}
void BM_EtapaPdf(benchmark::State& state) {
    Pasta& p = pasta();
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    const auto lidas = preparaMes();
    for (auto _ : state) relat::relatorio(QStringLiteral("rela9.rpt"), c, lidas).pdf(p.dir.path() + "/e.pdf");
}
void BM_EtapaXlsx(benchmark::State& state) {
    Pasta& p = pasta();
    const relat::Cabecalho c{QStringLiteral("Loja Modelo"), relat::kTituloVendas, relat::textoPeriodo(kMes)};
    const auto lidas = preparaMes();
    for (auto _ : state) relat::relatorio(QStringLiteral("rela9.rpt"), c, lidas).xlsx(p.dir.path() + "/e.xlsx");
}

}  // namespace

BENCHMARK(BM_EtapaLeMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtapaRascunho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtapaPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtapaXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VendasItensMesPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VendasItensMesXlsx)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return cavoro::bench::rodaComJanelas(argc, argv); }
