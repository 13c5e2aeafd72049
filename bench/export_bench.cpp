// Export throughput: 100,000 rows of 10 columns (text, numbers, currency, dates) to an .xlsx
// workbook and to a CSV file through the list export. Targets: the workbook in 0.5 s, the
// CSV file in 0.5 s; "target_ratio" above 1 is faster than the target. "peak_rss_mb" is the
// process's peak resident memory after the runs (the rows themselves included).

#include "BenchTable.h"
#include "ExportFloors.h"
#include "platform/LocalTimeZone.h"
#include "platform/report/HeapSettings.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/MemoryRowSource.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace velmora;

constexpr int kRows = 100000;

// Workbooks saved into the export folder, none opened; CSV when asked.
class BenchServices : public ReportServices {
public:
    // Read at each GetPcConfig call; runExport sets it before it makes the exporter.
    bool csv = false;
    // Answers the two settings the benchmark depends on and returns the caller's own default for
    // any other key.
    QString GetPcConfig(const QString&, const QString& key, const QString& defaultValue) override
    {
        if (key == QLatin1String("Exceli acmadan kaydet"))
            return QStringLiteral("1");
        if (key == QLatin1String("CSV formatinda kaydet"))
            return csv ? QStringLiteral("1") : QStringLiteral("0");
        return defaultValue;
    }
    // Reports success without opening anything, so no viewer starts during a run.
    bool OpenDocument(const QString&) override { return true; }
};

// Builds the rows at the first call and keeps them for the whole process, so all three benchmarks
// work on the same data. The source is handed out by reference together with its cursor, so a
// reader has to rewind it first.
MemoryRowSource& rows()
{
    static MemoryRowSource source = [] {
        // The order of these fields is the order of the values in addRow below; change both
        // together.
        MemoryRowSource s({{QStringLiteral("ID"), ReportFieldKind::Integer},
                           {QStringLiteral("ODA"), ReportFieldKind::Text},
                           {QStringLiteral("ADI"), ReportFieldKind::Text},
                           {QStringLiteral("GIRIS"), ReportFieldKind::Date},
                           {QStringLiteral("CIKIS"), ReportFieldKind::Date},
                           {QStringLiteral("ADET"), ReportFieldKind::Integer},
                           {QStringLiteral("FIYAT"), ReportFieldKind::Float},
                           {QStringLiteral("TUTAR"), ReportFieldKind::Currency},
                           {QStringLiteral("ACIKLAMA"), ReportFieldKind::Text},
                           {QStringLiteral("KAYIT"), ReportFieldKind::DateTime}});
        const QDate day(2024, 3, 1);
        // Row 1234 has ODA 134, GIRIS 5 March, CIKIS 8 March, ADET 3, FIYAT 890, TUTAR 2398.5 and
        // KAYIT at 10:34. The remainders repeat values but keep every date and time valid.
        for (int i = 0; i < kRows; ++i)
            s.addRow({i, QString::number(100 + i % 400), QStringLiteral("Misafir %1 Şahin").arg(i), day.addDays(i % 30),
                      day.addDays(i % 30 + 3), i % 7 + 1, 12.5 + (i % 1000) * 3.75, (i % 500) * 10.25,
                      QStringLiteral("Oda servisi ve minibar"), QDateTime(day, QTime(i % 24, i % 60, 0))});
        return s;
    }();
    return source;
}

