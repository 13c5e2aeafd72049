// A design exported over 10,000 rows of a SQLite file without a dialog: to PDF (aim: at most
// 2.5 s) and to HTML as one long page (aim: at most 1.5 s). "target_ratio" above 1 is faster
// than the aim; pages, the file's size and resident memory are reported.

#include "ResidentMemory.h"
#include "WidgetBenchMain.h"
#include "support/FsdmTestEnvironment.h"

#include "core/data/TDDSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reports/band/DesignRunners.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace velmora;

constexpr int kRows = 10000;

// Shared by both export benchmarks, filled by environment() and released through the callback in
// main.
std::unique_ptr<test::FsdmTestEnvironment> g_environment;

// Builds a one-page design in code and saves it, so that FRExport can load it by file name like
// any stored design. Only the MasterData band is tied to a dataset.
void writeDesign(const QString& path)
{
    using namespace report;
    Report design;
    ReportPage* page = design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
    ReportBand* title = design.addBand(*page, BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
    title->setHeight(40);
    // The cast is unchecked and relies on NodeKind::Text creating a TextObject.
    auto* unvan = static_cast<TextObject*>(design.addObject(*title, NodeKind::Text, QStringLiteral("Unvan2")));
    unvan->setRect(QRectF(0, 0, 400, 18));
    ReportBand* data = design.addBand(*page, BandKind::MasterData, QStringLiteral("MasterData1"));
    // This name must equal the one inside the cells' brackets below, or the fields would not refer
    // to this band's dataset.
    data->setDataSetName(QStringLiteral("frDB"));
    data->setHeight(18);
    const char* fields[] = {"ID", "ADI", "TARIH", "TUTAR"};
    double left = 0;
    for (const char* field : fields) {
        auto* cell = static_cast<TextObject*>(design.addObject(*data, NodeKind::Text));
        cell->setRect(QRectF(left, 0, 160, 16));
        // For the field ID the text becomes [frDB."ID"].
        cell->setText(QStringLiteral("[frDB.\"%1\"]").arg(QString::fromLatin1(field)));
        // Cells 160 wide start at 0, 170, 340 and 510, which leaves a gap of 10 between them.
        left += 170;
    }
    // Creates the folder with its parents, since saving cannot create a file in a folder that does
    // not exist; an existing folder is left as it is.
    QDir().mkpath(QFileInfo(path).path());
    design.saveToFile(path);
}

test::FsdmTestEnvironment& environment()
{
    if (!g_environment) {
        g_environment = std::make_unique<test::FsdmTestEnvironment>();
        test::FsdmTestEnvironment& e = *g_environment;
        e.run({QStringLiteral("CREATE TABLE KISI (ID INTEGER, ADI NVARCHAR(40), TARIH DATETIME, TUTAR FLOAT)")});
        QSqlDatabase db = e.db().database();
        // One transaction for the 10,000 inserts spares a commit for each row.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO KISI VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            // Values bind by position, in the order of the table's columns; after each exec the
            // next addBindValue starts again at the first placeholder.
            q.addBindValue(i + 1);
            q.addBindValue(QStringLiteral("Misafir %1").arg(i + 1));
            // The remainder keeps the day within 1 to 28, padded to two digits: i = 30 gives
            // 2024-03-03.
            q.addBindValue(QStringLiteral("2024-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            q.addBindValue((i % 400) * 0.75);
            // qFatal ends the process, so no figure is taken over a table with rows missing.
            if (!q.exec())
                qFatal("row not inserted");
        }
        db.commit();
        // The file name must match the one exportRun passes to FRExport.
        writeDesign(e.folder().filePath(QStringLiteral("FR3/Kisiler.FR3")));
    }
    return *g_environment;
}

void exportRun(benchmark::State& state, const QString& type, const QString& file, double aimSeconds)
{
    test::FsdmTestEnvironment& e = environment();
    // The same open dataset serves every iteration, and opening it is not timed.
    TDDSet rows(&e.db());
    rows.setCommandText(QStringLiteral("SELECT * FROM KISI ORDER BY ID"));
    rows.open();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FRExport(e.fsdm(), QStringLiteral("Kisiler.FR3"), file, type, &rows);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Turns the sum into the mean of one export: 6 s over 3 iterations is 2 s, which against an
    // aim of 2.5 s gives a ratio of 1.25.
    seconds /= double(state.iterations());
    state.counters["seconds"] = seconds;
    state.counters["target_ratio"] = aimSeconds / seconds;
    // QFileInfo gives size 0 for a missing file, so a zero here means no export was found under
    // that name.
    state.counters["file_kb"] = double(QFileInfo(e.folder().filePath(QStringLiteral("Export/") + file)).size()) / 1024;
    state.counters["resident_mb"] = residentMb();
}

void BM_ExportPdf(benchmark::State& state)
{
    exportRun(state, QStringLiteral("PDF"), QStringLiteral("kisiler.pdf"), 2.5);
}
// The count is fixed at three, so the library does not pick a number of iterations by time.
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportHtml(benchmark::State& state)
{
    exportRun(state, QStringLiteral("HTML"), QStringLiteral("kisiler.html"), 1.5);
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_environment.reset(); });
}
