// The report preview window over SQLite files, offscreen, measured as a user waits for the
// window to show its first screen. Targets: a keyed report over 1,000,000 rows shows its
// first screen in 0.1 s within 100 MB; a report without key fields over 100,000 rows x 10
// columns shows its first screen in 0.3 s and has every row in 1.5 s; the generated laser
// design of 10,000 rows is prepared in 1 s. "target_ratio" above 1 is faster than the target;
// "peak_mb" is the most resident memory the process had.

#include "WidgetBenchMain.h"
#include "ResidentMemory.h"
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ui/ReportPreview.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TFReportingToolPreview.h"
#include "support/SqliteTestDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace velmora;

std::unique_ptr<test::SqliteTestDatabase> g_database;

void exec(const QString& sql)
{
    QSqlQuery q(g_database->db().database());
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

// BIG: 1,000,000 rows keyed by ID; WIDE: 100,000 rows of 10 columns. Filled by SQLite itself.
test::SqliteTestDatabase& database()
{
    if (!g_database) {
        g_database = std::make_unique<test::SqliteTestDatabase>();
        exec(QStringLiteral("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, ADI TEXT, TUTAR REAL, TARIH TEXT)"));
        exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000000) "
                            "INSERT INTO BIG SELECT I, 'Misafir ' || I, I * 0.25, "
                            "date('2024-01-01', '+' || (I % 365) || ' days') || ' 00:00:00' FROM N"));
        exec(QStringLiteral("CREATE TABLE WIDE (ID INTEGER PRIMARY KEY, GRUP TEXT, ADI TEXT, ODA TEXT, TUTAR REAL, "
                            "ADET INTEGER, TARIH TEXT, SUBEID INTEGER, ACIKLAMA TEXT, KUR REAL)"));
        exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000) "
                            "INSERT INTO WIDE SELECT I, 'G' || (I % 50), 'Misafir ' || I, 100 + I % 300, I * 0.25, "
                            "I % 7, date('2024-01-01', '+' || (I % 365) || ' days') || ' 00:00:00', I % 3, "
                            "'Açıklama ' || I, 1 + (I % 10) / 10.0 FROM N"));
    }
    return *g_database;
}

std::unique_ptr<TVlmReportDesigner> definition(const QString& sql, const QString& keys)
{
    auto report = TVlmReportDesigner::CreateNewReport(1, QStringLiteral("Rapor"), QString());
    report->SetCnn(&database().db());
    report->SetReportSql(sql);
    report->SetKeyFields(keys);
    return report;
}

// One show of the window: its time to the first screen, the window closed after.
double showOnce(std::unique_ptr<TVlmReportDesigner>& report, TVlmReportTypes type, int* rows, int* pages = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    TFReportingToolPreview* window = TFReportingToolPreview::ShowReport(report, nullptr, type, true);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    *rows = window->gridData()->recordCount();
    if (pages)
        *pages = window->frxPreview1()->pageCount();
    delete window;
    return ms;
}

void BM_KeyedMillionFirstScreen(benchmark::State& state)
{
    auto report = definition(QStringLiteral("SELECT * FROM BIG"), QStringLiteral("ID"));
    int rows = 0;
    for (auto _ : state) {
        const double ms = showOnce(report, TVlmReportTypes::tvlmRTGrid, &rows);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["rows_shown"] = rows;
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["rss_mb"] = residentMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.1, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeyedMillionFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Without key fields the window shows after the first batch of rows; the rest come from the
// event loop. Both waits are measured from the one show: to the first screen and to every row.
void dataAwareShows(benchmark::State& state, bool allRows)
{
    auto report = definition(QStringLiteral("SELECT * FROM WIDE"), QString());
    int firstRows = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TFReportingToolPreview* window = TFReportingToolPreview::ShowReport(report, nullptr, TVlmReportTypes::tvlmRTGrid, true);
        double ms = double(clock.nsecsElapsed()) / 1e6;
        firstRows = window->gridData()->recordCount();
        if (allRows) {
            while (window->QAdo()->fetching())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            ms = double(clock.nsecsElapsed()) / 1e6;
        }
        rows = window->gridData()->recordCount();
        delete window;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["first_rows"] = firstRows;
    state.counters["rows"] = rows;
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["target_ratio"] =
        benchmark::Counter(double(state.iterations()) * (allRows ? 1.5 : 0.3), benchmark::Counter::kIsRate);
}

void BM_DataAwareFirstScreen(benchmark::State& state)
{
    dataAwareShows(state, false);
}
BENCHMARK(BM_DataAwareFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DataAwareAllRows(benchmark::State& state)
{
    dataAwareShows(state, true);
}
BENCHMARK(BM_DataAwareAllRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LaserDesignOfTenThousandRows(benchmark::State& state)
{
    auto report = definition(QStringLiteral("SELECT * FROM WIDE WHERE ID <= 10000"), QString());
    int rows = 0;
    int pages = 0;
    for (auto _ : state) {
        const double ms = showOnce(report, TVlmReportTypes::tvlmRTDynLaser, &rows, &pages);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 1.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LaserDesignOfTenThousandRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_database.reset(); });
}
