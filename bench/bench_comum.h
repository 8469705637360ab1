// Small pieces every benchmark's fixture uses: the temporary program folder, the fixture built
// once, zero-padded codes and the main of a benchmark, with or without windows.
#pragma once

#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <random>

namespace cavoro::bench {

// A benchmark's program folder: a temporary folder, made the program folder before the fixture
// that derives from it writes its files in its own constructor.
struct PastaTemporaria {
    QTemporaryDir dir;
    PastaTemporaria() { definePastaPrograma(dir.path()); }
};

// The fixture of a benchmark program, built the first time a benchmark asks for it.
template <class P>
P& unica() {
    static P p;
    return p;
}

// A six-digit code, as the data files store record numbers.
inline QString numero(int i) { return QString::number(i).rightJustified(6, u'0'); }

// `linhas` scaled by CAVORO_BENCH_HISTORIA, the size of a fixture's history in percent (default
// 100): how the figures grow with the history.
inline int historia(int linhas) {
    const int pct = qEnvironmentVariableIsEmpty("CAVORO_BENCH_HISTORIA") ? 100 : qEnvironmentVariableIntValue("CAVORO_BENCH_HISTORIA");
    return int(qint64(linhas) * pct / 100);
}

// `linhas` rows made by `linha` (row number, a generator seeded alike in every run) written to the
// file's table in one bulk load (what the file keeps of them summed once, after the rows).
inline void enche(const FileLayout& layout, int linhas, const std::function<Fields(int, std::mt19937&)>& linha) {
    Db db = Db::open(layout);
    CargaEmMassa carga(db);
    std::mt19937 rng(42);
    for (int i = 0; i < linhas; ++i) db.insert("cada", linha(i, rng));
    carga.commit();
}

inline int rodaBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the benchmarks with a QCoreApplication (no windows).
inline int rodaSemJanelas(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return rodaBenchmarks(argc, argv);
}

// Runs the benchmarks with a QApplication (offscreen unless told); `forms`: with the shared form
// behaviour installed, as the program runs its forms.
inline int rodaComJanelas(int argc, char** argv, bool forms = false) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (forms) instalaComportamentoDosForms();
    return rodaBenchmarks(argc, argv);
}
inline int rodaComForms(int argc, char** argv) { return rodaComJanelas(argc, argv, true); }

}  // namespace cavoro::bench
