// Ingest: K records as line bytes through the frame receiver, the traffic log and frame list,
// the dispatcher, the call handler and the folio posting, on a SQLite file with 40 extensions
// and their in-house guests. The dispatcher runs once per 55 records, what five seconds of
// line bring between two of its ticks.
//   records_per_s   records booked per second, end to end
//   x_line          that rate over the line's (960 bytes/s, about 11 call records/s)
//   x_target        that rate over the target of 3,000 records/s
//   x_empty         (with history) that rate over the rate on empty tables; must stay >= 0.9
// The second run starts with 200,000 rows of the year before in SANTRAL and FOLYOISL, the
// third with 200,000 rows all of the program date (the worst case for the day's look-ups).
// BM_SqliteFloor writes the rows the same calls leave (SANTRAL, the folio charge, the posted
// mark, the booked-frame row) through SQLite alone, prepared, one transaction per tick, on
// the same kind of file: the floor under the ingest's time.
// BM_BookingOnly books the same records through the call handler alone (no line, frame list,
// dispatcher or day files), to show the database's share of the time.
// Each run prints its table row (scripts/bench keeps the fastest of five processes).

#include "BenchTable.h"
#include "ExchangeBench.h"
#include "ResidentMemory.h"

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

#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace velmora;

constexpr int RecordsPerTick = 55;
constexpr int Ticks = 100;
constexpr double TargetRecordsPerSecond = 3000.0;
constexpr int Records = RecordsPerTick * Ticks;

double emptyTablesRate = 0;
std::map<int, double> floorMs; // by history rows

void exec(QSqlQuery& query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// The floor: per call a SANTRAL row, its FOLYOISL charge, the row marked posted and the
// booked-frame row, through prepared statements, a transaction per tick.
void BM_SqliteFloor(benchmark::State& state)
{
    const int historyRows = int(state.range(0));
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    test::LoadHotel::seed(env.db());
    if (historyRows > 0)
        test::LoadHotel::addHistory(env.db(), historyRows, true);
    QSqlDatabase db = env.db().database();
    QSqlQuery begin(db), commit(db), santral(db), folio(db), posted(db), frame(db);
    begin.prepare(QStringLiteral("BEGIN IMMEDIATE"));
    commit.prepare(QStringLiteral("COMMIT"));
    santral.prepare(QStringLiteral("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,AKTARILDI) "
                                   "VALUES (?,?,?,?,?,?,?,0)"));
    folio.prepare(QStringLiteral("INSERT INTO FOLYOISL (FOLYONO,ILKKNO,KISINO,TARIH,SAAT,DEPT,GELIRGRUBU,ENO,NOTE,"
                                 "YIYECEK,ICECEK,BORC,DOVIZKODU,YETKILI,ADISYON,DOVIZTUTAR,INDTUTAR) "
                                 "VALUES (?,?,'1',?,?,'07','TEL',NULL,?,0,0,?,'TL','Oto.A',0,0,0)"));
    posted.prepare(QStringLiteral("UPDATE SANTRAL SET AKTARILDI=1 WHERE NO=?"));
    frame.prepare(QStringLiteral("INSERT INTO ISLENENKAYIT (GUN,KAYIT) VALUES (?,?)"));
    const QString day = QStringLiteral("2024-03-15 00:00:00");
    int n = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        exec(begin);
        for (int i = 0; i < RecordsPerTick; ++i, ++n) {
            const QString time = QStringLiteral("1899-12-30 10:%1:%2").arg(n / 60 % 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
            const QString extension = QString::number(test::LoadHotel::FirstRoom + n % test::LoadHotel::Rooms);
            santral.bindValue(0, day);
            santral.bindValue(1, time);
            santral.bindValue(2, extension);
            santral.bindValue(3, QStringLiteral("0212%1").arg(n, 7, 10, QLatin1Char('0')));
            santral.bindValue(4, QStringLiteral("00:02:30"));
            santral.bindValue(5, n % 25);
            santral.bindValue(6, double(n % 25));
            exec(santral);
            const QVariant number = santral.lastInsertId();
            folio.bindValue(0, 6000 + n % test::LoadHotel::Rooms);
            folio.bindValue(1, 6000 + n % test::LoadHotel::Rooms);
            folio.bindValue(2, day);
            folio.bindValue(3, time);
            folio.bindValue(4, extension + QStringLiteral("/0212"));
            folio.bindValue(5, double(n % 25));
            exec(folio);
            posted.bindValue(0, number);
            exec(posted);
            frame.bindValue(0, day);
            frame.bindValue(1, QString::number(qHash(n), 16).repeated(5).left(40));
            exec(frame);
        }
        exec(commit);
        spent += std::chrono::steady_clock::now() - start;
    }
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    floorMs[historyRows] = ms;
    state.counters["records_per_s"] = n / (ms / 1000);
    state.SetLabel(historyRows == 0 ? "SQLite alone, empty tables" : "SQLite alone, 200,000 rows of the program date");
    bench::printTableRow(historyRows == 0 ? "ingest floor: SQLite alone, 5,500 calls' rows, a transaction per tick"
                                          : "ingest floor: SQLite alone, the same with 200k rows of history",
                         ms, peakResidentMb(), "floor");
}
BENCHMARK(BM_SqliteFloor)->Arg(0)->Arg(200000)->Iterations(Ticks)->Unit(benchmark::kMillisecond);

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
    const double ms = seconds * 1000;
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
    const double floor = floorMs[historyRows == 0 ? 0 : 200000];
    const QByteArray goal = QStringLiteral("<= %1 ms (>= 3,000 records/s)%2; floor %3 ms")
                                .arg(Records * 1000.0 / TargetRecordsPerSecond, 0, 'f', 0)
                                .arg(historyRows == 0 ? QString() : QStringLiteral(", >= 0.9x empty"))
                                .arg(floor, 0, 'f', 0)
                                .toUtf8();
    bench::printTableRow(historyRows == 0 ? "ingest 5,500 calls, empty tables"
                         : onProgramDate  ? "ingest 5,500 calls, 200k rows of the program date"
                                          : "ingest 5,500 calls, 200k rows of the year before",
                         ms, peakResidentMb(), goal.constData());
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
