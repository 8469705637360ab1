// The sale screen on a shop with 100,000 products: one barcode scan to its line in the grid (the
// look-up, the line, the grid and its stripes), on a sale that grows to 50 lines; and the
// product picker's category list with the stock of 20,000 products by the sale's stock rule
// (100,000 sale lines, 40,000 stock movements and 20,000 order lines behind it).
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_pickers.h"
#include "sales/venda_produto_regras.h"
#include "stock/arquivos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

// The scans of both entry benchmarks pick their product from 1 to this number, so raising it also
// widens the range of barcodes tried.
constexpr int kProdutos = 100000;
// Products 1 to 20,000 get the category and the rest get "Outros". The sale lines and stock
// movements take their codes from the same range, so each of those rows weighs on a product the
// category list must show.
constexpr int kCategoria = 20000;  // products of the category "Mercearia"

// Pads the number with zeros to ten digits after the prefix: barras(42) gives "7890000000042". The
// catalogue is filled and the scans are typed through this one function, so a scanned code matches
// a stored one.
QString barras(int i) { return QStringLiteral("789%1").arg(i, 10, 10, QChar(u'0')); }

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        {
            Db db = Db::open(arq::cavoro6());
            // One transaction covers the whole file, so the rows are committed together and not
            // one by one. It is declared after the connection it refers to and is therefore
            // destroyed before it.
            Transaction tx(db);
            for (int i = 1; i <= kProdutos; ++i)
                db.insert("cada", {{"CD", numero(i)},
                                   {"A1", QStringLiteral("INT%1").arg(i)},
                                   {"A2", barras(i)},
                                   {"A3", QStringLiteral("Produto %1").arg(i)},
                                   {"A5", i <= kCategoria ? QStringLiteral("Mercearia") : QStringLiteral("Outros")},
                                   {"A12", "12,90"},
                                   {"A13", "11,50"},
                                   {"A16", "5"},
                                   {"Check2", "0"}});
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro13());
            Transaction tx(db);
            for (int i = 1; i <= 100000; ++i)
                db.insert("cada", {{"doc", numero(i / 3 + 1)},
                                   {"data", QDate(2026, 1, 1).addDays(i % 350)},
                                   {"codigo", numero(i % kCategoria + 1)},
                                   {"quantidade", "1"},
                                   {"cliente", "Consumidor"}});
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro17());
            Transaction tx(db);
            // Two movements per product, 20,000 apart and so of the same kind: product 1 gets
            // movements 20,000 and 40,000, both "Saída", while product 2 gets 1 and 20,001, both
            // "Entrada".
            for (int i = 1; i <= 40000; ++i)
                db.insert("cada", {{"codigo", numero(i % kCategoria + 1)},
                                   {"qtda", "10"},
                                   {"operacao", i % 4 == 0 ? QStringLiteral("Saída") : QStringLiteral("Entrada")}});
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro74());
            Transaction tx(db);
            for (int i = 1; i <= 20000; ++i) db.insert("cada", {{"CD", numero(i)}, {"A3", numero(i)}, {"A1", "2"}});
            tx.commit();
        }
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_LeituraCodigoDeBarras(benchmark::State& s) {
    pasta();
    venda& v = mostraVenda();
    // Lets the window's pending events run before the focus is set, and the second call settles
    // the focus change, so neither is charged to the first scan.
    QCoreApplication::processEvents();
    v.a2->setFocus();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : s) {
        // The sale is emptied at 50 lines with the clock stopped, so the grid's size stays bounded
        // and the clearing is not counted as scanning.
        if (v.estado().linhas.size() >= 50) {
            s.PauseTiming();
            v.limpa();
            s.ResumeTiming();
        }
        // Steps through the catalogue by 7919, which shares no factor with 100,000, so
        // neighbouring scans hit distant products: 1, then 7920, then 15839.
        v.a2->setText(barras(1 + (i++ * 7919) % kProdutos));
        // sendEvent delivers the key at once and does not take ownership, so the event can live on
        // the stack. The processEvents call after it keeps the work queued by the scan inside the
        // measured time.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(v.a2, &enter);
        QCoreApplication::processEvents();
    }
    // Clearing happens only at the start of a pass, before a scan, so an empty sale here means
    // that the last scan added nothing.
    if (v.estado().linhas.empty()) s.SkipWithError("no line was added");
}
BENCHMARK(BM_LeituraCodigoDeBarras)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The look-up and the line alone, without the screen.
void BM_EntradaSemTela(benchmark::State& s) {
    pasta();
    Venda v;
    int i = 0;
    for (auto _ : s) {
        // Same limit and same order of products as the screen benchmark, so the two can be
        // compared, but here the clearing is inside the measured time.
        if (v.linhas.size() >= 50) v.limpa();
        benchmark::DoNotOptimize(entraItem(v, barras(1 + (i++ * 7919) % kProdutos), QStringLiteral("1")));
    }
}
BENCHMARK(BM_EntradaSemTela)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ListaCategoriaComEstoque(benchmark::State& s) {
    pasta();
    for (auto _ : s) {
        const auto l = produtosPorCategoria(QStringLiteral("Mercearia"));
        // The count must be exact: only products 1 to 20,000 were stored under this category.
        if (l.size() != size_t(kCategoria)) s.SkipWithError("wrong number of products");
    }
}
BENCHMARK(BM_ListaCategoriaComEstoque)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same list into the picker's grid, as the cashier sees it.
void BM_PickerCategoriaNaGrade(benchmark::State& s) {
    pasta();
    for (auto _ : s) {
        // Fetched inside the loop because each pass ends by unloading the form, so getting it
        // again is part of the measured time.
        venda_produto& p = form<venda_produto>();
        p.A5->setEditText(QStringLiteral("Mercearia"));
        p.pesquisaCategoria();
        if (p.Grid1->rowCount() != kCategoria) s.SkipWithError("wrong number of rows");
        s.PauseTiming();
        descarrega<venda_produto>();
        // Deletions left by deleteLater wait for an event loop, and none runs between passes.
        // Forcing them here, with the clock stopped, keeps them from piling up or slipping into a
        // later pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_PickerCategoriaNaGrade)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComForms(argc, argv); }
