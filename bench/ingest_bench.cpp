// Ingest: K records as line bytes through the frame receiver, the traffic log and frame list,
// the dispatcher, the call handler and the folio posting, on a SQLite file with 40 extensions
// and their in-house guests. The dispatcher runs once per 55 records, what five seconds of
// line bring between two of its ticks.
//   records_per_s   records booked per second, end to end
//   x_line          that rate over the line's (960 bytes/s, about 11 call records/s)
//   x_target        that rate over the target of 2,000 records/s
//   x_empty         (with history) that rate over the rate on empty tables; must stay >= 0.8
// The second run starts with 200,000 rows of the year before in SANTRAL and FOLYOISL, the
// third with 200,000 rows all of the program date (the worst case for the day's look-ups).
// BM_BookingOnly books the same records through the call handler alone (no line, frame list,
// dispatcher or day files), to show the database's share of the time.

#include "ExchangeBench.h"

#include "core/settings/SettingsStore.h"
#include "exchange/data/ExchangeSettings.h"
#include "exchange/data/TFDM.h"
#include "exchange/link/FrameReceiver.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "exchange/records/DataModuleProgramDate.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/RecordDispatcher.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReceivedFrameLine.h"
#include "support/RecordedDayLists.h"
#include "support/load/LoadHotel.h"

#include <chrono>
#include <memory>

namespace {

using namespace velmora;

constexpr int RecordsPerTick = 55;
constexpr int Ticks = 100;
constexpr double TargetRecordsPerSecond = 2000.0;

double emptyTablesRate = 0;

// The program's receiving side without the port: the link session carries out what the
// receiver makes of a tick's bytes, with the ACKs waiting for the frame list's file.
class IngestLine {
public:
    IngestLine(int historyRows, bool historyOnProgramDate)
    {
        test::LoadHotel::seed(env.db());
        if (historyRows > 0)
            test::LoadHotel::addHistory(env.db(), historyRows, historyOnProgramDate);
        fdm.reset(createExchangeDataModule());
        fdm->settings = ReadExchangeSettings();
        handlers = std::make_unique<ExchangeRecordHandlers>(*fdm, dispatcher);
        dispatcher.setHandlers(handlers.get());
        QObject::connect(&driver, &TDS200::frameListLine, &dispatcher, &RecordDispatcher::addFrameListText);
        QObject::connect(&driver, &TDS200::frameReceived, &dispatcher, &RecordDispatcher::addReceivedFrame);
        session.setAcknowledgeGate([this] { return dispatcher.secureReceivedLines(); });
    }
    ~IngestLine()
    {
        handlers.reset();
        fdm.reset();
    }

    void receive(const QByteArray& bytes)
    {
        const FrameReceiver::Output out = receiver.feed(bytes, ++now);
        session.apply(out);
        accepted += int(out.accepted.size());
    }

    int santralRows() { return env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI=1")); }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    std::unique_ptr<TFDM> fdm;
    DataModuleProgramDate programDate;
    DayFiles dayFiles{programDate};
    RecordDispatcher dispatcher{dayFiles};
    std::unique_ptr<ExchangeRecordHandlers> handlers;
    TDS200 driver{programDate};
    LinkSession session{driver};
    FrameReceiver receiver;
    qint64 now = 0;
    int accepted = 0;
};

void BM_Ingest(benchmark::State& state)
{
    const int historyRows = int(state.range(0));
    const bool onProgramDate = state.range(1) != 0;
    IngestLine line(historyRows, onProgramDate);
    const int before = line.santralRows();
    int n = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        QByteArray bytes;
        for (int i = 0; i < RecordsPerTick; ++i)
            bytes += FrameFormat::frame(test::LoadRecords::call(n++));
        const auto start = std::chrono::steady_clock::now();
        line.receive(bytes);
        line.dispatcher.tick();
        spent += std::chrono::steady_clock::now() - start;
    }
    const int booked = line.santralRows() - before;
    if (booked != n || line.accepted != n)
        state.SkipWithError("not every record was accepted and posted once");
    const double seconds = std::chrono::duration<double>(spent).count();
    const double rate = booked / seconds;
    state.counters["records_per_s"] = rate;
    state.counters["x_line"] = rate / bench::lineCallsPerSecond();
    state.counters["x_target"] = rate / TargetRecordsPerSecond;
    if (historyRows == 0)
        emptyTablesRate = rate;
    else if (emptyTablesRate > 0)
        state.counters["x_empty"] = rate / emptyTablesRate;
    state.SetLabel(historyRows == 0 ? "empty tables"
                   : onProgramDate ? "200,000 rows of the program date in SANTRAL and FOLYOISL"
                                   : "200,000 rows of the year before in SANTRAL and FOLYOISL");
}
BENCHMARK(BM_Ingest)
    ->Args({0, 0})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Iterations(Ticks)
    ->Unit(benchmark::kMillisecond);

// For comparison, the share of the database: the same records straight into the call
// handler, without the line, the frame list, the dispatcher and the day files.
void BM_BookingOnly(benchmark::State& state)
{
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    test::LoadHotel::seed(env.db());
    std::unique_ptr<TFDM> fdm(createExchangeDataModule());
    fdm->settings = ReadExchangeSettings();
    test::RecordedDayLists dayLists;
    ExchangeRecordHandlers handlers(*fdm, dayLists);
    int n = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        QStringList lines;
        for (int i = 0; i < RecordsPerTick; ++i)
            lines << test::receivedFrameLine(QString::fromLatin1(test::LoadRecords::call(n++).chopped(2)),
                                             QStringLiteral("00"));
        const auto start = std::chrono::steady_clock::now();
        for (const QString& line : lines)
            handlers.GorusmeIsle(line);
        spent += std::chrono::steady_clock::now() - start;
    }
    const double rate = n / std::chrono::duration<double>(spent).count();
    state.counters["records_per_s"] = rate;
    state.counters["x_target"] = rate / TargetRecordsPerSecond;
    state.SetLabel("call handler and folio posting only");
    fdm.reset();
}
BENCHMARK(BM_BookingOnly)->Iterations(Ticks)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_BENCHMARK_MAIN()
