// A program folder after 100 days of traffic: 400,000 calls and charges in the database, the
// day files of every day in "Actions" (4,000 frames a day, their marks and the day's end),
// today's frame list full. The velmora executable starts on it against the DS200 stand-in
// and then stays idle past its first front-office poll (about 3 minutes in all).
//   startup_ms              from the start to "DS200 e bağlanıldı."
//   rss_mb                  resident memory after a minute of idling
//   idle_bytes_per_min      bytes the program handed to write calls in an idle minute
//   idle_disk_bytes_per_min of those, bytes that went to the disk

#include "ExchangeBench.h"

#include "platform/CodePage.h"
#include "platform/FormatSettings.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/LoadHotel.h"
#include "support/load/LoadRecords.h"
#include "support/load/ProgramProcess.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>

namespace {

using namespace velmora;
using SteadyClock = std::chrono::steady_clock;

constexpr int Days = 100;
constexpr int FramesPerDay = 4000;

QString frameLine(const QByteArray& record)
{
    return QStringLiteral("S: <STX>") + QString::fromLatin1(record.chopped(2)) + QStringLiteral("\\r\\n00<ETX>");
}

void writeFile(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(CodePage::fromUnicode(text));
}

// The files of one day: its journal (each frame, its ACK line, its mark) and its day lists.
void writeDay(const QString& actions, const QDate& day, bool closed)
{
    QStringList journal;
    QStringList calls;
    QStringList minibar;
    QStringList status;
    for (int n = 0; n < FramesPerDay; ++n) {
        const QByteArray record = test::LoadRecords::mixed(n);
        journal << frameLine(record) << QString() << QStringLiteral("F: <ACK>") << QString();
        journal << QStringLiteral(">>") + frameLine(record);
        const QString text = QString::fromLatin1(record.chopped(2));
        (n % 4 == 1 ? minibar : n % 4 == 2 ? status : calls) << text;
    }
    if (closed)
        journal << QStringLiteral(">>-- gün sonu --");
    const QString base = QDir(actions).filePath(formatShortDate(day));
    writeFile(base + QStringLiteral(".snt"), journal);
    writeFile(base + QStringLiteral(".grs"), calls);
    writeFile(base + QStringLiteral(".mnb"), minibar);
    writeFile(base + QStringLiteral(".rst"), status);
}

struct ProcIo {
    qint64 wchar = 0;
    qint64 writeBytes = 0;
};

ProcIo ioOf(qint64 pid)
{
    ProcIo io;
    QFile file(QStringLiteral("/proc/%1/io").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return io;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            io.wchar = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("write_bytes:"))
            io.writeBytes = line.mid(12).trimmed().toLongLong();
    }
    return io;
}

void BM_HundredDays(benchmark::State& state)
{
    if (!QFileInfo(velmora::buildpaths::program()).isExecutable()) {
        state.SkipWithError("the velmora executable is missing");
        return;
    }
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    test::LoadHotel::seed(env.db());
    test::LoadHotel::addHistory(env.db(), Days * FramesPerDay);
    const QDate today = env.fsdm().ProgramDate();
    const QString folder = env.folder().path();
    const QString actions = QDir(folder).filePath(QStringLiteral("Actions"));
    QDir().mkpath(actions);
    for (int d = Days; d >= 1; --d)
        writeDay(actions, today.addDays(-d), true);
    writeDay(actions, today, false);
    env.db().close();

    for (auto _ : state) {
        test::PtyPair pty;
        test::Ds200Stub exchange(pty.masterFd(), {});
        test::Ds200StubRunner runner(exchange);
        test::ProgramProcess program(velmora::buildpaths::program(), folder, pty.slavePath());
        const auto started = SteadyClock::now();
        program.start();
        double startupMs = -1;
        while (SteadyClock::now() - started < std::chrono::seconds(120) && program.running()) {
            if (exchange.linked()) {
                startupMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
                break;
            }
            QThread::usleep(500);
        }
        if (startupMs < 0) {
            state.SkipWithError("the program did not connect to the stand-in");
            return;
        }
        // Past the first front-office poll (it checks the hotel's guests in), then a minute.
        const qint64 pid = program.processId();
        QThread::sleep(75);
        const ProcIo before = ioOf(pid);
        QThread::sleep(60);
        const ProcIo after = ioOf(pid);
        state.SetIterationTime(startupMs / 1000.0);
        state.counters["startup_ms"] = startupMs;
        state.counters["rss_mb"] = double(program.residentKb()) / 1024.0;
        state.counters["idle_bytes_per_min"] = double(after.wchar - before.wchar);
        state.counters["idle_disk_bytes_per_min"] = double(after.writeBytes - before.writeBytes);
        program.stop();
    }
}
BENCHMARK(BM_HundredDays)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_BENCHMARK_MAIN()
