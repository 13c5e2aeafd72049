// The grid view offscreen over SANTRAL read in pages, ordered by TARIH descending, on 10,000,
// 100,000 and 1,000,000 calls (see FreshProcess.h for how each figure is taken). Figures and
// goals, each a user's step within a frame of 60 Hz:
//   open     from the dataset's open to the first painted rows           16 ms
//            (in a process that has painted text before, as the main window has; the view
//            bound to the dataset before its open, as a list form binds it when it is made)
//   scroll   20 painted steps of the scroll bar to the end               160 ms
//            (split into the steps' page reads, SQLite's own time in them, and their paints,
//            each into the one image the view was painted in first, as a window repaints
//            into its kept buffer: a new image a step added the first touch of its memory,
//            about a tenth of the paints, and its pages to the peak)
//   last     ">|" while the list is still being counted: the last row    16 ms
//            current and painted (its number follows from the count, checked after)
//   grouped  grouping by ICHAT with a SUM on FIYAT in each group row, until painted with its
//            sums, 1 s ("rows_ms": until its group rows show, "counts_ms": until those on
//            screen show their counts, 16 ms each; each paint into the screen kept since the
//            list was first painted: KeptScreen.h)
//   sort     a click on a column's title once the list is counted, until the first rows of the
//            new order are painted into the kept screen, 16 ms: SURE, which no index orders
//            (its floor sorts every row), ICHAT and ARANANNO, which an index orders; a second
//            click turns the order descending. The rows are checked against SQLite's ORDER BY
//            (SortedCalls.h)
// and every figure's peak memory ("peak_mb"), goal 60 MB. Each child times the floor after its
// step: SQLite's own query for what the step shows, on the same file, warm ("floor_ms").

#include "FreshProcess.h"
#include "KeptScreen.h"
#include "SortedCalls.h"
#include "platform/LocalTimeZone.h"
#include "platform/PaintThreads.h"
#include "platform/report/HeapSettings.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QThreadPool>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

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

// SQLite's own time in the statements the main connection runs while `on` holds.
struct StatementTime {
    bool on = false;
    qint64 ns = 0;
    // False when the connection is no SQLite one.
    bool watch(const QSqlDatabase& db)
    {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return false;
        sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
        return connection
            && sqlite3_trace_v2(connection, SQLITE_TRACE_PROFILE,
                                [](unsigned, void* self, void*, void* elapsed) {
                                    auto* time = static_cast<StatementTime*>(self);
                                    if (time->on)
                                        time->ns += *static_cast<sqlite3_int64*>(elapsed);
                                    return 0;
                                },
                                this)
            == SQLITE_OK;
    }
};

// The step a child measures. Returns false when the figure could not be taken.
// The columns and order of the list's pages, as its page statements read them.
const QString kPageSql = QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH DESC, NO DESC LIMIT 200");

