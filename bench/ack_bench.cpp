// ACK latency: from the ETX byte of a K frame to the ACK on the line. The main window runs
// with its real record handlers on a SQLite file; the bench speaks for the exchange on the
// master side of a pseudo-terminal and runs the receiver's tick itself as soon as the ETX
// has reached the port (the 10 ms timer's wait is left out: it is the design's, not work).
//   ack_ms          mean time from the tick that takes the ETX to the ACK read on the line
//   ack_p99_ms      99th percentile, ack_max_ms the slowest
//   delivery_ms     mean time from the ETX written to its arrival in the port's buffer
//   x_target        the target of 2 ms over ack_ms (above 1: faster than the target)
// The ACK goes out once the frame's line is on the disk in the frame list (fdatasync).

#include "ExchangeBench.h"

#include "exchange/data/TFDM.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "exchange/ui/TFMain.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/LoadHotel.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace velmora;
using SteadyClock = std::chrono::steady_clock;

constexpr double TargetMs = 2.0;

double msBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class AckLine {
public:
    AckLine()
    {
        test::LoadHotel::seed(env.db());
        fdm.reset(createExchangeDataModule());
        qputenv("VELMORA_COM2", pty.slavePath().toLocal8Bit());
        {
            test::Ds200Stub stub(pty.masterFd(), {});
            test::Ds200StubRunner runner(stub);
            window = std::make_unique<TFMain>();
            env.clock().setAutoAdvance(1);
            window->show();
            env.clock().setAutoAdvance(0);
        } // the stand-in stops: from here the bench speaks for the exchange
        window->runtime().linkSession().dataTimer().stop();
        window->runtime().TimerGenelDosya().stop();
        window->runtime().tmData().stop();
        drainMaster();
    }
    ~AckLine()
    {
        window.reset();
        fdm.reset();
        qunsetenv("VELMORA_COM2");
    }

    bool linked() const { return window->runtime().linkUp(); }

    void write(const QByteArray& bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
        }
    }

    // Runs the event loop until the port has bytes to read.
    void waitForPortBytes() const
    {
        QSerialPort& port = window->runtime().driver().thComPort();
        while (port.bytesAvailable() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Waits for the program's answer on the master side.
    char readAnswer() const
    {
        for (;;) {
            pollfd pfd{pty.masterFd(), POLLIN, 0};
            ::poll(&pfd, 1, 1000);
            char byte = 0;
            if (::read(pty.masterFd(), &byte, 1) == 1)
                return byte;
        }
    }

    void drainMaster() const
    {
        char buffer[256];
        while (::read(pty.masterFd(), buffer, sizeof buffer) > 0) {
        }
    }

    void tick() { window->runtime().linkSession().tick(); }

private:
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    std::unique_ptr<TFDM> fdm;
    test::PtyPair pty;
    std::unique_ptr<TFMain> window;
};

void BM_AckLatency(benchmark::State& state)
{
    AckLine line;
    if (!line.linked()) {
        state.SkipWithError("the program did not connect to the stand-in");
        return;
    }
    std::vector<double> ack;
    double delivery = 0;
    int n = 0;
    for (auto _ : state) {
        const QByteArray frame = FrameFormat::frame(test::LoadRecords::call(n++));
        line.write(frame.chopped(1));
        line.waitForPortBytes();
        line.tick();

        const auto written = SteadyClock::now();
        line.write(QByteArray(1, FrameFormat::Etx));
        line.waitForPortBytes();
        const auto arrived = SteadyClock::now();
        line.tick();
        const char answer = line.readAnswer();
        const auto answered = SteadyClock::now();
        if (answer != FrameFormat::Ack) {
            state.SkipWithError("the frame was not answered ACK");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(answered - arrived).count());
        ack.push_back(msBetween(arrived, answered));
        delivery += msBetween(written, arrived);
    }
    std::sort(ack.begin(), ack.end());
    double sum = 0;
    for (double v : ack)
        sum += v;
    const double mean = sum / double(ack.size());
    state.counters["ack_ms"] = mean;
    state.counters["ack_p99_ms"] = ack.at(std::min(ack.size() - 1, ack.size() * 99 / 100));
    state.counters["ack_max_ms"] = ack.back();
    state.counters["delivery_ms"] = delivery / double(ack.size());
    state.counters["x_target"] = TargetMs / mean;
}
BENCHMARK(BM_AckLatency)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

VELMORA_BENCHMARK_MAIN()
