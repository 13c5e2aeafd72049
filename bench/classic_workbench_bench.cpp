// The classic report workbench on a SQLite file. Targets: F2 over a table of 1,000,000 rows
// until the grid has painted its first screen in 0.2 s; the grid of 100,000 rows x 10
// columns exported as HTML in 1.5 s; the same result written as the XML data file in 1 s.
// "target_ratio" above 1 is faster than the target.

#include "BenchTable.h"
#include "ExportFloors.h"
#include "WidgetBenchMain.h"
#include "platform/ProgramFolder.h"
#include "platform/report/HeapSettings.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridView.h"
#include "reports/classic/ui/TFRaporTas.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;

// One filled database and one visible form, shared by the four benchmarks. The constructor does
// the costly work once: it fills BUYUK with 1,000,000 rows and RAPOR with 100,000, then shows the
// form. Each benchmark then loads its own result through run().
struct Workbench {
    Workbench()
    {
        TVelmoraDB& db = env.db();
        const QString columns = QStringLiteral("(ID INT PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), ODA NVARCHAR(6), "
                                               "TUTAR FLOAT, ADET INT, FIYAT FLOAT, TARIH DATETIME, ACIKLAMA NVARCHAR(40), "
                                               "KDV FLOAT)");
        db.execute(QStringLiteral("CREATE TABLE BIN (N INT PRIMARY KEY)"));
        db.execute(QStringLiteral("CREATE TABLE BUYUK ") + columns);
        db.execute(QStringLiteral("CREATE TABLE RAPOR ") + columns);
        // One transaction holds all the inserts; without it SQLite would commit each of the 1,000
        // single-row inserts on its own.
        db.beginTransaction();
        for (int i = 0; i < 1000; ++i)
            db.execute(QStringLiteral("INSERT INTO BIN VALUES (?)"), {i});
        // BIN joined with itself pairs 0..999 with 0..999, so the IDs run from 1 to 1,000,000
        // without a gap or a duplicate. A.N = 2 and B.N = 5 give ID 2006, GRUP G5, ADI "Misafir
        // 2005", ODA 105, TUTAR 1.25 and ADET 5.
        db.execute(QStringLiteral(
            "INSERT INTO BUYUK SELECT A.N * 1000 + B.N + 1, 'G' + CAST(B.N % 50 AS NVARCHAR(10)), "
            "'Misafir ' + CAST(A.N * 1000 + B.N AS NVARCHAR(10)), CAST(100 + B.N % 300 AS NVARCHAR(6)), B.N * 0.25, "
            "B.N % 7, 12.5, '2024-01-01 00:00:00', 'Açıklama ' + CAST(A.N AS NVARCHAR(10)), B.N * 0.02 "
            "FROM BIN A CROSS JOIN BIN B"));
        // Because the IDs have no gaps, this copies exactly 100,000 rows. SELECT * fits only while
        // both tables are created from the same column text.
        db.execute(QStringLiteral("INSERT INTO RAPOR SELECT * FROM BUYUK WHERE ID <= 100000"));
        db.commitTransaction();
        form = std::make_unique<TFRaporTas>(nullptr, &services);
        form->resize(1200, 800);
        // The form has to be visible, since Qt ignores repaint() on a hidden widget.
        form->show();
    }
    void run(const QString& statement)
    {
        // The statement reaches SQLCalistir through the editor's text, so the text is set first.
        form->MM->setPlainText(statement);
        form->SQLCalistir();
    }

    // Declaration order matters: form is declared last and so destroyed first, while the services
    // it was given a pointer to and the database still exist.
    test::FsdmTestEnvironment env;
    test::FakeReportServices services;
    std::unique_ptr<TFRaporTas> form;
};

// Kept at namespace scope so that main's callback can destroy it; otherwise the form would live on
// until after main returns.
std::unique_ptr<Workbench> g_workbench;

