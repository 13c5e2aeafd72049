// The call list over 1,000,000 SANTRAL rows in a SQLite file: "%" typed into the ARANANNO
// filter box and Enter, until the list is painted. Targets: 50 ms from the key to the painted
// list, resident memory under 80 MB; "target_ratio" above 1 is faster than the target.
// "rss_mb" is the resident memory after the last step (the database's page cache included).

#include "ResidentMemory.h"
#include "exchange/ui/TFGorusmeler.h"
#include "support/FsdmTestEnvironment.h"
#include "support/SantralRows.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/rights/FormGlobals.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;

constexpr int kRows = 1000000;

// Built once for every case; freed before the application ends, so its folder (about 500 MB)
// goes with it.
std::unique_ptr<test::FsdmTestEnvironment> g_environment;

test::FsdmTestEnvironment& environment()
{
    if (!g_environment) {
        g_environment = std::make_unique<test::FsdmTestEnvironment>();
        test::FsdmTestEnvironment* e = g_environment.get();
        test::fillSantral(e->db(), kRows);
        // The list shows the filtered column, so its box exists.
        QDir(e->folder().path()).mkpath(QStringLiteral("Tnm"));
        e->folder().writeFile(QStringLiteral("Tnm/FGorusme.tnm"),
                              QByteArrayLiteral("[Alanlar]\r\nTARIH=Tarih,80\r\nSAAT=Saat,60\r\nICHAT=Dahili,50\r\n"
                                                "ARANANNO=Aranan No,120\r\nSURE=S\xfcre,60\r\nFIYAT=Fiyat,60\r\n"));
        UserLevel = 7;
    }
    return *g_environment;
}

void BM_CallListAllByFilterBox(benchmark::State& state)
{
    environment();
    double rss = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TFGorusmeler>();
        list->resize(1200, 800);
        list->show();
        QLineEdit* box = list->filterBox(QStringLiteral("ARANANNO"));
        if (!box) {
            state.SkipWithError("no ARANANNO filter box");
            break;
        }
        box->setText(QStringLiteral("%"));
        box->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        state.ResumeTiming();
        QCoreApplication::sendEvent(box, &enter);
        benchmark::DoNotOptimize(list->grab());
        state.PauseTiming();
        rows = list->tDBG->recordCount();
        rss = residentMb();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.05, benchmark::Counter::kIsRate);
    state.counters["rss_mb"] = rss;
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CallListAllByFilterBox)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
