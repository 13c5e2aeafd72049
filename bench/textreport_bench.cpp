// Text report throughput: 100,000 detail rows through a layout with a group field, totalled,
// currency and computed columns. Target: 100,000 rows in 0.3 s (333,333 rows per second);
// "target_ratio" above 1 is faster than the target.

#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/MemoryRowSource.h"
#include "reports/text/TextFileOutput.h"
#include "reports/text/TextLinesFile.h"
#include "reports/text/TextReportEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

// Times the same generated rows at two depths: filling a layout in memory, and a run by layout
// name that ends in a text file. The layout and the rows are built once, behind function-local
// statics, and both benchmarks share them, so a change to either moves both results. Each
// benchmark does its set-up, loops over the engine call and then passes its iteration count to the
// common counters.
constexpr int kRows = 100000;
constexpr double kTargetRowsPerSecond = kRows / 0.3;

const QStringList& layout()
{
    static const QStringList lines = {
        QStringLiteral("Velmora"),
        QStringLiteral("                    SATIŞ LİSTESİ            Tarih: [BUGUN     ]"),
        QStringLiteral(" Grup       Sıra Adı              Adet        Tutar    Toplam"),
        QStringLiteral("{[^GRUP    ] [>#  ] [ADI           ] [+ADET ] [$TUTAR      ] [+&04*05   ]}"),
        QStringLiteral(" Yetkili: [PYETKILI]"),
    };
    return lines;
}

MemoryRowSource& rows()
{
    static MemoryRowSource source = [] {
        MemoryRowSource s({{QStringLiteral("GRUP"), ReportFieldKind::Text},
                           {QStringLiteral("ADI"), ReportFieldKind::Text},
                           {QStringLiteral("ADET"), ReportFieldKind::Integer},
                           {QStringLiteral("TUTAR"), ReportFieldKind::Float}});
        // Integer division puts 50 consecutive rows in a group: rows 0 to 49 are G0000, row 50
        // starts G0001 and the last row falls in G1999. Amounts run from 12.5 to 3758.75 in
        // quarters, which a double holds exactly.
        for (int i = 0; i < kRows; ++i)
            s.addRow({QStringLiteral("G%1").arg(i / 50, 4, 10, QLatin1Char('0')), QStringLiteral("Misafir %1").arg(i),
                      i % 7 + 1, 12.5 + (i % 1000) * 3.75});
        return s;
    }();
    return source;
}

void setCounters(benchmark::State& state)
{
    // A rate counter is divided by the measured time when it is reported. Ten iterations in 2 s
    // make 1,000,000 rows: 500,000 rows per second and a ratio of 1.5.
    const double processed = double(state.iterations()) * kRows;
    state.counters["rows_per_second"] = benchmark::Counter(processed, benchmark::Counter::kIsRate);
    state.counters["target_ratio"] = benchmark::Counter(processed / kTargetRowsPerSecond, benchmark::Counter::kIsRate);
}

// Filling the layout: headings, the detail section with group footers and totals.
void BM_FillLayout(benchmark::State& state)
{
    ReportContext context;
    ReportServices services;
    TextReportEngine engine(context, services, nullptr, {});
    // Fetched before the loop, so building the rows at their first use is not timed.
    MemoryRowSource& detail = rows();
    for (auto _ : state) {
        ReportRowSource* d = &detail;
        QStringList lines = engine.fillLayout(layout(), QStringLiteral("SATIS.LST"), &detail, d);
        benchmark::DoNotOptimize(lines);
    }
    setCounters(state);
}
BENCHMARK(BM_FillLayout)->Unit(benchmark::kMillisecond);

// The whole run to a text file: layout read, filled, written in code page 1254.
void BM_RunToTextFile(benchmark::State& state)
{
    QTemporaryDir folder;
    // The variable belongs to the whole process, so it is set before the engine runs and cleared
    // before the folder it names is deleted.
    qputenv("VELMORA_HOME", folder.path().toLocal8Bit());
    QDir(folder.path()).mkpath(QStringLiteral("Tsr"));
    TextLinesFile::save(folder.filePath(QStringLiteral("Tsr/SATIS.LST")), layout());
    const QString target = folder.filePath(QStringLiteral("out.txt"));
    ReportContext context;
    context.ListOutputType = 3;
    ReportServices services;
    TextFileOutput file([&](const QString&, const QString&, const QString&) { return target; });
    TextReportSinks sinks;
    sinks.textFile = &file;
    TextReportEngine engine(context, services, nullptr, sinks);
    for (auto _ : state)
        engine.RunTextReport(QStringLiteral("SATIS.LST"), &rows(), &rows());
    setCounters(state);
    // Read while the temporary folder still exists; its destructor removes the file.
    state.counters["file_bytes"] = double(QFile(target).size());
    qunsetenv("VELMORA_HOME");
}
BENCHMARK(BM_RunToTextFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
