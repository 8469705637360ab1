// Small pieces every benchmark's fixture uses: zero-padded codes and the main of a benchmark that
// opens forms offscreen.
#pragma once

#include "common/ui/forms.h"

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>

namespace cavoro::bench {

// A six-digit code, as the data files store record numbers.
inline QString numero(int i) { return QString::number(i).rightJustified(6, u'0'); }

// Runs the benchmarks with a QApplication (offscreen unless told) and the shared form behaviour.
inline int rodaComForms(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    instalaComportamentoDosForms();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace cavoro::bench
