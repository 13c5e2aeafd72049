// Start-up: from starting the velmora executable to "DS200 e bağlanıldı.", against the DS200
// stand-in on a pseudo-terminal, on a program folder whose database file has its schema
// (made by one start before the measured ones). The link is up when the handshake ends
// with the program's ACK, which is when the window sets that text.
//   startup_ms      mean of the starts
//   x_reference     the start-up over the 5,000 ms the program waits for the exchange's
//                   handshake answer (below 1: linked before that wait could have run out)

#include "ExchangeBench.h"

#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/ProgramProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>

namespace {

using namespace velmora;
using SteadyClock = std::chrono::steady_clock;

constexpr double ReferenceMs = 5000.0;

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
        test::ProgramProcess program(QStringLiteral(VELMORA_PROGRAM), folder.path(), pty.slavePath());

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
    if (!QFileInfo(QStringLiteral(VELMORA_PROGRAM)).isExecutable()) {
        state.SkipWithError("the velmora executable is missing");
        return;
    }
    ProgramStart start;
    if (start.run() < 0) { // creates the database file and its schema
        state.SkipWithError("the program did not connect to the stand-in");
        return;
    }
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double ms = start.run();
        if (ms < 0) {
            state.SkipWithError("the program did not connect to the stand-in");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        ++runs;
    }
    state.counters["startup_ms"] = total / runs;
    state.counters["x_reference"] = total / runs / ReferenceMs;
}
BENCHMARK(BM_StartUp)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_BENCHMARK_MAIN()
