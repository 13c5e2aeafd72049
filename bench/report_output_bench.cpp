// Report output over 10,000 rows: a design with two group levels, eight text objects a row,
// group and report sums and "Sayfa : [Page#]/[TotalPages#]" (the layout runs twice) is
// prepared, then written to PDF. Each figure is printed with its ratio to its target
// (preparing 0.5 s, the PDF 2 s, peak memory 200 MB); a ratio above 1 misses the target.

#include "CallListDesign.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextObject.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

using namespace velmora::report;
using velmora::report::bench::buildDesign;

constexpr int kRows = 10000;
constexpr double kPrepareTarget = 0.5; // seconds
constexpr double kPdfTarget = 2.0;     // seconds
constexpr double kMemoryTarget = 200;  // MB


// Filled on the first call and kept for the life of the process, so every prepare() reads the same
// rows and later calls pay nothing for making them.
MemoryBandSource& rows()
{
    static MemoryBandSource source = [] {
        MemoryBandSource s;
        // The fields are added in the order in which addRow lists its values below; a new field
        // needs its value at the same place in every row.
        s.addField(QStringLiteral("KAT"), BandFieldKind::Text);
        s.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
        s.addField(QStringLiteral("TARIH"), BandFieldKind::Text);
        s.addField(QStringLiteral("SAAT"), BandFieldKind::Text);
        s.addField(QStringLiteral("DAHILI"), BandFieldKind::Integer);
        s.addField(QStringLiteral("NUMARA"), BandFieldKind::Text);
        s.addField(QStringLiteral("SURE"), BandFieldKind::Integer);
        s.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
        for (int i = 0; i < kRows; ++i) {
            // Gives 25 consecutive rows to a room and 100 rooms to a floor, so equal KAT and ODA
            // values stay adjacent: row 2499 is room 199 on "1. Kat", row 2500 room 200 on "2.
            // Kat", and the last row room 499 on "4. Kat".
            const int room = 100 + i / 25;
            s.addRow({QStringLiteral("%1. Kat").arg(room / 100), room, QStringLiteral("12.12.2026"),
                      QStringLiteral("%1:%2").arg(8 + i % 12).arg(i % 60, 2, 10, QLatin1Char('0')), 2000 + room,
                      QStringLiteral("0212 555 %1").arg(i % 10000, 4, 10, QLatin1Char('0')), 30 + i % 600, (i % 1000) * 1.25});
        }
        return s;
    }();
    return source;
}

Report& design()
{
    static Report report;
    // The static's initialiser runs buildDesign once; the comma expression only supplies a value
    // to store.
    static const bool built = (buildDesign(report), true);
    (void)built;
    return report;
}

// Uses a new engine for each call over the shared design and rows, so a run differs from the next
// only in its engine and output.
PreparedReport prepare()
{
    ReportEngine engine(design());
    engine.setDataSource(QStringLiteral("frDB"), &rows());
    PreparedReport out;
    engine.prepare(out);
    return out;
}

// Takes the seconds summed over all iterations and averages them: 1.5 s over 5 iterations is 0.3 s
// per run, which against a target of 0.5 s gives 0.6. Lower is better, the reverse of target_ratio
// in report_filter_bench.cpp.
void reportTarget(benchmark::State& state, double seconds, double target)
{
    state.counters["s_per_run"] = seconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_target"] = seconds / static_cast<double>(state.iterations()) / target;
}

void BM_PrepareTenThousandRows(benchmark::State& state)
{
    double seconds = 0;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PreparedReport out = prepare();
        // Read before the pages are counted and before the result is destroyed, so neither enters
        // the sum.
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        pages = out.pageCount();
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages"] = pages;
    reportTarget(state, seconds, kPrepareTarget);
}
BENCHMARK(BM_PrepareTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_WriteTenThousandRowsAsPdf(benchmark::State& state)
{
    // Prepared once outside the loop, so the timings cover the PDF writing alone.
    const PreparedReport prepared = prepare();
    double seconds = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray pdf = PdfExport::toBytes(prepared);
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        bytes = pdf.size();
    }
    state.counters["pages"] = prepared.pageCount();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    reportTarget(state, seconds, kPdfTarget);
}
BENCHMARK(BM_WriteTenThousandRowsAsPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the PDF
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so 204800 becomes 200 MB and a ratio of 1.00. It is
    // the peak of the whole process, rows and all benchmarks run included.
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::printf("peak memory %.1f MB, ratio to target %.2f (target %.0f MB)\n", peakMb, peakMb / kMemoryTarget,
                kMemoryTarget);
    // A missed target shows only in the printed ratios, not in the exit code.
    return 0;
}
