// A classic report's result of 100,000 rows x 10 columns in a SQLite file, read in pages.
// Targets: the result written into the report's workbook (the query form's Excel choice) in
// 2 s; its chart summary (50 slices: the summary statement and the pie, drawn) in 0.3 s; the
// grid printed as a band report into a PDF file in 20 s with resident memory under 500 MB.
// The chart's detail view (a slice per row) is timed over the first 2,000 and 20,000 rows,
// shown and left for the summary; the 20,000 rows shown in 0.5 s within 100 MB, beside the
// floor of SQLite reading those rows and QPainter drawing a wedge per row with no chart.
// "target_ratio" above 1 is faster than the target; "rss_mb" is the resident memory after
// the run, "peak_mb" the most the process had (the workbook and chart cases run first and
// hold far less).

#include "BenchTable.h"
#include "ResidentMemory.h"
#include "TenColumnRows.h"
#include "WidgetBenchMain.h"
#include "platform/report/HeapSettings.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridReport.h"
#include "reports/classic/ui/TFGrafik.h"
#include "support/SqliteTestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace velmora;

constexpr int kRows = 100000;
const QString kResult = QStringLiteral("SELECT * FROM RAPOR ORDER BY ID");

std::unique_ptr<test::SqliteTestDatabase> g_database;

test::SqliteTestDatabase& database()
{
    if (!g_database) {
        g_database = std::make_unique<test::SqliteTestDatabase>();
        seedTenColumnRows(g_database->db(), QStringLiteral("RAPOR"), kRows);
    }
    return *g_database;
}

std::vector<GridColumn> columnsOf(const DataSet& result)
{
    std::vector<GridColumn> columns;
    for (int i = 0; i < result.fieldCount(); ++i) {
        GridColumn column;
        column.fieldName = result.field(i).fieldName();
        column.caption = column.fieldName;
        columns.push_back(column);
    }
    return columns;
}

void openResult(DataSet& result)
{
    result.setConnection(&database().db());
    result.setUpdateTableName(QStringLiteral("RAPOR"));
    result.setCommandText(kResult);
    result.setPaged(true);
    result.open();
}

void BM_ResultToWorkbook(benchmark::State& state)
{
    database();
    const QString path = database().folder().filePath(QStringLiteral("RAPOR.xlsx"));
    for (auto _ : state) {
        DataSet result;
        openResult(result);
        const std::vector<GridColumn> columns = columnsOf(result);
        GridModel model(result, columns);
        GridExporter(model).exportTo(path, GridExporter::Format::Xlsx, QStringLiteral("Rapor"));
    }
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 2.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResultToWorkbook)->Unit(benchmark::kMillisecond);

// The chart form over the report's first `rows` rows (all of them when 0), as the query form
// opens it.
struct ChartForm {
    TDDSet result{&database().db()};
    std::unique_ptr<TFGrafik> form;
    explicit ChartForm(int rows = 0)
    {
        result.setCommandText(rows > 0 ? QStringLiteral("SELECT GRUP, TUTAR FROM RAPOR WHERE ID <= %1 ORDER BY ID").arg(rows)
                                       : QStringLiteral("SELECT GRUP, TUTAR FROM RAPOR ORDER BY ID"));
        result.open();
        form = std::make_unique<TFGrafik>(result);
        form->resize(1000, 700);
    }
    // The chart laid out and painted as the screen would have it.
    void paint()
    {
        QCoreApplication::processEvents();
        form->repaint();
    }
};

// The summary view of the 100,000-row result: the summary statement read and its pie drawn.
// The form is switched to the summary before it is first shown, so that it never draws the
// detail view of a slice per row (see BM_ChartDetail).
void BM_ChartSummary(benchmark::State& state)
{
    database();
    ChartForm chart;
    chart.form->setView(1);
    chart.form->show();
    chart.paint();
    int slices = 0;
    for (auto _ : state) {
        chart.form->setView(1);
        chart.paint();
        slices = int(chart.form->values().size());
    }
    state.counters["slices"] = slices;
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChartSummary)->Unit(benchmark::kMillisecond);

