// Band report scale: the same design over 10,000 and 100,000 calls, each size in five fresh
// processes (this program starts itself), so each peak memory is that size's own; each time is
// the fastest of the five runs, each memory figure the highest.
// The design has two group levels (floor, room), eight text objects a row, group and report
// sums and "Sayfa : [Page#]/[TotalPages#]" (the layout runs twice). The rows are computed as
// they are read, so the figures are the engine's and the PDF writer's, not the rows'.
//   prepare_s, pdf_s          seconds to prepare the pages, and to write them as a PDF in memory
//   prepare_cpu_s, pdf_cpu_s  the processor time of each: on a machine that others share, the
//                             wall time of a long run takes more of their load than a short one
//   prepare_MB, peak_MB       the process's peak resident memory (VmHWM) after preparing, and
//                             after the PDF
// The parent prints each figure of 100,000 rows over its figure of 10,000 rows: 10 is linear.
//   prepare_faults, pdf_faults  the page faults of each step (memory taken from the system)
//   floor_s, floor_cpu_s      the floor of the PDF: QPdfWriter alone drawing the same texts at
//                             the same places on as many pages (drawText, one font, no engine)
// The heap is set up as the program's main() sets it; VELMORA_BENCH_DEFAULT_HEAP=1 leaves the C
// library's own settings, to compare.

#include "BenchTable.h"
#include "ResidentMemory.h"
#include "CallListDesign.h"
#include "platform/report/BandDataSource.h"
#include "platform/report/HeapSettings.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextObject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include <sys/resource.h>

namespace {

using namespace velmora::report;
using velmora::report::bench::buildDesign;

constexpr int kSizes[] = {10000, 100000};

// Calls of a hotel: 25 calls a room, rooms 100 a floor, amounts and durations spread out.
class HotelCalls final : public BandDataSource {
public:
    explicit HotelCalls(int rows) : m_rows(rows) {}
    int fieldCount() const override { return 8; }
    QString fieldName(int index) const override
    {
        static const char* const kNames[] = {"KAT", "ODA", "TARIH", "SAAT", "DAHILI", "NUMARA", "SURE", "TUTAR"};
        return QString::fromLatin1(kNames[index]);
    }
    BandFieldKind fieldKind(int index) const override
    {
        return index == 7 ? BandFieldKind::Float : index == 1 || index == 4 || index == 6 ? BandFieldKind::Integer
                                                                                          : BandFieldKind::Text;
    }
    QVariant value(int index) const override
    {
        const int i = m_row;
        const int room = 100 + i / 25;
        switch (index) {
        case 0: return QStringLiteral("%1. Kat").arg(room / 100);
        case 1: return room;
        case 2: return QStringLiteral("12.12.2026");
        case 3: return QStringLiteral("%1:%2").arg(8 + i % 12).arg(i % 60, 2, 10, QLatin1Char('0'));
        case 4: return 2000 + room;
        case 5: return QStringLiteral("0212 555 %1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        case 6: return 30 + i % 600;
        default: return (i % 1000) * 1.25;
        }
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_rows; }
    int count() const override { return m_rows; }

private:
    int m_rows;
    int m_row = 0;
};


double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Page faults of this process so far.
double faults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_minflt);
}

// The prepared pages' texts drawn by QPdfWriter alone, in one font, into a PDF in memory: what
// writing the same text to a PDF costs with no engine and no layout. Its seconds.
double pdfFloor(const PreparedReport& out)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter(&writer);
    painter.scale(1200 / 96.0, 1200 / 96.0);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    bool first = true;
    for (const PreparedPage& page : out.pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const PreparedItem& item : page.items) {
            if (item.kind() == PreparedItem::Kind::Text && !item.text.isEmpty())
                painter.drawText(item.rect.topLeft() + QPointF(2, 13), item.text);
        }
    }
    painter.end();
    benchmark::DoNotOptimize(bytes.size());
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// One size, in this process: a single run each, as the first run of a fresh process is the one
// a user waits for.
void BM_PrepareAndPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Report report;
    buildDesign(report);
    HotelCalls calls(rows);
    double prepareSeconds = 0;
    double pdfSeconds = 0;
    double prepareCpu = 0;
    double pdfCpu = 0;
    double prepareMb = 0;
    int pages = 0;
    qsizetype bytes = 0;
    double prepareFaults = 0;
    double pdfFaults = 0;
    double floorSeconds = 0;
    double floorCpu = 0;
    double peakMb = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuSeconds();
        double faultsBefore = faults();
        PreparedReport out;
        {
            ReportEngine engine(report);
            engine.setDataSource(QStringLiteral("frDB"), &calls);
            engine.prepare(out);
        }
        prepareSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        prepareCpu += cpuSeconds() - cpu;
        prepareMb = peakResidentMb();
        prepareFaults = faults() - faultsBefore;
        faultsBefore = faults();
        timer.restart();
        cpu = cpuSeconds();
        const QByteArray pdf = PdfExport::toBytes(out);
        pdfSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        pdfCpu += cpuSeconds() - cpu;
        pages = out.pageCount();
        pdfFaults = faults() - faultsBefore;
        bytes = pdf.size();
        peakMb = peakResidentMb(); // before the floor, which is not the program's
        cpu = cpuSeconds();
        floorSeconds += pdfFloor(out);
        floorCpu += cpuSeconds() - cpu;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["prepare_s"] = prepareSeconds / n;
    state.counters["pdf_s"] = pdfSeconds / n;
    state.counters["prepare_cpu_s"] = prepareCpu / n;
    state.counters["pdf_cpu_s"] = pdfCpu / n;
    state.counters["floor_s"] = floorSeconds / n;
    state.counters["floor_cpu_s"] = floorCpu / n;
    state.counters["prepare_MB"] = prepareMb;
    state.counters["prepare_faults"] = prepareFaults;
    state.counters["pdf_faults"] = pdfFaults;
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = peakMb;
}

