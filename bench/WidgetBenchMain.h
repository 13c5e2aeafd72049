#pragma once

// The main of a benchmark program that needs widgets: an offscreen QApplication around the
// registered benchmarks; release frees what the benchmarks kept (databases, folders) while
// the application still exists.

#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace velmora::bench {

inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& release)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    readLocalTimeZoneOnce(); // as the program's main does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    release();
    return 0;
}

} // namespace velmora::bench