// The chart shown on its detail view, a slice and a legend entry per row, over the first
// rows of the result.
void BM_ChartDetail(benchmark::State& state)
{
    database();
    bench::resetPeak();
    bench::FastestRun run;
    run.start();
    ChartForm chart(int(state.range(0)));
    for (auto _ : state) {
        chart.form->show();
        chart.paint();
    }
    run.stop();
    state.counters["slices"] = double(chart.form->values().size());
    state.counters["peak_mb"] = peakResidentMb();
    if (state.range(0) == 20000)
        bench::printTableRow("chart DETAY of 20,000 rows (read, shown, painted)", run.ms(), peakResidentMb(),
                             "<= 500 ms, <= 100 MB");
}
BENCHMARK(BM_ChartDetail)->Unit(benchmark::kMillisecond)->Arg(2000)->Arg(20000)->Iterations(1);

// The floor of the detail of 20,000 rows: SQLite's own statement reading the rows, then QPainter
// drawing a wedge per row (its colour, a white edge, antialiased) round one circle in an image
// of the chart's size, with no chart, legend or label.
void BM_ChartDetailFloor(benchmark::State& state)
{
    constexpr int rows = 20000;
    const QByteArray file = QFile::encodeName(database().db().database().databaseName());
    const QColor colors[] = {Qt::red, Qt::darkGreen, Qt::yellow, Qt::blue, Qt::magenta, Qt::cyan};
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT GRUP, TUTAR FROM RAPOR WHERE ID <= 20000 ORDER BY ID", -1, &statement, nullptr);
        std::vector<double> values;
        values.reserve(rows);
        double total = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sqlite3_column_text(statement, 0);
            values.push_back(sqlite3_column_double(statement, 1));
            total += values.back();
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);

        QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white));
        // Each wedge a triangle: at the hundredths of a degree these rows take, its chord is its
        // arc to a hundredth of a pixel, and a triangle is QPainter's cheapest wedge.
        const QPointF center(500, 350);
        const double radius = 250;
        const auto onCircle = [&](double degrees) {
            const double radians = degrees * M_PI / 180;
            return QPointF(center.x() + radius * std::sin(radians), center.y() - radius * std::cos(radians));
        };
        double angle = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double span = 360 * values[i] / total;
            const QPointF wedge[] = {center, onCircle(angle), onCircle(angle + span)};
            painter.setBrush(colors[i % std::size(colors)]);
            painter.drawPolygon(wedge, 3);
            angle += span;
        }
        painter.end();
        run.stop();
        benchmark::DoNotOptimize(image.constBits());
    }
    bench::printTableRow("floor: SQLite reads 20,000 rows, QPainter draws a wedge each", run.ms(), peakResidentMb(),
                         "floor of chart DETAY");
}
BENCHMARK(BM_ChartDetailFloor)->Unit(benchmark::kMillisecond);

// The detail view left for the summary: a slice and a legend entry per row taken off the
// chart, the summary's 50 slices drawn.
void BM_ChartDetailToSummary(benchmark::State& state)
{
    database();
    ChartForm chart(int(state.range(0)));
    chart.form->show();
    chart.paint();
    for (auto _ : state) {
        chart.form->setView(1);
        chart.paint();
    }
    state.counters["slices"] = double(chart.form->values().size());
}
BENCHMARK(BM_ChartDetailToSummary)->Unit(benchmark::kMillisecond)->Arg(2000)->Arg(20000)->Iterations(1);

void BM_GridToPdf(benchmark::State& state)
{
    database();
    const QString path = database().folder().filePath(QStringLiteral("RAPOR.pdf"));
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        const QScopeGuard timed([&] { run.stop(); });
        run.start();
        DataSet result;
        openResult(result);
        std::vector<GridColumn> columns = columnsOf(result);
        GridModel model(result, columns);
        GridReport(model, QStringLiteral("Rapor")).exportPdf(path);
    }
    state.counters["rss_mb"] = residentMb();
    state.counters["peak_mb"] = peakResidentMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 20.0, benchmark::Counter::kIsRate);
    bench::printTableRow("grid print 100k x 10 to PDF", run.ms(), peakResidentMb(), "<= 3000 ms, <= 120 MB");
}
BENCHMARK(BM_GridToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    velmora::report::keepFreedMemoryForReuse(); // as the program's main does
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_database.reset(); });
}
