// A 1,000-line report to PDF, as a report form runs it: read the layout, read the scratch table,
// sort into groups, lay out the pages with sums and page numbers, and write the file.
#include "bench_comum.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "reports/arquivos.h"
#include "reports/relatorio.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

// Every "coluna" must match a field name that the fixture inserts. Both sums sit at x 150 with
// width 40, the same as the detail line's total, so they print under that column. The "{paginas}"
// text needs the final page count, which is known only once all the lines have been laid out.
const char* kLayout = R"({
  "papel": "A4",
  "grupos": [{"coluna": "cliente",
    "cabecalho": {"altura": 7, "elementos": [
      {"tipo": "campo", "x": 0, "y": 1, "largura": 100, "altura": 5, "coluna": "cliente", "fonte": {"negrito": true}}]},
    "rodape": {"altura": 7, "elementos": [
      {"tipo": "linha", "x": 130, "y": 0.5, "x2": 190, "y2": 0.5},
      {"tipo": "contagem", "x": 100, "y": 1, "largura": 20, "altura": 5},
      {"tipo": "soma", "x": 150, "y": 1, "largura": 40, "altura": 5, "coluna": "total", "alinha": "direita"}]}}],
  "ordem": ["data"],
  "bandas": {
    "cabecalhoPagina": {"altura": 14, "elementos": [
      {"tipo": "campo", "x": 0, "y": 0, "largura": 190, "altura": 7, "coluna": "empe1", "alinha": "centro", "fonte": {"tamanho": 13}},
      {"tipo": "campo", "x": 0, "y": 7, "largura": 190, "altura": 5, "coluna": "empe3", "alinha": "centro"}]},
    "detalhe": {"altura": 5, "elementos": [
      {"tipo": "campo", "x": 0, "y": 0, "largura": 25, "altura": 5, "coluna": "data", "formato": "dd/mm/yyyy"},
      {"tipo": "campo", "x": 25, "y": 0, "largura": 20, "altura": 5, "coluna": "doc"},
      {"tipo": "campo", "x": 45, "y": 0, "largura": 80, "altura": 5, "coluna": "produto"},
      {"tipo": "campo", "x": 125, "y": 0, "largura": 20, "altura": 5, "coluna": "quantidade", "alinha": "direita"},
      {"tipo": "campo", "x": 150, "y": 0, "largura": 40, "altura": 5, "coluna": "total", "formato": "###,##0.00", "alinha": "direita"}]},
    "rodapePagina": {"altura": 6, "elementos": [
      {"tipo": "texto", "x": 0, "y": 1, "largura": 190, "altura": 5, "texto": "Página {pagina} de {paginas}", "alinha": "direita"}]},
    "rodapeRelatorio": {"altura": 8, "elementos": [
      {"tipo": "texto", "x": 100, "y": 2, "largura": 40, "altura": 5, "texto": "Total geral"},
      {"tipo": "soma", "x": 150, "y": 2, "largura": 40, "altura": 5, "coluna": "total", "alinha": "direita"}]}
  }
})";

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        // The layout goes into the temporary folder under the same bare name that the benchmark
        // later passes to Relatorio::abre.
        QFile f(dir.path() + "/rela9.rpt");
        f.open(QIODevice::WriteOnly);
        f.write(kLayout);
        // Closing flushes the buffered text, so the layout is complete on disk before a report
        // reads it.
        f.close();
        Db db = Db::open(arq::cavoro12());
        Transaction tx(db);
        // Neighbouring rows belong to different clients, so the report has to gather its groups
        // itself. With i % 37 there are 37 groups: "Cliente 0" gets 28 rows and each of the others
        // 27. The day is 1 + i % 16, so it stays between 1 and 16, inside the period printed in
        // the page header. The heading texts are repeated on every row because the layout reads
        // them as columns.
        for (int i = 0; i < 1000; ++i)
            db.insert("cada", {{"empe1", "Loja Modelo"},
                               {"empe3", "Data inicial: 01/12/2026 Data final: 16/12/2026"},
                               {"data", QDate(2026, 12, 1 + i % 16)},
                               {"doc", QString::number(i + 1).rightJustified(6, u'0')},
                               {"cliente", QStringLiteral("Cliente %1").arg(i % 37)},
                               {"produto", QStringLiteral("Produto de número %1").arg(i)},
                               {"quantidade", QString::number(1 + i % 5)},
                               {"total", Money::fromUnits(12345 * (i + 1)).format()}});
        tx.commit();
    }
};

void BM_Relatorio1000LinhasPdf(benchmark::State& state) {
    // The library may call this function several times, for calibration and for the repetitions.
    // The static keeps one fixture for all of them, built on the first call, before timing starts.
    static Pasta pasta;
    const QString saida = pasta.dir.path() + "/saida.pdf";
    for (auto _ : state) {
        // The layout is opened and the table read inside the loop, so both count in the time. Each
        // iteration writes to the same output path.
        const bool ok = Relatorio::abre("rela9.rpt").dados(arq::cavoro12(), "cada").pdf(saida);
        // A failed report is marked as an error, so that its time does not pass for a valid
        // result.
        if (!ok) state.SkipWithError("the report failed");
    }
}

}  // namespace

// Five repetitions are run and only their aggregates, such as mean and deviation, are printed.
BENCHMARK(BM_Relatorio1000LinhasPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return cavoro::bench::rodaComJanelas(argc, argv); }
