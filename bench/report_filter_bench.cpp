// The report filter frame over a report whose result has 100,000 rows x 8 columns in a SQLite
// file. Targets: preparing the frame (a sample row of the result, the grid design, the
// rows it places) in 0.1 s whatever the result's size; the first arrow in a text row (the
// sample read again up to 50,000 rows) in 2 s; the WHERE text of seven filled rows and the
// filtered result's count in 0.5 s. "target_ratio" above 1 is faster than the target;
// "peak_mb" is the most resident memory the process had.

#include "WidgetBenchMain.h"
#include "ResidentMemory.h"
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/FilterEditors.h"
#include "reporttool/ui/TfrmFilter.h"
#include "support/SqliteTestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;

constexpr int kRows = 100000;

std::unique_ptr<test::SqliteTestDatabase> g_database;

test::SqliteTestDatabase& database()
{
    if (!g_database) {
        g_database = std::make_unique<test::SqliteTestDatabase>();
        TVelmoraDB& db = g_database->db();
        db.execute(QStringLiteral("CREATE TABLE RAPOR (ID INT PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), "
                                  "ODA NVARCHAR(6), TUTAR FLOAT, ADET INT, TARIH DATETIME, SUBEID INT)"));
        db.beginTransaction();
        for (int i = 1; i <= kRows; ++i) {
            db.execute(QStringLiteral("INSERT INTO RAPOR VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {i, QStringLiteral("G%1").arg(i % 50), QStringLiteral("Misafir %1").arg(i),
                        QString::number(100 + i % 300), i * 0.25, i % 7,
                        QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime()), i % 3});
        }
        db.commitTransaction();
    }
    return *g_database;
}

// A definition over the table, each column captioned and three of them marked for a row.
std::unique_ptr<TVlmReportDesigner> definition()
{
    auto report = TVlmReportDesigner::CreateNewReport(1, QStringLiteral("Rapor"), QString());
    report->SetCnn(&database().db());
    report->SetReportSql(QStringLiteral("SELECT * FROM RAPOR ORDER BY ID"));
    GridView view;
    for (const char* field : {"ID", "GRUP", "ADI", "ODA", "TUTAR", "ADET", "TARIH", "SUBEID"}) {
        GridColumn column;
        column.fieldName = QLatin1String(field);
        column.caption = CaptionFromFieldName(column.fieldName);
        column.tag = column.fieldName == QLatin1String("GRUP") || column.fieldName == QLatin1String("TARIH")
                             || column.fieldName == QLatin1String("TUTAR")
                         ? 1
                         : 0;
        view.columns().push_back(column);
    }
    SaveGridDesign(&view, *report);
    return report;
}

void BM_PrepareFilter(benchmark::State& state)
{
    database();
    const auto report = definition();
    TfrmFilter frame;
    for (auto _ : state)
        frame.PrepareFilter(report.get());
    state.counters["sample_rows"] = frame.Q->recordCount();
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.1, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrepareFilter)->Unit(benchmark::kMillisecond);

void BM_FirstArrowInATextRow(benchmark::State& state)
{
    database();
    const auto report = definition();
    TfrmFilter frame;
    frame.PrepareFilter(report.get());
    frame.setRowText(3, QStringLiteral("Adi"));
    for (auto _ : state) {
        state.PauseTiming();
        frame.QConnection.maxRecords = 1; // as prepared
        state.ResumeTiming();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.firstEditor(3), &down);
    }
    state.counters["rows_read"] = frame.Q->recordCount();
    state.counters["rss_mb"] = residentMb();
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 2.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstArrowInATextRow)->Unit(benchmark::kMillisecond);

void BM_WhereAndFilteredCount(benchmark::State& state)
{
    database();
    const auto report = definition();
    TfrmFilter frame;
    frame.PrepareFilter(report.get());
    const char* rows[][3] = {{"Grup", "G1%", ""},        {"Tarih", "01.02.2024", "30.06.2024"}, {"Tutar", "100", "20000"},
                             {"Adi", "Misafir%", ""},    {"Oda", "100", "299"},                 {"Adet", "0", "5"},
                             {"Subeid", "0", "1"}};
    for (int i = 0; i < TfrmFilter::RowCount; ++i) {
        frame.setRowText(i, QLatin1String(rows[i][0]));
        SetFilterEditorText(frame.firstEditor(i), QString::fromUtf8(rows[i][1]));
        SetFilterEditorText(frame.lastEditor(i), QString::fromUtf8(rows[i][2]));
    }
    qint64 count = 0;
    for (auto _ : state) {
        const QString sql = AddFilterToSql(report->GetSql(), &frame);
        count = database().db().scalar(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") X")).toLongLong();
    }
    state.counters["rows"] = double(count);
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.5, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WhereAndFilteredCount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_database.reset(); });
}
