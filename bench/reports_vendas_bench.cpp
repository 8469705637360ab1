// The sales item report ("Detalhado") of one month as the report form runs it, over a sale items
// file of 500,000 lines (five years of a busy shop, about 8,300 lines a month): the month's lines
// read, the scratch table emptied, filled and read back under its write lock, and the layout
// rela9.rpt written to PDF, or the rows to a spreadsheet.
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

using namespace cavoro;

namespace {

constexpr int kLinhas = 500000;
constexpr int kMeses = 60;

struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        definePastaPrograma(dir.path());
        QFile::copy(test::pastaFonte() + "/resources/programa/rela9.rpt", dir.path() + "/rela9.rpt");
        Db db = Db::open(arq::cavoro13());
        Transaction tx(db);
        // Sales of three lines each, spread evenly over the months from January 2022.
        db.exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                    "INSERT INTO cada (doc, data, cliente, vende, totalorca, item, codigo, TP, produto, quantidade, "
                    "unitario, total, custo) "
                    "SELECT printf('%06d', i / 3 + 1), date('2022-01-01', '+' || (i * ? / ?) || ' days'), "
                    "'Cliente ' || (i / 3 % 997), 'Vendedor ' || (i % 7), '1.234,56', (i % 3) + 1, "
                    "printf('%06d', i % 5000), 'P', 'Produto de número ' || (i % 5000), (i % 4) + 1, '12,34', "
                    "'49,36', '7,50' FROM n"),
                {kLinhas, kMeses * 30, kLinhas});
        tx.commit();
    }
};

Pasta& pasta() {
    static Pasta p;
    return p;
}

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
BENCHMARK(BM_VendasItensMesPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VendasItensMesXlsx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
