// The report tool window over a module of 2,000 reports in 200 categories (SQLite file).
// Targets: the window open with its tree painted in 0.3 s; a search over the tree (the text
// typed, the match focused and the tree repainted) in 0.02 s. "target_ratio" above 1 is
// faster than the target.

#include "WidgetBenchMain.h"
#include "core/data/TVelmoraDB.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TFReportingToolMain.h"
#include "reporttool/ui/TfrmTree.h"
#include "support/SqliteTestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;

// Times opening the report window and searching its tree against one shared SQLite database. The
// first call to database() fills it, and g_database keeps it until the cleanup given in main. Both
// benchmarks ask for it ahead of their timed loops, so filling it is not counted. One opens a new
// window per iteration; the other repeats a search in a single window.
constexpr int kCategories = 200;
constexpr int kReportsPerCategory = 10;

std::unique_ptr<test::SqliteTestDatabase> g_database;

TVelmoraDB& database()
{
    if (!g_database) {
        g_database = std::make_unique<test::SqliteTestDatabase>();
        TVelmoraDB& db = g_database->db();
        TVlmReportDesigner::DBBakim(db);
        // One transaction holds all 2,201 inserts; without it SQLite would commit each row on its
        // own.
        db.beginTransaction();
        // One counter numbers categories and reports together, eleven to a category: category 3
        // gets 33 and its reports 34 to 43.
        int order = 0;
        for (int c = 0; c < kCategories; ++c) {
            const QString category = QStringLiteral("{00000000-0000-0000-0000-%1}").arg(c, 12, 10, QLatin1Char('0'));
            db.execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,REPORTTYPE,MODULEID,ORDERNO) "
                                      "VALUES (?,'',?,0,0,?)"),
                       {category, QStringLiteral("Kategori %1").arg(c), order++});
            // The GUID number c * 100 + r stays unique while a category has at most 100 reports:
            // category 3, report 7 gives 307.
            for (int r = 0; r < kReportsPerCategory; ++r) {
                db.execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,REPORTTYPE,MODULEID,ORDERNO,SQL) "
                                          "VALUES (?,?,?,1,0,?,'SELECT 1')"),
                           {QStringLiteral("{00000000-0000-0000-0001-%1}").arg(c * 100 + r, 12, 10, QLatin1Char('0')),
                            category, QStringLiteral("Rapor %1-%2").arg(c).arg(r), order++});
            }
        }
        // The only title containing "mu", numbered far above the loop's last order number, 2199.
        db.execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,REPORTTYPE,MODULEID,ORDERNO) "
                                  "VALUES ('{00000000-0000-0000-0002-000000000000}','','Muhasebe Sonu',1,0,99999)"));
        db.commitTransaction();
    }
    return g_database->db();
}

void BM_OpenWindowWithTree(benchmark::State& state)
{
    TVelmoraDB& db = database();
    int nodes = 0;
    for (auto _ : state) {
        TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
        w->resize(1024, 768);
        w->frmTree1->TTree->expandAll();
        w->repaint();
        QApplication::processEvents();
        nodes = w->frmTree1->TTree->topLevelItemCount();
        // Closing is kept out of the measured time. Deferred deletes wait for an event loop, which
        // this loop lacks, so they are sent by hand before the next window opens.
        state.PauseTiming();
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["top_nodes"] = nodes;
    // The rate divides by the measured time, so a mean of 0.15 s an opening gives 0.3 / 0.15 = 2.
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenWindowWithTree)->Unit(benchmark::kMillisecond);

void BM_SearchOverTree(benchmark::State& state)
{
    TVelmoraDB& db = database();
    TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    w->resize(1024, 768);
    TfrmTree* tree = w->frmTree1;
    for (auto _ : state) {
        // Untimed reset: QLineEdit signals no change when given the text it already holds, so the
        // box is emptied first, and each search starts from the first node.
        state.PauseTiming();
        tree->txtSearch->clear();
        tree->TTree->setCurrentItem(tree->TTree->topLevelItem(0));
        state.ResumeTiming();
        tree->txtSearch->setText(QStringLiteral("mu")); // the last node: the whole tree is walked
        w->repaint();
    }
    // Shows 1 when the last search ended on the intended node and 0 otherwise, so a fast but wrong
    // search is noticed.
    state.counters["found"] = tree->TTree->currentItem()->text(TfrmTree::colTITLE) == QLatin1String("Muhasebe Sonu");
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * 0.02, benchmark::Counter::kIsRate);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_SearchOverTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runWidgetBenchmarks(argc, argv, [] { g_database.reset(); });
}
