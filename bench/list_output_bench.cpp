// The standard list form's outputs over a view of 100,000 rows and 10 columns on a SQLite
// file: the workbook of the grid's export, and the grid printed with the list's page
// settings (A4 landscape, date, time and "page / pages") into a PDF file, with its pages and
// the peak resident memory.
#include "WidgetBenchMain.h"

#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridReport.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"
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
        TVelmoraDB& db = g_database->db();
        db.execute(QStringLiteral("CREATE TABLE LISTE (ID INT PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), "
                                  "ODA NVARCHAR(6), TUTAR FLOAT, ADET INT, FIYAT FLOAT, TARIH DATETIME, "
                                  "ACIKLAMA NVARCHAR(40), KDV FLOAT)"));
        db.beginTransaction();
        for (int i = 1; i <= kRows; ++i) {
            db.execute(QStringLiteral("INSERT INTO LISTE VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {i, QStringLiteral("G%1").arg(i % 50), QStringLiteral("Misafir %1").arg(i),
                        QString::number(100 + i % 300), i * 0.25, i % 7, 12.5,
                        QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime()),
                        QStringLiteral("Açıklama %1").arg(i % 1000), i * 0.02});
        }
        db.commitTransaction();
    }
    return *g_database;
}

// The most resident memory the process has had, in MB (VmHWM).
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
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
    for (auto _ : state) {
        ListView list;
        GridExporter(*list.view.model()).exportTo(path, GridExporter::Format::Xlsx, QStringLiteral("Liste"));
    }
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 1.5, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListToWorkbook)->Unit(benchmark::kMillisecond);

void BM_ListPrintedToPdf(benchmark::State& state)
{
    database();
    const QString path = database().folder().filePath(QStringLiteral("Liste.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ListView list;
        GridReport report(*list.view.model(), QStringLiteral("Liste"),
                          GridPrintSettings::standardList({QStringLiteral("[Tarih Yazdırma]"), QStringLiteral("[Saat Yazdırma]")},
                                                          QStringLiteral("[Sayfa #] / [Toplam Sayfalar]")));
        report::PreparedReport prepared;
        report.prepare(prepared);
        pages = prepared.pageCount();
        report::PdfExport::write(prepared, path);
    }
    state.counters["pages"] = pages;
    state.counters["peak_mb"] = peakMb();
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 20.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPrintedToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_database.reset(); });
}
