// Start-up: from starting the velmora executable to "DS200 e bağlanıldı.", against the DS200
// stand-in on a pseudo-terminal, on a program folder whose database file has its schema
// (made by one start before the measured ones). The link is up when the handshake ends
// with the program's ACK, which is when the window sets that text.
//   startup_ms      mean of the starts
//   x_reference     the start-up over the 5,000 ms the program waits for the exchange's
//                   handshake answer (below 1: linked before that wait could have run out)
// The floor: a bare Qt application that links Qt Widgets alone and shows a maximized window
// (StartupFloorWindow.cpp, same platform and environment), timed to its first painted frame.
// Each run prints its table row, the fastest start of the run (scripts/bench keeps the
// fastest of five processes).

#include "BenchTable.h"
#include "ExchangeBench.h"
#include "ResidentMemory.h"

#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/ProgramProcess.h"
#include "BuildPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using namespace velmora;
using SteadyClock = std::chrono::steady_clock;

constexpr double ReferenceMs = 5000.0;
constexpr double GoalMs = 100.0;

double bareWindowMs = 0;

// The time from starting the bare window to its first frame, in ms; -1 when it failed.
double startBareWindow()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    const auto started = SteadyClock::now();
    child.start(QStringLiteral(VELMORA_FLOOR_WINDOW), {});
    while (child.waitForReadyRead(60000)) {
        if (child.readAll().contains("painted")) {
            const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
            child.waitForFinished(10000);
            return ms;
        }
    }
    child.kill();
    child.waitForFinished();
    return -1;
}

void BM_BareWindow(benchmark::State& state)
{
    double best = 1e300;
    for (auto _ : state) {
        const double ms = startBareWindow();
        if (ms < 0) {
            state.SkipWithError("the bare window did not show");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        best = std::min(best, ms);
    }
    bareWindowMs = best;
    bench::printTableRow("start-up floor: a bare Qt application showing a window", best, peakResidentMb(), "floor");
}
BENCHMARK(BM_BareWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

class ProgramStart {
public:
    // A first start (no settings file) makes the default local file.
    ProgramStart() = default;

    // Starts the program, waits for the link, stops the program. The time to the link in
    // milliseconds, or -1 when it did not come within 60 s.
    double run()
    {
        test::PtyPair pty;
        test::Ds200Stub exchange(pty.masterFd(), {});
        test::Ds200StubRunner runner(exchange);
        test::ProgramProcess program(velmora::buildpaths::program(), folder.path(), pty.slavePath());

        const auto started = SteadyClock::now();
        program.start();
        double ms = -1;
        while (SteadyClock::now() - started < std::chrono::seconds(60)) {
            if (exchange.linked()) {
                ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
                break;
            }
            if (!program.running())
                break;
            QThread::usleep(200);
        }
        program.stop();
        return ms;
    }

private:
    QTemporaryDir folder;
};

void BM_StartUp(benchmark::State& state)
{
    if (!QFileInfo(velmora::buildpaths::program()).isExecutable()) {
        state.SkipWithError("the velmora executable is missing");
        return;
    }
    ProgramStart start;
    if (start.run() < 0) { // creates the database file and its schema
        state.SkipWithError("the program did not connect to the stand-in");
        return;
    }
    double total = 0;
    double best = 1e300;
    int runs = 0;
    for (auto _ : state) {
        const double ms = start.run();
        if (ms < 0) {
            state.SkipWithError("the program did not connect to the stand-in");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        best = std::min(best, ms);
        ++runs;
    }
    state.counters["startup_ms"] = total / runs;
    state.counters["x_reference"] = total / runs / ReferenceMs;
    const QByteArray goal = QStringLiteral("<= %1 ms; floor %2 ms").arg(GoalMs).arg(bareWindowMs, 0, 'f', 1).toUtf8();
    bench::printTableRow("start-up to \"DS200 e bağlanıldı.\"", best, 0, goal.constData());
}
BENCHMARK(BM_StartUp)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
