// Small pieces every benchmark's fixture uses: the temporary program folder, the fixture built
// once, zero-padded codes and the main of a benchmark, with or without windows.
#pragma once

#include "common/programfolder.h"
#include "common/ui/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