constexpr int kRuns = 5;

// Runs this program five times per size and prints the figures of each and their ratios.
int runSizes(const QString& program, const QStringList& passOn)
{
    static const char* const kFigures[] = {"prepare_s",  "prepare_cpu_s",  "pdf_s",      "pdf_cpu_s", "floor_s",
                                           "floor_cpu_s", "prepare_MB", "peak_MB",        "prepare_faults", "pdf_faults", "pages",
                                           "pdf_MB"};
    std::map<int, QJsonObject> figures;
    for (const int rows : kSizes) {
        for (int run = 0; run < kRuns; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(program, QStringList{QStringLiteral("--rows=%1").arg(rows), QStringLiteral("--benchmark_format=json")} + passOn);
            const QJsonArray runs = child.waitForFinished(-1) && child.exitCode() == 0
                                        ? QJsonDocument::fromJson(child.readAllStandardOutput()).object().value(QStringLiteral("benchmarks")).toArray()
                                        : QJsonArray();
            if (runs.isEmpty()) {
                std::fprintf(stderr, "the run over %d rows failed\n", rows);
                return 1;
            }
            const QJsonObject one = runs.first().toObject();
            if (run == 0) {
                figures[rows] = one;
                continue;
            }
            QJsonObject& kept = figures[rows];
            for (const char* name : kFigures) {
                const QString key = QLatin1String(name);
                const double a = kept.value(key).toDouble();
                const double b = one.value(key).toDouble();
                kept[key] = key.endsWith(QLatin1String("_s")) ? std::min(a, b) : std::max(a, b);
            }
        }
        std::printf("%7d rows:", rows);
        for (const char* name : kFigures)
            std::printf("  %s %.3f", name, figures[rows].value(QLatin1String(name)).toDouble());
        std::printf("\n");
    }
    const QJsonObject& large = figures[kSizes[1]];
    velmora::bench::printTableRow("band report 100k rows: prepare", large.value(QLatin1String("prepare_s")).toDouble() * 1000,
                                  large.value(QLatin1String("prepare_MB")).toDouble(), "<= 800 ms");
    velmora::bench::printTableRow("band report 100k rows: PDF", large.value(QLatin1String("pdf_s")).toDouble() * 1000,
                                  large.value(QLatin1String("peak_MB")).toDouble(), "<= 2000 ms, <= 100 MB");
    velmora::bench::printTableRow("band report 100k rows: PDF floor (QPdfWriter drawText, same texts)",
                                  large.value(QLatin1String("floor_s")).toDouble() * 1000,
                                  large.value(QLatin1String("peak_MB")).toDouble(), "floor");
    std::printf("100,000 rows over 10,000 rows (10 is linear):");
    for (const char* name :
         {"prepare_s", "prepare_cpu_s", "pdf_s", "pdf_cpu_s", "prepare_MB", "peak_MB", "prepare_faults", "pdf_faults"}) {
        const double small = figures[kSizes[0]].value(QLatin1String(name)).toDouble();
        std::printf("  %s %.2f", name, small > 0 ? figures[kSizes[1]].value(QLatin1String(name)).toDouble() / small : 0.0);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int rows = 0;
    QStringList passOn;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--rows=")))
            rows = arg.mid(7).toInt();
        else
            passOn << arg;
    }
    if (rows <= 0) {
        QCoreApplication app(argc, argv);
        return runSizes(QCoreApplication::applicationFilePath(), passOn);
    }
    if (!qEnvironmentVariableIsSet("VELMORA_BENCH_DEFAULT_HEAP"))
        velmora::report::keepFreedMemoryForReuse(); // as the program's main does
    QGuiApplication app(argc, argv); // fonts for growing text and the PDF
    benchmark::RegisterBenchmark("BM_PrepareAndPdf", BM_PrepareAndPdf)->Arg(rows)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