void setCounters(benchmark::State& state, double targetSeconds, const QString& path)
{
    const double processed = double(state.iterations()) * kRows;
    state.counters["rows_per_second"] = benchmark::Counter(processed, benchmark::Counter::kIsRate);
    // Rows done over the rows per second the target asks for, then divided by the measured
    // seconds: 10 iterations with a target of 0.5 s give 1,000,000 / 200,000 = 5, and over 2.5 s a
    // ratio of 2.
    state.counters["target_ratio"] =
        benchmark::Counter(processed / (kRows / targetSeconds), benchmark::Counter::kIsRate);
    state.counters["file_mb"] = double(QFileInfo(path).size()) / (1024 * 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204,800 is reported as 200.
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

// Runs the same list export for both formats; only the flag in the services tells them apart.
void runExport(benchmark::State& state, bool csv, double targetSeconds)
{
    QTemporaryDir folder;
    // Set before the context and the exporter are made, so that neither can see an earlier value.
    // The folder is deleted when this function returns.
    qputenv("VELMORA_HOME", folder.path().toLocal8Bit());
    ReportContext context;
    BenchServices services;
    services.csv = csv;
    SpreadsheetExport exporter(services, context);
    // Fetched before the reset and the loop, so that building the rows is not timed.
    MemoryRowSource& data = rows();
    QString path;
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        path = exporter.ExportListToExcel(data, QStringLiteral("Konaklama Listesi"));
        run.stop();
    }
    // Has to run while the temporary folder still exists, because it reads the size of the last
    // file written.
    setCounters(state, targetSeconds, path);
    bench::printTableRow(csv ? "CSV export 100k x 10" : "xlsx export 100k x 10", run.ms(), peakResidentMb(),
                         "<= 500 ms");
    // Cleared so that the variable does not go on naming a folder that is about to be deleted.
    qunsetenv("VELMORA_HOME");
}

void BM_ExportToXlsx(benchmark::State& state)
{
    runExport(state, false, 0.5);
}
BENCHMARK(BM_ExportToXlsx)->Unit(benchmark::kMillisecond);

void BM_ExportToCsv(benchmark::State& state)
{
    runExport(state, true, 0.5);
}
BENCHMARK(BM_ExportToCsv)->Unit(benchmark::kMillisecond);

// The floor: libxlsxwriter alone writing the export's cells (numbers, texts, serial dates)
// in constant-memory mode.
void BM_XlsxFloor(benchmark::State& state)
{
    QTemporaryDir folder;
    MemoryRowSource& data = rows();
    // The cells are converted ahead of the loop, so the floor times the writing and not the
    // reading of variants.
    std::vector<std::vector<bench::FloorCell>> cells;
    cells.reserve(kRows);
    // Spreadsheet dates count days from this one: 1 March 2024 becomes 45352.
    const QDate dayZero(1899, 12, 30);
    // Rewinds first, since an earlier export may have left the shared cursor at the end.
    for (data.first(); !data.eof(); data.next()) {
        std::vector<bench::FloorCell> row;
        for (int f = 0; f < data.fieldCount(); ++f) {
            const QVariant value = data.value(f);
            switch (data.fieldKind(f)) {
            case ReportFieldKind::Text:
                row.emplace_back(value.toString().toStdString());
                break;
            case ReportFieldKind::Date:
                row.emplace_back(double(dayZero.daysTo(value.toDate())));
                break;
            case ReportFieldKind::DateTime: {
                const QDateTime stamp = value.toDateTime();
                // The time of day is the fraction of the 86,400,000 milliseconds in a day, so noon
                // adds 0.5 to the day number.
                row.emplace_back(double(dayZero.daysTo(stamp.date())) + stamp.time().msecsSinceStartOfDay() / 86400000.0);
                break;
            }
            default:
                // Integer, float and currency fields all become plain numbers.
                row.emplace_back(value.toDouble());
            }
        }
        // Moved rather than copied, so the texts of 100,000 rows are not duplicated.
        cells.push_back(std::move(row));
    }
    const QString path = folder.filePath(QStringLiteral("Taban.xlsx"));
    bench::resetPeak();
    bench::FastestRun run;
    for (auto _ : state) {
        run.start();
        bench::libxlsxwriterMs(path, cells, 5);
        run.stop();
    }
    bench::printTableRow("floor: libxlsxwriter writes the export's 100k x 10 cells", run.ms(), peakResidentMb(),
                         "floor of xlsx export");
}
BENCHMARK(BM_XlsxFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the program's main does first thing.
    velmora::report::keepFreedMemoryForReuse();
    velmora::readLocalTimeZoneOnce();
    // Takes the library's own flags out of argc and argv, and must come before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
