// A text layout over 10,000 rows of a SQLite file turned into a report: the rows read, the
// layout converted and the pages prepared (aim: at most 0.5 s), and the prepared pages
// written as a PDF (aim: at most 2 s). Pages and resident memory are reported.

#include "ResidentMemory.h"

#include "platform/CodePage.h"
#include "platform/LocalTimeZone.h"
#include "platform/report/HeapSettings.h"
#include "platform/report/PdfExport.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/band/ui/FastReportLayoutOutput.h"
#include "reports/text/SqlQueryRowSource.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

constexpr int kRows = 10000;
const QString kConnection = QStringLiteral("band_report_bench");

// Made on the first call and kept until the process exits, so the layout and the database written
// by createHotel() are still there for both benchmarks.
QTemporaryDir& programFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// A hotel's call list: 10,000 calls over 120 rooms on 6 floors, grouped by floor.
void createHotel()
{
    const QString home = programFolder().path();
    qputenv("VELMORA_HOME", home.toUtf8());
    // QFile makes no folders, so opening the layout would fail without this step.
    QDir(home).mkpath(QStringLiteral("Tsr"));
    QFile layout(home + QStringLiteral("/Tsr/CAGRI.TXT"));
    if (!layout.open(QIODevice::WriteOnly))
        qFatal("layout not written");
    const QStringList lines{QStringLiteral("ÇAĞRI LİSTESİ"), QStringLiteral(" Kat       Oda   Tarih             Numara          Süre  Tutar"),
                            QStringLiteral("-----"),
                            QStringLiteral("{[^KAT    ][ODA ][TARIH           ][NUMARA        ][>SURE][~2TUTAR   ]}"),
                            QStringLiteral(">>>>>>>>>")};
    // The join puts CRLF between the lines only, so the last line gets its own.
    if (layout.write(CodePage::fromUnicode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0)
        qFatal("layout not written");
    layout.close();

    // Registered under a name, the open connection outlives this local handle, and loadRows() gets
    // it back by that name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(home + QStringLiteral("/otel.db"));
    if (!db.open())
        qFatal("database not opened");
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE SANTRAL (KAT TEXT, ODA INTEGER, TARIH TEXT, NUMARA TEXT, SURE INTEGER, TUTAR REAL)")))
        qFatal("table not created");
    // One transaction for all the inserts; without it SQLite would commit each row on its own, and
    // the setup would be far slower.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO SANTRAL VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        // Rooms run from 101 to 220 and repeat every 120 rows: 83 full rounds and 40 rows more, so
        // rooms 101 to 140 have 84 calls and the others 83.
        const int room = 101 + i % 120;
        q.addBindValue(QStringLiteral("Kat %1").arg(room / 100 + (i % 120) / 20));
        q.addBindValue(room);
        // Days stay within 1 to 28, and each part is padded to two digits: row 100 gives
        // 2024-03-17 04:40:00.
        q.addBindValue(QStringLiteral("2024-03-%1 %2:%3:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                           .arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        // The number added stays at seven digits (row 9999 gives 05321069993), so the numbers are
        // distinct and equally long.
        q.addBindValue(QStringLiteral("0532%1").arg(1000000 + i * 7));
        q.addBindValue(30 + i % 600);
        q.addBindValue((i % 400) * 0.75);
        if (!q.exec())
            qFatal("row not inserted");
    }
    db.commit();
}

void loadRows(SqlQueryRowSource& rows)
{
    QSqlQuery q(QSqlDatabase::database(kConnection));
    // The sort keeps a floor's rows together for the grouping; floor numbers have one digit, so
    // text order is also numeric order.
    if (!q.exec(QStringLiteral("SELECT KAT, ODA, TARIH, NUMARA, SURE, TUTAR FROM SANTRAL ORDER BY KAT, ODA")))
        qFatal("rows not read");
    rows.load(q);
}

void BM_ConvertAndPrepare(benchmark::State& state)
{
    ReportServices services;
    int pages = 0;
    double readMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Declared before the output, which is handed a pointer to it, so the rows are destroyed
        // after the output.
        SqlQueryRowSource rows;
        loadRows(rows);
        // Summed over the iterations and divided by their number below; this reading is also part
        // of the benchmark's own time.
        readMs += double(timer.nsecsElapsed()) / 1e6;
        FastReportLayoutOutput output(services, ReportContext::current());
        if (!output.prepareFromLayout(&rows, QStringLiteral("CAGRI.TXT")))
            state.SkipWithError("not prepared");
        pages = output.prepared().pageCount();
    }
    state.counters["pages"] = pages;
    // The share of the time the rows' reading takes.
    state.counters["read_ms"] = readMs / double(state.iterations());
    state.counters["resident_mb"] = residentMb();
}
BENCHMARK(BM_ConvertAndPrepare)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state)
{
    ReportServices services;
    // Reading and preparing happen before the loop, so only the PDF conversion is timed.
    SqlQueryRowSource rows;
    loadRows(rows);
    FastReportLayoutOutput output(services, ReportContext::current());
    if (!output.prepareFromLayout(&rows, QStringLiteral("CAGRI.TXT")))
        state.SkipWithError("not prepared");
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = report::PdfExport::toBytes(output.prepared()).size();
    state.counters["pages"] = output.prepared().pageCount();
    state.counters["pdf_kb"] = double(bytes) / 1024;
    state.counters["resident_mb"] = residentMb();
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    velmora::report::keepFreedMemoryForReuse(); // as the program's main does
    velmora::readLocalTimeZoneOnce();
    // Must be set before QApplication is constructed, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Needs the application object, as Qt loads the SQL driver through it, and must precede the
    // benchmarks that read its table.
    createHotel();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