bool runChild(const QString& figure, int rows, const QString& folder, const QString& column = {}, int clicks = 1)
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
        view.setDataSet(&calls);
        openList(db, calls);
        view.syncColumns();
        view.grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        reportFigure(ms, QStringLiteral("floor_ms=%1").arg(floorMs(db.database(), kPageSql), 0, 'f', 2));
        return true;
    }
    DataSet calls;
    GridView view;
    view.resize(1000, 700);
    view.setDataSet(&calls);
    openList(db, calls);
    view.syncColumns();
    if (figure == QLatin1String("last")) {
        // ">|" at once, the count still being read.
        view.grab();
        timer.start();
        calls.last();
        view.grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        QSqlQuery lastRow(db.database());
        lastRow.exec(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY TARIH, NO LIMIT 1"));
        const int expected = lastRow.next() ? lastRow.value(0).toInt() : -1;
        if (calls.fieldByName(QStringLiteral("NO")).asInteger() != expected) {
            reportFailure(QStringLiteral("the last row is %1, SQL %2").arg(calls.fieldByName(QStringLiteral("NO")).asInteger()).arg(expected));
            return false;
        }
        QDeadlineTimer counted(120000);
        while ((calls.countPending() || calls.positionPending()) && !counted.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (calls.recNo() != rows || calls.fieldByName(QStringLiteral("NO")).asInteger() != expected) {
            reportFailure(QStringLiteral("the last row is number %1 of %2").arg(calls.recNo()).arg(rows));
            return false;
        }
        const QString floor = QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH, NO LIMIT 200");
        reportFigure(ms, QStringLiteral("floor_ms=%1").arg(floorMs(db.database(), floor), 0, 'f', 2));
        return true;
    }
    // The user scrolls and groups once the count is in, and with it the rows kept for reading
    // far pages (read in the background after the count: "kept_ms").
    QDeadlineTimer deadline(120000);
    while (calls.countPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer keeping;
    keeping.start();
    while (calls.marksPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double keptMs = keeping.nsecsElapsed() / 1e6;
    if (figure == QLatin1String("sort")) {
        // A click on the column's title (a second one turns the order descending), until the
        // first rows in the new order are painted into the screen kept since the list showed.
        const int index = view.columnIndex(column);
        if (index < 0) {
            reportFailure(QStringLiteral("no column ") + column);
            return false;
        }
        QHeaderView* titles = view.table()->horizontalHeader();
        const auto settled = [&] {
            while ((calls.countPending() || calls.marksPending()) && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return !calls.countPending();
        };
        for (int click = 1; click < clicks; ++click) {
            emit titles->sectionClicked(index);
            settled();
        }
        KeptScreen screen(view);
        timer.start();
        emit titles->sectionClicked(index);
        screen.paint();
        const double ms = timer.nsecsElapsed() / 1e6;
        const double peak = peakResidentMb();
        if (!settled()) {
            reportFailure(QStringLiteral("the count did not come"));
            return false;
        }
        const bool descending = clicks % 2 == 0;
        const int number = calls.fieldByName(QStringLiteral("NO")).index();
        const QString differs = sortedCallsDiffer(db.database(), column, descending, calls.recordCount(),
                                                  [&](int row) { return calls.rowValue(row, number); });
        if (!differs.isEmpty()) {
            reportFailure(differs);
            return false;
        }
        const QString floor = QStringLiteral("SELECT * FROM SANTRAL ORDER BY %1 LIMIT 200").arg(callOrder(column, descending));
        reportFigure(ms, QStringLiteral("floor_ms=%1").arg(floorMs(db.database(), floor), 0, 'f', 2), peak);
        return true;
    }
    if (figure == QLatin1String("scroll")) {
        QPixmap frame(view.size());
        view.render(&frame);
        QTableView* table = view.table();
        QScrollBar* bar = table->verticalScrollBar();
        StatementTime sql;
        const bool timesSql = sql.watch(db.database());
        // Each step's rows are read before its paint (the paint would read them), so that the
        // step's time splits into its page reads and its paint.
        qint64 readNs = 0;
        qint64 paintNs = 0;
        QElapsedTimer phase;
        timer.start();
        for (int step = 1; step <= 20; ++step) {
            phase.start();
            sql.on = true;
            bar->setValue(bar->maximum() * step / 20);
            const int top = std::max(0, table->rowAt(0));
            const int bottom = table->rowAt(table->viewport()->height() - 1);
            table->model()->data(table->model()->index(top, 0));
            table->model()->data(table->model()->index(bottom < 0 ? top : bottom, 0));
            sql.on = false;
            readNs += phase.nsecsElapsed();
            phase.start();
            view.render(&frame);
            paintNs += phase.nsecsElapsed();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        const QModelIndex last = view.table()->indexAt(QPoint(5, view.table()->viewport()->height() - 5));
        // Each step skips a twentieth of the rows in the order's index, then reads a page.
        const double skip = floorMs(db.database(), QStringLiteral("SELECT TARIH, NO FROM SANTRAL ORDER BY TARIH DESC, "
                                                                  "NO DESC LIMIT 1 OFFSET %1")
                                                       .arg(rows / 20));
        reportFigure(ms, QStringLiteral("rows=%1 kept_ms=%6 floor_ms=%2 reads_ms=%3 paint_ms=%4%5")
                             .arg(calls.recordCount())
                             .arg(20 * (skip + floorMs(db.database(), kPageSql)), 0, 'f', 2)
                             .arg(readNs / 1e6, 0, 'f', 1)
                             .arg(paintNs / 1e6, 0, 'f', 1)
                             .arg(timesSql ? QStringLiteral(" sql_ms=%1").arg(sql.ns / 1e6, 0, 'f', 1) : QString())
                             .arg(keptMs, 0, 'f', 1));
        return last.isValid() || rows == 0;
    }
    if (figure == QLatin1String("grouped")) {
        view.column(QStringLiteral("FIYAT"))->groupKind = SummaryKind::Sum;
        KeptScreen screen(view);
        const double sqliteMs =
            floorMs(db.database(), QStringLiteral("SELECT ICHAT, COUNT(*), SUM(FIYAT) FROM SANTRAL GROUP BY ICHAT ORDER BY ICHAT"));
        const double countsFloorMs =
            floorMs(db.database(), QStringLiteral("SELECT ICHAT, COUNT(*) FROM SANTRAL GROUP BY ICHAT ORDER BY ICHAT"));
        const double valuesFloorMs = floorMs(
            db.database(), QStringLiteral("WITH G(V) AS (SELECT (SELECT MIN(ICHAT) FROM SANTRAL) UNION ALL SELECT (SELECT "
                                          "MIN(ICHAT) FROM SANTRAL WHERE ICHAT > G.V) FROM G WHERE G.V IS NOT NULL) "
                                          "SELECT V FROM G WHERE V IS NOT NULL"));
        // The group rows show, then those on screen with their counts, then with their sums.
        const auto counted = [&view] {
            const GridModel& model = *view.model();
            if (model.groups().empty())
                return false;
            QTableView* table = view.table();
            const int top = std::max(0, table->rowAt(0));
            const int bottom = table->rowAt(table->viewport()->height() - 1);
            for (int r = top; r <= (bottom < 0 ? model.rowCount() - 1 : bottom); ++r) {
                const int g = model.groupAt(r);
                if (g >= 0 && model.groups()[size_t(g)].count < 0)
                    return false;
            }
            return true;
        };
        timer.start();
        view.groupBy({QStringLiteral("ICHAT")});
        while (view.model()->groups().empty() && view.groupsPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        screen.paint();
        const double rowsMs = timer.nsecsElapsed() / 1e6;
        while (!counted() && view.groupsPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        screen.paint();
        const double countsMs = timer.nsecsElapsed() / 1e6;
        while (view.groupsPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        screen.paint();
        const double ms = timer.nsecsElapsed() / 1e6;
        int total = 0;
        for (const GridGroup& g : view.model()->groups())
            total += g.level == 0 ? g.count : 0;
        if (total != rows) {
            reportFailure(QStringLiteral("groups count %1 rows of %2").arg(total).arg(rows));
            return false;
        }
        reportFigure(ms, QStringLiteral("rows_ms=%1 values_floor_ms=%2 counts_ms=%3 counts_floor_ms=%4 floor_ms=%5")
                             .arg(rowsMs, 0, 'f', 1)
                             .arg(valuesFloorMs, 0, 'f', 2)
                             .arg(countsMs, 0, 'f', 1)
                             .arg(countsFloorMs, 0, 'f', 2)
                             .arg(sqliteMs, 0, 'f', 2));
        return true;
    }
    reportFailure(QStringLiteral("unknown figure ") + figure);
    return false;
}

void BM_GridOpen(benchmark::State& state)
{
    measureInChildren(state, "open", 16, {},
                      {{QStringLiteral("grid: open to first painted rows"), QStringLiteral("16 ms, 60 MB"),
                        QStringLiteral("first page")}});
}
void BM_GridScrollToEnd(benchmark::State& state)
{
    const QString floor = QStringLiteral("20 x (skip 1/20 in the index + a page)");
    measureInChildren(state, "scroll", 160, {},
                      {{QStringLiteral("grid: 20 scroll steps to the end"), QStringLiteral("160 ms, 60 MB"), floor},
                       {QStringLiteral("grid: 20 scroll steps, their page reads"), QStringLiteral("within 160 ms"),
                        floor, QStringLiteral("reads_ms")},
                       {QStringLiteral("grid: 20 scroll steps, SQLite's time in the reads"),
                        QStringLiteral("within the reads"), floor, QStringLiteral("sql_ms")},
                       {QStringLiteral("grid: 20 scroll steps, their paints"), QStringLiteral("within 160 ms"),
                        QString(), QStringLiteral("paint_ms"), QStringLiteral("no floor")},
                       {QStringLiteral("grid: rows kept for far pages, read after the count"),
                        QStringLiteral("background, no goal"), QString(), QStringLiteral("kept_ms"),
                        QStringLiteral("no floor")}});
}
void BM_GridLast(benchmark::State& state)
{
    measureInChildren(state, "last", 16, {},
                      {{QStringLiteral("grid: last row while counting"), QStringLiteral("16 ms, 60 MB"),
                        QStringLiteral("the last page, reversed order")}});
}
void BM_GridGroupedSum(benchmark::State& state)
{
    measureInChildren(state, "grouped", 1000, {},
                      {{QStringLiteral("grid: grouped by ICHAT, group rows"), QStringLiteral("16 ms, 60 MB"),
                        QStringLiteral("ICHAT values by index seeks"), QStringLiteral("rows_ms"),
                        QStringLiteral("values_floor_ms")},
                       {QStringLiteral("grid: grouped by ICHAT, with counts"), QStringLiteral("16 ms, 60 MB"),
                        QStringLiteral("GROUP BY ICHAT with COUNT"), QStringLiteral("counts_ms"),
                        QStringLiteral("counts_floor_ms")},
                       {QStringLiteral("grid: grouped by ICHAT, with sums"), QStringLiteral("1000 ms, 60 MB"),
                        QStringLiteral("GROUP BY ICHAT with COUNT, SUM")}});
}
void BM_GridSort(benchmark::State& state, const char* column, int clicks)
{
    const QString name = QLatin1String(column);
    const QString floor = QStringLiteral("ORDER BY %1 LIMIT 200").arg(callOrder(name, clicks % 2 == 0));
    measureInChildren(state, "sort", 16, {name, QString::number(clicks)},
                      {{QStringLiteral("grid: sort by %1%2, first rows painted")
                            .arg(name, clicks % 2 == 0 ? QStringLiteral(" descending (second click)") : QString()),
                        QStringLiteral("16 ms, 60 MB"), floor}});
}

#define SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
BENCHMARK(BM_GridOpen) SIZES;
BENCHMARK(BM_GridScrollToEnd) SIZES;
BENCHMARK(BM_GridLast) SIZES;
BENCHMARK(BM_GridGroupedSum) SIZES;
BENCHMARK_CAPTURE(BM_GridSort, SURE, "SURE", 1) SIZES;
BENCHMARK_CAPTURE(BM_GridSort, SURE_descending, "SURE", 2) SIZES;
BENCHMARK_CAPTURE(BM_GridSort, ICHAT, "ICHAT", 1) SIZES;
BENCHMARK_CAPTURE(BM_GridSort, ICHAT_descending, "ICHAT", 2) SIZES;
BENCHMARK_CAPTURE(BM_GridSort, ARANANNO, "ARANANNO", 1) SIZES;

} // namespace

int main(int argc, char** argv)
{
    // As the program's main does first thing.
    velmora::report::keepFreedMemoryForReuse();
    velmora::readLocalTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's paint threads made and kept, as the program's main window leaves them after its first paint.
    velmora::keepThreadsStarted(*QThreadPool::globalInstance());
    // "--data <rows> <folder>" makes a program folder to profile a child on ("--child <figure>
    // <rows> <folder>").
    if (argc >= 4 && QByteArray(argv[1]) == "--data") {
        velmora::bench::fillCallsFolder(QString::fromLocal8Bit(argv[3]), QByteArray(argv[2]).toInt());
        return 0;
    }
    // "sort" takes the column and the number of clicks on its title after the folder.
    return velmora::bench::runChildOrBenchmarks(argc, argv, 3, [argc](char** a) {
        const bool sort = argc >= 7;
        return runChild(QString::fromLocal8Bit(a[0]), QByteArray(a[1]).toInt(), QString::fromLocal8Bit(a[2]),
                        sort ? QString::fromLocal8Bit(a[3]) : QString(), sort ? QByteArray(a[4]).toInt() : 1);
    });
}
