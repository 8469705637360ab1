// The price lookup on a shop with 20,000 products (100,000 sale lines, 40,000 stock movements,
// 20,000 closed service-order lines and 20,000 order lines behind their stock): the first-30 list
// with its stock, as the rules give it and as the screen shows it.
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/forms.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "stock/consulta_regras.h"
#include "stock/consultafrm.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

// The rows of the other files take their codes from 1 to this number, so each of them belongs to a
// product that exists.
constexpr int kProdutos = 20000;

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        // Fills one file: opens it, calls the given function with 1 to n for the fields of each
        // row, and commits them all in one transaction. The connection closes on return, before
        // the next file is opened.
        const auto enche = [](const FileLayout& f, int n, const std::function<Fields(int)>& linha) {
            Db db = Db::open(f);
            Transaction tx(db);
            for (int i = 1; i <= n; ++i) db.insert("cada", linha(i));
            tx.commit();
        };
        // The multiplication shuffles the names without repeating one, because 7919 and 20,000
        // share no factor: products 1, 2 and 3 are named "Produto 7919", "Produto 15838" and
        // "Produto 3757". Name order therefore differs from code order.
        enche(arq::cavoro6(), kProdutos, [](int i) {
            return Fields{{"CD", numero(i)}, {"A1", QStringLiteral("INT%1").arg(i)}, {"A2", QStringLiteral("789%1").arg(i, 10, 10, QChar(u'0'))},
                          {"A3", QStringLiteral("Produto %1").arg(i * 7919 % kProdutos)}, {"A5", "Mercearia"},
                          {"A12", "12,90"}, {"A13", "11,50"}, {"Check2", "0"}};
        });
        // Five sale lines of quantity 1 for each product.
        enche(arq::cavoro13(), 100000, [](int i) {
            return Fields{{"doc", numero(i / 3 + 1)}, {"data", QDate(2026, 1, 1).addDays(i % 350)},
                          {"codigo", numero(i % kProdutos + 1)}, {"quantidade", "1"}, {"total", "12,90"}};
        });
        // Both movements of a product are of the same kind, because they lie 20,000 apart, a
        // multiple of 4: product 5 gets movements 4 and 20,004, both "Saída".
        enche(arq::cavoro17(), 40000, [](int i) {
            return Fields{{"cd", numero(i)}, {"codigo", numero(i % kProdutos + 1)}, {"qtda", "10"},
                          {"operacao", i % 4 == 0 ? QStringLiteral("Saída") : QStringLiteral("Entrada")}};
        });
        // One closed line of type "P" for each product, with the order number equal to the product
        // code.
        enche(arq::cavoro14(), 20000, [](int i) {
            return Fields{{"cd", numero(i)}, {"codigo", numero(i)}, {"qtda", "1"}, {"s23", "Fechada"}, {"tp", "P"}};
        });
        enche(arq::cavoro74(), 20000, [](int i) { return Fields{{"CD", numero(i)}, {"A3", numero(i)}, {"A1", "2"}}; });
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_Primeiros30ComEstoque(benchmark::State& s) {
    pasta();
    for (auto _ : s) {
        const auto l = consulta::primeiros(30);
        // A floor and not an exact count: a shorter list would make the benchmark look faster than
        // it is.
        if (l.size() < 30) s.SkipWithError("fewer than 30 rows");
    }
}
BENCHMARK(BM_Primeiros30ComEstoque)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Primeiros30NaGrade(benchmark::State& s) {
    pasta();
    // Fetched once, before the loop, so the cost of getting the form is left out and each pass
    // measures only the list being loaded again into the same grid.
    consultafrm& c = form<consultafrm>();
    for (auto _ : s) {
        c.primeiros30();
        if (c.Grid1->rowCount() < 30) s.SkipWithError("fewer than 30 rows");
    }
}
BENCHMARK(BM_Primeiros30NaGrade)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComForms(argc, argv); }
