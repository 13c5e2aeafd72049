// A grid view offscreen over 1,000,000 SANTRAL rows in a SQLite file, read in pages, ordered
// by TARIH descending. Targets: the first screen painted in 50 ms, the scroll bar moved to the
// end in 20 steps (each screen painted) in 1 s, resident memory under 80 MB at the end;
// "target_ratio" above 1 is faster than the target. "rss_mb" is the resident memory after
// the last step (the database's own page cache included). The grouped case times grouping
// the open list by ICHAT: the group rows read (one GROUP BY: counts only, or with a SUM of
// FIYAT on the group rows), the list read again ordered by them, and the first screen painted.

#include "ResidentMemory.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;

constexpr int kRows = 1000000;

// Built once for every case; freed before the application ends, so its folder (about 500 MB)
// goes with it.
std::unique_ptr<test::SqliteTestDatabase> g_database;

test::SqliteTestDatabase& database()
{
    if (!g_database) {
        g_database = std::make_unique<test::SqliteTestDatabase>();
        test::createSantral(g_database->db(), kRows);
    }
    return *g_database;
}

void openList(DataSet& calls)
{
    calls.setConnection(&database().db());
    calls.setUpdateTableName(QStringLiteral("SANTRAL"));
    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC"));
    calls.setPaged(true);
    calls.open();
}

void BM_GridFirstScreen(benchmark::State& state)
{
    database();
    for (auto _ : state) {
        DataSet calls;
        GridView view;
        view.resize(1000, 700);
        openList(calls);
        view.setDataSet(&calls);
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.05, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridFirstScreen)->Unit(benchmark::kMillisecond);

void BM_GridScrollToEnd(benchmark::State& state)
{
    database();
    double rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto calls = std::make_unique<DataSet>();
        auto view = std::make_unique<GridView>();
        view->resize(1000, 700);
        openList(*calls);
        view->setDataSet(calls.get());
        view->grab();
        state.ResumeTiming();
        QScrollBar* bar = view->table()->verticalScrollBar();
        for (int step = 1; step <= 20; ++step) {
            bar->setValue(bar->maximum() * step / 20);
            benchmark::DoNotOptimize(view->grab());
        }
        state.PauseTiming();
        rss = residentMb();
        view.reset();
        calls.reset();
        state.ResumeTiming();
    }
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 1.0, benchmark::Counter::kIsRate);
    state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_GridScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridGroupedByExtension(benchmark::State& state)
{
    database();
    for (auto _ : state) {
        state.PauseTiming();
        auto calls = std::make_unique<DataSet>();
        auto view = std::make_unique<GridView>();
        view->resize(1000, 700);
        openList(*calls);
        view->setDataSet(calls.get());
        if (state.range(0) != 0)
            view->column(QStringLiteral("FIYAT"))->groupKind = SummaryKind::Sum;
        view->grab();
        state.ResumeTiming();
        view->groupBy({QStringLiteral("ICHAT")});
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        if (view->model()->groups().size() != 40)
            state.SkipWithError("ICHAT should give 40 groups");
        view.reset();
        calls.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridGroupedByExtension)->ArgName("sum")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_database.reset();
    return 0;
}