// Builds the workbench at the first call. Benchmarks call it ahead of their timed loop, so the
// fill is in no figure, and later calls reuse the same tables and form.
Workbench& workbench()
{
    if (!g_workbench)
        g_workbench = std::make_unique<Workbench>();
    return *g_workbench;
}

void BM_RunToFirstScreen(benchmark::State& state)
{
    Workbench& bench = workbench();
    int rows = 0;
    for (auto _ : state) {
        bench.run(QStringLiteral("SELECT * FROM BUYUK"));
        // repaint() paints before it returns; update() would only queue a paint that this loop
        // never lets run.
        bench.form->DBG->table()->viewport()->repaint();
        rows = bench.form->q()->recordCount();
    }
    state.counters["rows"] = rows;
    // A rate counter is divided by the measured seconds, so this is 0.2 s over the time of one
    // iteration: 10 iterations in 1 s give 2.
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunToFirstScreen)->Unit(benchmark::kMillisecond);

void BM_GridToHtml(benchmark::State& state)
{
    Workbench& bench = workbench();
    // The result is loaded before the loop, so only the export itself is timed.
    bench.run(QStringLiteral("SELECT * FROM RAPOR"));
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        bench.form->ListeyiHtmlGonder();
        run.stop();
    }
    bench::printTableRow("workbench HTML of 100k x 10", run.ms(), peakResidentMb(), "<= 400 ms");
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 1.5, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridToHtml)->Unit(benchmark::kMillisecond);

void BM_ResultToXml(benchmark::State& state)
{
    Workbench& bench = workbench();
    bench.run(QStringLiteral("SELECT * FROM RAPOR"));
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        bench.form->XmlKaydet();
        run.stop();
    }
    bench::printTableRow("workbench XML of 100k x 10", run.ms(), peakResidentMb(), "<= 250 ms");
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 1.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResultToXml)->Unit(benchmark::kMillisecond);

// The floors: SQLite's own statement reading the same rows, every column as text, then the
// bytes each export wrote written once more as it writes them.
void BM_Floors(benchmark::State& state)
{
    Workbench& bench = workbench();
    bench.run(QStringLiteral("SELECT * FROM RAPOR"));
    // Each export runs once untimed, because its file must exist before its bytes are read below.
    bench.form->ListeyiHtmlGonder();
    bench.form->XmlKaydet();
    // The HTML file is found by the form's window title, the XML file by a fixed name; a change to
    // either in the form must be followed here.
    const QString html = QDir(programFolder()).filePath(bench.form->windowTitle() + QStringLiteral(".html"));
    const QString xml = programPath(QStringLiteral("Rapor.XML"));
    const QString file = bench.env.db().database().databaseName();
    // Read ahead of the loop, so the floor's time holds no reading of the exported files.
    const QByteArray htmlBytes = bench::fileBytes(html);
    const QByteArray xmlBytes = bench::fileBytes(xml);
    // Both floors alternate in one loop after a single reset, so their printed peaks are not
    // separate figures.
    bench::resetPeak();
    bench::FastestRun htmlRun;
    bench::FastestRun xmlRun;
    for (auto _ : state) {
        htmlRun.start();
        bench::readRowsAndWriteMs(file, "SELECT * FROM RAPOR", htmlBytes, html);
        htmlRun.stop();
        xmlRun.start();
        bench::readRowsAndWriteMs(file, "SELECT * FROM RAPOR", xmlBytes, xml);
        xmlRun.stop();
    }
    bench::printTableRow("floor: SQLite reads 100k x 10, HTML bytes written", htmlRun.ms(), peakResidentMb(),
                         "floor of workbench HTML");
    bench::printTableRow("floor: SQLite reads 100k x 10, XML bytes written", xmlRun.ms(), peakResidentMb(),
                         "floor of workbench XML");
    state.counters["html_mb"] = double(htmlBytes.size()) / (1024 * 1024);
    state.counters["xml_mb"] = double(xmlBytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_Floors)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    velmora::report::keepFreedMemoryForReuse(); // as the program's main does
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_workbench.reset(); });
}
