#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of a benchmark that measures widgets: offscreen unless a platform is set, one QApplication
// for every benchmark of the executable.
inline int RunGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
