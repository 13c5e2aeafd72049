// Band layout throughput: 10,000 rows in 50 groups through a design with a title, page header
// and footer ("[Page#]/[TotalPages#]", so the layout runs twice), group header and footer with
// sums, a data band of four formatted text objects and a summary. Also a design read and
// written, and one whose text comes in 600,000 pieces. Items per second and pages are
// reported; nothing is asserted.

#include "platform/report/MemoryBandSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextObject.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace velmora::report;

constexpr int kRows = 10000;

TextObject* text(Report& report, ReportBand& band, double left, double width, const QString& content)
{
    auto* memo = static_cast<TextObject*>(report.addObject(band, NodeKind::Text));
    memo->setRect(QRectF(left, 0, width, band.height()));
    memo->setText(content);
    return memo;
}

void buildDesign(Report& report)
{
    ReportPage* page = report.addPage(NodeKind::ReportPage);
    const auto add = [&](BandKind kind, double height) {
        ReportBand* band = report.addBand(*page, kind);
        band->setHeight(height);
        return band;
    };
    text(report, *add(BandKind::ReportTitle, 40), 0, 718, QStringLiteral("Çağrı Listesi"));
    text(report, *add(BandKind::PageHeader, 20), 0, 718, QStringLiteral("Sayfa [Page#]"));
    ReportBand* group = add(BandKind::GroupHeader, 20);
    group->setCondition(QStringLiteral("frDB.\"GRUP\""));
    text(report, *group, 0, 718, QStringLiteral("[frDB.\"GRUP\"]"));
    ReportBand* data = add(BandKind::MasterData, 18.9);
    data->setDataSetName(QStringLiteral("frDB"));
    text(report, *data, 0, 80, QStringLiteral("[Line#]"));
    text(report, *data, 80, 300, QStringLiteral("[frDB.\"ADI\"]"));
    TextObject* amount = text(report, *data, 380, 150, QStringLiteral("[frDB.\"TUTAR\"]"));
    amount->setFormatKind(TextObject::FormatKind::Numeric);
    amount->setFormatString(QStringLiteral("%2.2n"));
    amount->setHighlightCondition(QStringLiteral("<Line#> mod 2 = 0"));
    text(report, *data, 530, 188, QStringLiteral("[IIF(<frDB.\"TUTAR\"> > 500, 'yüksek', 'normal')]"));
    ReportBand* groupFooter = add(BandKind::GroupFooter, 24);
    text(report, *groupFooter, 380, 150, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"))
        ->setFormatString(QStringLiteral("%2.2n"));
    text(report, *add(BandKind::ReportSummary, 30), 0, 718, QStringLiteral("Listelenen [COUNT(MasterData1)]"));
    text(report, *add(BandKind::PageFooter, 30), 600, 118, QStringLiteral("[Page#]/[TotalPages#]"));
}

MemoryBandSource& rows()
{
    static MemoryBandSource source = [] {
        MemoryBandSource s;
        s.addField(QStringLiteral("GRUP"), BandFieldKind::Text);
        s.addField(QStringLiteral("ADI"), BandFieldKind::Text);
        s.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
        for (int i = 0; i < kRows; ++i)
            s.addRow({QStringLiteral("Grup %1").arg(i / 200), QStringLiteral("Misafir %1").arg(i), (i % 1000) * 1.25});
        return s;
    }();
    return source;
}

void BM_PrepareGroupedReport(benchmark::State& state)
{
    Report report;
    buildDesign(report);
    int pages = 0;
    size_t items = 0;
    for (auto _ : state) {
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &rows());
        PreparedReport out;
        engine.prepare(out);
        pages = out.pageCount();
        items = 0;
        for (const PreparedPage& page : out.pages)
            items += page.items.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages"] = pages;
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["items"] = double(items);
}
BENCHMARK(BM_PrepareGroupedReport)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteDesign(benchmark::State& state)
{
    Report report;
    buildDesign(report);
    const QByteArray bytes = report.saveToBytes();
    for (auto _ : state) {
        Report again;
        again.loadFromBytes(bytes);
        benchmark::DoNotOptimize(again.saveToBytes());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadAndWriteDesign)->Unit(benchmark::kMicrosecond);

// A design whose text is split into pieces by comments (8 bytes a piece): 0.5 MB and 5 MB.
// Linear reading takes about ten times as long for ten times the text.
void BM_ReadDesignOfSplitText(benchmark::State& state)
{
    const QByteArray bytes =
        "<TfrxReport>" + QByteArray("ab<!---->").repeated(state.range(0) / 9) + "</TfrxReport>";
    for (auto _ : state) {
        Report report;
        report.loadFromBytes(bytes, QStringLiteral("split.fr3"));
        benchmark::DoNotOptimize(report.characterData().size());
    }
    state.counters["MB_per_s"] =
        benchmark::Counter(double(bytes.size()) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDesignOfSplitText)->Arg(512 * 1024)->Arg(5 * 1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // growing text is estimated without fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
