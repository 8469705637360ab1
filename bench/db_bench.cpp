// Opening a data file and finding one row by an indexed text column, as every handler does.
#include "bench_comum.h"
#include "common/db.h"
#include "common/programfolder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

const FileLayout& layout() {
    static const FileLayout f{"cavoro2.Mdb", {Table{"cada", [] {
                                                      auto c = cols("A", 1, 30);
                                                      c.insert(c.begin(), Column{"cd", Kind::Code});
                                                      return c;
                                                  }(),
                                                  {{"cd"}, {"A1_k"}}}}};
    return f;
}

struct Folder : bench::PastaTemporaria {
    Folder() {
        Db db = Db::open(layout());
        Transaction tx(db);
        for (int i = 1; i <= 100000; ++i) {
            Fields f{{"cd", QString::number(i).rightJustified(6, u'0')}, {"A1", QStringLiteral("Cliente Número %1").arg(i)}};
            for (int c = 2; c <= 30; ++c) f.push_back({QStringLiteral("A%1").arg(c), QStringLiteral("valor %1").arg(c)});
            db.insert("cada", f);
        }
        tx.commit();
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_OpenAndFindByIndexedText(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        Db db = Db::open(layout());
        auto r = db.first("SELECT * FROM cada WHERE A1_k = chave(?)", {QStringLiteral("CLIENTE NUMERO %1").arg(1 + (i++ * 7919) % 100000)});
        benchmark::DoNotOptimize(r);
        if (!r) state.SkipWithError("row not found");
    }
}
BENCHMARK(BM_OpenAndFindByIndexedText)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The write path: single statements outside and inside a transaction, each prepared as writes
// are, on the opened file (the cost every save pays per statement).
void BM_UpdateOneRowAlone(benchmark::State& state) {
    folder();
    Db db = Db::open(layout());
    int i = 0;
    for (auto _ : state)
        db.exec("UPDATE cada SET A30 = ? WHERE cd = ?", {QString::number(i), QString::number(1 + i++ % 100000).rightJustified(6, u'0')});
}
BENCHMARK(BM_UpdateOneRowAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HundredUpdatesInATransaction(benchmark::State& state) {
    folder();
    Db db = Db::open(layout());
    int i = 0;
    for (auto _ : state) {
        Transaction tx(db);
        for (int k = 0; k < 100; ++k)
            db.exec("UPDATE cada SET A30 = ? WHERE cd = ?", {QString::number(i), QString::number(1 + i++ % 100000).rightJustified(6, u'0')});
        tx.commit();
    }
}
BENCHMARK(BM_HundredUpdatesInATransaction)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A save, then the next opening of the file, as a screen does after another saved: the program's
// own write must not send the file to have its layout checked again (only a file put in place by
// someone else is), so this costs what an update and a plain opening cost.
void BM_SaveThenOpen(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        {
            Db db = Db::open(layout());
            db.exec("UPDATE cada SET A30 = ? WHERE cd = ?", {QString::number(i), QString::number(1 + i % 100000).rightJustified(6, u'0')});
        }
        Db db = Db::open(layout());
        auto r = db.first("SELECT * FROM cada WHERE cd = ?", {QString::number(1 + i++ % 100000).rightJustified(6, u'0')});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SaveThenOpen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
