#pragma once

// What the exchange benchmarks share: a main with a QApplication (the SQL drivers, the main
// window), and the line's own rate as the reference figure.

#include "exchange/link/FrameFormat.h"
#include "support/load/LoadRecords.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace velmora::bench {

// The DS200 line carries 960 bytes a second.
constexpr double LineBytesPerSecond = 960.0;

// Call records a second the line can carry: a K frame is STX, the text, two checksum
// characters and ETX.
inline double lineCallsPerSecond()
{
    return LineBytesPerSecond / double(FrameFormat::frame(test::LoadRecords::call(0)).size());
}

} // namespace velmora::bench

#define VELMORA_BENCHMARK_MAIN()                                                                   \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                    \
            return 1;                                                                              \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
