// The grid view offscreen over SANTRAL read in pages, ordered by TARIH descending, on 10,000,
// 100,000 and 1,000,000 calls (see FreshProcess.h for how each figure is taken). Figures and
// goals:
//   open     from the dataset's open to the first painted rows           50 ms
//            (in a process that has painted text before, as the main window has)
//   scroll   20 painted steps of the scroll bar to the end               500 ms
//   grouped  grouping by ICHAT with a SUM on FIYAT in each group row, until painted with its
//            sums ("counts_ms": until the tree shows with its counts)  2x SQLite's own
//            GROUP BY on the file (timed in the same process, warm; "sqlite_ms" in the label)
// and every figure's peak memory ("peak_mb"), goal 80 MB.

#include "FreshProcess.h"
#include "platform/LocalTimeZone.h"
#include "platform/report/HeapSettings.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;
using namespace velmora::bench;

void openList(TVelmoraDB& db, DataSet& calls)
{
    calls.setConnection(&db);
    calls.setUpdateTableName(QStringLiteral("SANTRAL"));
    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC"));
    calls.setPaged(true);
    calls.setCountInBackground(true); // as the call list reads
    calls.open();
}

// The step a child measures. Returns false when the figure could not be taken.
bool runChild(const QString& figure, int rows, const QString& folder)
{
    qputenv("VELMORA_HOME", folder.toLocal8Bit());
    TVelmoraDB db(QStringLiteral("DB"));
    db.setConnectionString(CallsFolder::connectionString());
    db.open();
    QElapsedTimer timer;
    if (figure == QLatin1String("open")) {
        // A list opens in a program whose main window has painted text already: the font
        // database is loaded once per process, not per list.
        QLabel painted(QStringLiteral("Görüşmeler 0123456789"));
        painted.grab();
        timer.start();
        DataSet calls;
        GridView view;
        view.resize(1000, 700);
        openList(db, calls);
        view.setDataSet(&calls);
        view.grab();
        reportFigure(timer.nsecsElapsed() / 1e6);
        return true;
    }
    DataSet calls;
    GridView view;
    view.resize(1000, 700);
    openList(db, calls);
    view.setDataSet(&calls);
    // The user scrolls and groups once the count is in.
    QDeadlineTimer deadline(120000);
    while (calls.countPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (figure == QLatin1String("scroll")) {
        view.grab();
        QScrollBar* bar = view.table()->verticalScrollBar();
        timer.start();
        for (int step = 1; step <= 20; ++step) {
            bar->setValue(bar->maximum() * step / 20);
            view.grab();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        const QModelIndex last = view.table()->indexAt(QPoint(5, view.table()->viewport()->height() - 5));
        reportFigure(ms, QStringLiteral("rows=%1").arg(calls.recordCount()));
        return last.isValid() || rows == 0;
    }
    if (figure == QLatin1String("grouped")) {
        view.column(QStringLiteral("FIYAT"))->groupKind = SummaryKind::Sum;
        view.grab();
        const QString own = QStringLiteral("SELECT ICHAT, COUNT(*), SUM(FIYAT) FROM SANTRAL GROUP BY ICHAT ORDER BY ICHAT");
        double sqliteMs = 1e300;
        for (int i = 0; i < 2; ++i) {
            QSqlQuery q(db.database());
            timer.start();
            q.exec(own);
            while (q.next()) {
            }
            sqliteMs = std::min(sqliteMs, timer.nsecsElapsed() / 1e6);
        }
        // The tree shows with its counts first, and its sums when they come.
        timer.start();
        view.groupBy({QStringLiteral("ICHAT")});
        while (view.model()->groups().empty() && view.groupsPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        view.grab();
        const double countsMs = timer.nsecsElapsed() / 1e6;
        while (view.groupsPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        view.grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        int total = 0;
        for (const GridGroup& g : view.model()->groups())
            total += g.level == 0 ? g.count : 0;
        if (total != rows) {
            reportFailure(QStringLiteral("groups count %1 rows of %2").arg(total).arg(rows));
            return false;
        }
        reportFigure(ms, QStringLiteral("counts_ms=%1 sqlite_ms=%2 ratio_to_2x_sqlite=%3")
                             .arg(countsMs, 0, 'f', 1)
                             .arg(sqliteMs, 0, 'f', 1)
                             .arg(2 * sqliteMs / ms, 0, 'f', 2));
        return true;
    }
    reportFailure(QStringLiteral("unknown figure ") + figure);
    return false;
}

void BM_GridOpen(benchmark::State& state) { measureInChildren(state, "open", 50); }
void BM_GridScrollToEnd(benchmark::State& state) { measureInChildren(state, "scroll", 500); }
// Its goal is relative: see the label's ratio_to_2x_sqlite; goal_ratio is against 1 s.
void BM_GridGroupedSum(benchmark::State& state) { measureInChildren(state, "grouped", 1000); }

#define SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
BENCHMARK(BM_GridOpen) SIZES;
BENCHMARK(BM_GridScrollToEnd) SIZES;
BENCHMARK(BM_GridGroupedSum) SIZES;

} // namespace

int main(int argc, char** argv)
{
    // As the program's main does first thing.
    velmora::report::keepFreedMemoryForReuse();
    velmora::readLocalTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 5 && QByteArray(argv[1]) == "--child") {
        try {
            return runChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLocal8Bit(argv[4])) ? 0 : 1;
        } catch (const std::exception& e) {
            reportFailure(QString::fromLocal8Bit(e.what()));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
