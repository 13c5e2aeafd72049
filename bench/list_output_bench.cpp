// The standard list form's outputs over a view of 100,000 rows and 10 columns on a SQLite
// file: the workbook of the grid's export (goal 1.5 s), with its size and the peak resident
// memory (the rows' database file included), and the grid printed with the list's page
// settings (A4 landscape, date, time and "page / pages") into a PDF file, with its pages and
// the peak resident memory.
#include "BenchTable.h"
#include "ExportFloors.h"
#include "ResidentMemory.h"
#include "TenColumnRows.h"
#include "WidgetBenchMain.h"
#include "platform/report/HeapSettings.h"

#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridReport.h"
#include "platform/grid/ui/GridView.h"
#include "support/SqliteTestDatabase.h"

#include <QFile>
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
        seedTenColumnRows(g_database->db(), QStringLiteral("LISTE"), kRows);
    }
    return *g_database;
}

// The list as the form shows it: paged, every column in a view.
struct ListView {
    DataSet rows;
    GridView view;
    ListView()
    {
        rows.setConnection(&database().db());
        rows.setUpdateTableName(QStringLiteral("LISTE"));
        rows.setCommandText(QStringLiteral("SELECT * FROM LISTE ORDER BY ID"));
        rows.setPaged(true);
        rows.open();
        view.setDataSet(&rows);
    }
};

void BM_ListToWorkbook(benchmark::State& state)
{
    database();
    const QString path = database().folder().filePath(QStringLiteral("Liste.xlsx"));
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        ListView list;
        GridExporter(*list.view.model()).exportTo(path, GridExporter::Format::Xlsx, QStringLiteral("Liste"));
        run.stop();
    }
    bench::printTableRow("list workbook 100k x 10", run.ms(), peakResidentMb(), "<= 500 ms");
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 1.5, benchmark::Counter::kIsRate);
    state.counters["file_mb"] = double(QFile(path).size()) / (1024 * 1024);
    state.counters["peak_mb"] = peakResidentMb();
}
BENCHMARK(BM_ListToWorkbook)->Unit(benchmark::kMillisecond);

// The floor: libxlsxwriter alone writing the list's cells (numbers, texts, serial dates) in
// constant-memory mode.
void BM_ListWorkbookFloor(benchmark::State& state)
{
    std::vector<std::vector<bench::FloorCell>> cells;
    cells.reserve(kRows);
    const QDate first(2024, 1, 1);
    for (int i = 1; i <= kRows; ++i) {
        const double day = double(QDate(1899, 12, 30).daysTo(first.addDays(i % 365)));
        cells.push_back({double(i), QStringLiteral("G%1").arg(i % 50).toStdString(),
                         QStringLiteral("Misafir %1").arg(i).toStdString(), std::to_string(100 + i % 300), i * 0.25,
                         double(i % 7), 12.5, day, QStringLiteral("Açıklama %1").arg(i % 1000).toStdString(), i * 0.02});
    }
    const QString path = database().folder().filePath(QStringLiteral("Taban.xlsx"));
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        bench::libxlsxwriterMs(path, cells, 2);
        run.stop();
    }
    bench::printTableRow("floor: libxlsxwriter writes the list's 100k x 10 cells", run.ms(), peakResidentMb(),
                         "floor of list workbook");
}
BENCHMARK(BM_ListWorkbookFloor)->Unit(benchmark::kMillisecond);

void BM_ListPrintedToPdf(benchmark::State& state)
{
    database();
    const QString path = database().folder().filePath(QStringLiteral("Liste.pdf"));
    int pages = 0;
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        ListView list;
        GridReport report(*list.view.model(), QStringLiteral("Liste"),
                          GridPrintSettings::standardList({QStringLiteral("[Tarih Yazdırma]"), QStringLiteral("[Saat Yazdırma]")},
                                                          QStringLiteral("[Sayfa #] / [Toplam Sayfalar]")));
        pages = report.exportPdf(path); // as the list's print to a PDF file does
        run.stop();
    }
    bench::printTableRow("list print 100k x 10 to PDF", run.ms(), peakResidentMb(), "<= 3000 ms, <= 120 MB");
    state.counters["pages"] = pages;
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 20.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPrintedToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    velmora::report::keepFreedMemoryForReuse(); // as the program's main does
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_database.reset(); });
}
