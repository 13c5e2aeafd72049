// The call list (TFGorusmeler) shown offscreen over 10,000, 100,000 and 1,000,000 calls (see
// FreshProcess.h for how each figure is taken). Figures, goal 16 ms each (a frame of 60 Hz):
//   ichat/<text>  the text typed into the ICHAT filter box, Enter, until the list is painted
//                 (into the window's own backing store, as an expose of it does: a screen of
//                 the bench's own beside it, as KeptScreen.h keeps, would hold 3.8 MB twice)
//   bul           every call listed, a dialled number from the middle of the list typed into
//                 the search box, Enter ("Bul"), until the found row is current and painted
//                 (its row number follows from the background count, checked after)
//   open          the list made and shown until its first rows are painted (in a process that
//                 has painted text before and loaded the lists' fonts, as the main window has):
//                 as it opens it holds the first calls up to its row limit
//   window        the floor of "open": a bare window of the list's size, a tab page holding a
//                 table of 1,000 rows, made, shown and painted in the same process state
//   sort/<column> every call listed and counted, a click on the column's title until the list
//                 is painted in the new order; a second click takes the sort marker off it again
//                 (the list's own date order). The rows are checked against SQLite's ORDER BY
//                 (SortedCalls.h)
// and every figure's peak memory ("peak_mb"), goal 60 MB, read once the list has settled (its
// count, the found row's place). Each child then checks its result against SQL: the list's
// count, the found row; and times the floor, SQLite's own query for what the step shows on the
// same file, warm ("floor_ms"). Those queries, and the search's number (the middle call's, found
// by the parent), stay out of the peak: the list's own connection reads only what it shows.

#include "FreshProcess.h"
#include "SortedCalls.h"
#include "platform/LocalTimeZone.h"
#include "platform/PaintThreads.h"
#include "platform/report/HeapSettings.h"
#include "exchange/ui/TFGorusmeler.h"
#include "support/FsdmTestEnvironment.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "forms/stdado/DesignFile.h"
#include "forms/stdado/StdAdoComponents.h"
#include "core/rights/FormGlobals.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QThreadPool>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace velmora;
using namespace velmora::bench;

// Runs events until `done` holds or a minute has passed.
bool settle(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Runs events until the window is exposed, its backing store made and painted.
bool exposed(QWidget& window)
{
    return settle([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// The dialled number of the middle call, in the list's order, of the program folder `folder`
// holding `rows` calls.
QString middleNumberIn(const QString& folder, int rows)
{
    const QByteArray saved = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", folder.toLocal8Bit());
    QString number;
    {
        TVelmoraDB db(QStringLiteral("BenchMiddle"));
        db.setConnectionString(callsConnectionString());
        db.open();
        {
            QSqlQuery middle(db.database());
            middle.exec(QStringLiteral("SELECT ARANANNO FROM SANTRAL ORDER BY TARIH, NO LIMIT 1 OFFSET %1").arg(rows / 2));
            number = middle.next() ? middle.value(0).toString() : QString();
        }
        db.close();
    }
    qputenv("VELMORA_HOME", saved);
    return number;
}

// What the program's main window has done before a list opens: painted text, loaded the
// style's icons with its menu bar and, once its start was done, the lists' fonts.
struct StartedProgram {
    QLabel painted{QStringLiteral("Görüşmeler 0123456789")};
    QMenuBar menu;
    StartedProgram()
    {
        painted.grab();
        StdAdoComponents::preloadListFonts();
    }
};

// Notes the first paint of a view's viewport that draws rows.
class RowsPainted : public QObject {
public:
    explicit RowsPainted(QAbstractItemView& view)
        : m_view(view)
    {
        view.viewport()->installEventFilter(this);
    }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_view.viewport() && m_view.model()->rowCount() > 0)
            m_seen = true;
        return false;
    }

private:
    QAbstractItemView& m_view;
    bool m_seen = false;
};

// Shows `window` at the list's size; the time until `view`'s first rows are painted, or -1. The
// expose of the shown window paints it whole and flushes it: the step ends with the pass of
// events that painted the rows, not with a paint of its own after it.
double showAndPaint(QWidget& window, QAbstractItemView& view, QElapsedTimer& timer)
{
    const RowsPainted painted(view);
    window.resize(1200, 800);
    window.show();
    if (!settle([&] { return painted.seen(); })) {
        reportFailure(QStringLiteral("no rows painted"));
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

bool runChild(const QString& figure, const QString& text, const QString& folder, int clicks = 1)
{
    test::FsdmTestEnvironment::Options options;
    options.createTables = false;
    test::FsdmTestEnvironment environment(options);
    if (!linkCallsFile(environment.folder().path(), folder)) {
        reportFailure(QStringLiteral("cannot link the calls file"));
        return false;
    }
    // The list shows the filtered columns, so their boxes exist.
    QDir(environment.folder().path()).mkpath(QStringLiteral("Tnm"));
    environment.folder().writeFile(QStringLiteral("Tnm/FGorusme.tnm"),
                                   QByteArrayLiteral("[Alanlar]\r\nTARIH=Tarih,80\r\nSAAT=Saat,60\r\nICHAT=Dahili,50\r\n"
                                                     "ARANANNO=Aranan No,120\r\nSURE=S\xfcre,60\r\nFIYAT=Fiyat,60\r\n"));
    UserLevel = 7;
    TVelmoraDB& db = environment.db();
    QElapsedTimer timer;
    if (figure == QLatin1String("window")) {
        const StartedProgram program;
        QStandardItemModel rows(DefaultMaxRecords.toInt(), 13);
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < rows.columnCount(); ++c)
                rows.setItem(r, c, new QStandardItem(QString::number(r * 13 + c)));
        timer.start();
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* pages = new QTabWidget;
        layout->addWidget(pages);
        auto* table = new QTableView;
        table->setModel(&rows);
        pages->addTab(table, QStringLiteral("Liste"));
        const double ms = showAndPaint(window, *table, timer);
        if (ms < 0)
            return false;
        reportFigure(ms, QStringLiteral("rows=%1").arg(rows.rowCount()), peakResidentMb());
        return true;
    }
    if (figure == QLatin1String("open")) {
        // The list opens in a program whose main window has started (StartedProgram), over the
        // connection the program opened at its start, with the design file its first opening
        // completed (the defaults it writes back to it).
        const StartedProgram program;
        db.ensureConnected();
        {
            StdAdoDesignFile design(QStringLiteral("FGorusmeler"));
            design.readMaximised();
            design.readMaxRecords(DefaultMaxRecords);
            design.readSettings(QStringLiteral("Görüşmeler"), true);
        }
        timer.start();
        TFGorusmeler list;
        const double ms = showAndPaint(list, *list.DBG->table(), timer);
        if (ms < 0)
            return false;
        if (!settle([&] { return !list.tDBG->countPending(); }))
            return false;
        const double peak = peakResidentMb();
        // As it opens, the list holds the first calls up to its row limit, in date order.
        const int number = list.tDBG->fieldByName(QStringLiteral("NO")).index();
        const QString differs =
            sortedCallsDiffer(db.database(), QStringLiteral("TARIH"), false, list.tDBG->recordCount(),
                              [&](int row) { return list.tDBG->rowValue(row, number); }, DefaultMaxRecords.toInt());
        if (!differs.isEmpty()) {
            reportFailure(differs);
            return false;
        }
        const double floor = floorMs(db.database(), QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH, NO LIMIT %1")
                                                        .arg(DefaultMaxRecords));
        reportFigure(ms, QStringLiteral("rows=%1 floor_ms=%2").arg(list.tDBG->recordCount()).arg(floor, 0, 'f', 2), peak);
        return true;
    }
    auto list = std::make_unique<TFGorusmeler>();
    list->resize(1200, 800);
    list->show();
    if (!exposed(*list)) {
        reportFailure(QStringLiteral("the list is not shown"));
        return false;
    }
    if (figure == QLatin1String("ichat")) {
        QLineEdit* box = list->filterBox(QStringLiteral("ICHAT"));
        if (!box) {
            reportFailure(QStringLiteral("no ICHAT filter box"));
            return false;
        }
        box->setText(text);
        box->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        timer.start();
        QCoreApplication::sendEvent(box, &enter);
        list->repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!settle([&] { return !list->tDBG->countPending() && !list->tDBG->marksPending(); }))
            return false;
        const double peak = peakResidentMb();
        const int expected =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT LIKE ?"), {text + QLatin1Char('%')}).toInt();
        if (list->tDBG->recordCount() != expected) {
            reportFailure(QStringLiteral("the list counts %1 rows, SQL %2").arg(list->tDBG->recordCount()).arg(expected));
            return false;
        }
        const double floor = floorMs(db.database(),
                                     QStringLiteral("SELECT * FROM SANTRAL WHERE ICHAT LIKE ? ORDER BY TARIH, NO LIMIT 200"),
                                     {text + QLatin1Char('%')});
        reportFigure(ms, QStringLiteral("rows=%1 floor_ms=%2").arg(expected).arg(floor, 0, 'f', 2), peak);
        return true;
    }
    if (figure == QLatin1String("sort")) {
        // Every call listed, counted; then a click on the column's title (the sort marker), or on
        // it again (the marker leaves it: the list's own date order), until the list is painted.
        const QString& column = text;
        QLineEdit* all = list->filterBox(QStringLiteral("ARANANNO"));
        const int index = list->DBG->columnIndex(column);
        if (!all || index < 0) {
            reportFailure(QStringLiteral("no ARANANNO filter box or no column ") + column);
            return false;
        }
        all->setText(QStringLiteral("%"));
        QKeyEvent filter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(all, &filter);
        const auto settled = [&] { return settle([&] { return !list->tDBG->countPending() && !list->tDBG->marksPending(); }); };
        QHeaderView* titles = list->DBG->table()->horizontalHeader();
        for (int click = 1; click < clicks; ++click) {
            settled();
            emit titles->sectionClicked(index);
        }
        if (!settled())
            return false;
        timer.start();
        emit titles->sectionClicked(index);
        list->repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!settled())
            return false;
        const double peak = peakResidentMb();
        const QString ordered = clicks % 2 == 0 ? QStringLiteral("TARIH") : column;
        const int number = list->tDBG->fieldByName(QStringLiteral("NO")).index();
        const QString differs = sortedCallsDiffer(db.database(), ordered, false, list->tDBG->recordCount(),
                                                  [&](int row) { return list->tDBG->rowValue(row, number); });
        if (!differs.isEmpty()) {
            reportFailure(differs);
            return false;
        }
        const double floor = floorMs(
            db.database(),
            QStringLiteral("SELECT * FROM SANTRAL WHERE ARANANNO LIKE '%' ORDER BY %1 LIMIT 200").arg(callOrder(ordered, false)));
        reportFigure(ms, QStringLiteral("floor_ms=%1").arg(floor, 0, 'f', 2), peak);
        return true;
    }
    if (figure == QLatin1String("bul")) {
        const QString& number = text;
        // Every call listed ("%" in the number box, as the list's row limit asks), counted.
        QLineEdit* all = list->filterBox(QStringLiteral("ARANANNO"));
        if (!all) {
            reportFailure(QStringLiteral("no ARANANNO filter box"));
            return false;
        }
        all->setText(QStringLiteral("%"));
        QKeyEvent filter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(all, &filter);
        if (!settle([&] { return !list->tDBG->countPending(); }))
            return false;
        list->LBul->setText(QStringLiteral("ARANANNO"));
        list->EAra->setText(number);
        list->EAra->setFocus();
        QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        timer.start();
        QCoreApplication::sendEvent(list->EAra, &enter);
        list->repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        const QString found = list->tDBG->fieldByName(QStringLiteral("ARANANNO")).value().toString();
        if (found != number) {
            reportFailure(QStringLiteral("found %1, not %2").arg(found, number));
            return false;
        }
        if (!settle([&] { return !list->tDBG->positionPending() && !list->tDBG->marksPending(); }))
            return false;
        const double peak = peakResidentMb();
        // Its row number comes with the count of the rows before it.
        QSqlQuery rank(db.database());
        rank.prepare(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE (TARIH, NO) < (SELECT TARIH, NO FROM SANTRAL "
                                    "WHERE ARANANNO = ? ORDER BY TARIH, NO LIMIT 1)"));
        rank.addBindValue(number);
        const int expected = rank.exec() && rank.next() ? rank.value(0).toInt() + 1 : -1;
        if (list->tDBG->recNo() != expected) {
            reportFailure(QStringLiteral("row %1, SQL %2").arg(list->tDBG->recNo()).arg(expected));
            return false;
        }
        // The first match, then the page from it on.
        QSqlQuery match(db.database());
        match.prepare(QStringLiteral("SELECT TARIH, NO FROM SANTRAL WHERE ARANANNO = ? ORDER BY TARIH, NO LIMIT 1"));
        match.addBindValue(number);
        const bool matched = match.exec() && match.next();
        const double floor =
            floorMs(db.database(), QStringLiteral("SELECT * FROM SANTRAL WHERE ARANANNO = ? ORDER BY TARIH, NO LIMIT 1"), {number})
            + floorMs(db.database(),
                      QStringLiteral("SELECT * FROM SANTRAL WHERE TARIH > ? OR (TARIH = ? AND NO > ?) ORDER BY TARIH, NO LIMIT 199"),
                      {match.value(0), match.value(0), matched ? match.value(1) : QVariant()});
        reportFigure(ms, QStringLiteral("recno=%1 floor_ms=%2").arg(list->tDBG->recNo()).arg(floor, 0, 'f', 2), peak);
        return true;
    }
    reportFailure(QStringLiteral("unknown figure ") + figure);
    return false;
}

// The dialled number of the middle call of the calls file of `rows` calls, in the list's order.
QString middleNumber(int rows)
{
    return middleNumberIn(callsFolder(rows).path(), rows);
}

void BM_CallListIchat(benchmark::State& state, const char* text)
{
    measureInChildren(state, "ichat", 16, {QString::fromLatin1(text)},
                      {{QStringLiteral("call list: ICHAT filter \"%1\"").arg(QLatin1String(text)),
                        QStringLiteral("16 ms, 60 MB"), QStringLiteral("first filtered page")}});
}
void BM_CallListBul(benchmark::State& state)
{
    measureInChildren(state, "bul", 16, {middleNumber(static_cast<int>(state.range(0)))},
                      {{QStringLiteral("call list: Bul a number"), QStringLiteral("16 ms, 60 MB"),
                        QStringLiteral("first match, page after it")}});
}
void BM_CallListOpen(benchmark::State& state)
{
    measureInChildren(state, "open", 16, {QStringLiteral("-")},
                      {{QStringLiteral("call list: open to first painted rows"), QStringLiteral("16 ms, 60 MB"),
                        QStringLiteral("the first %1 calls by date").arg(DefaultMaxRecords)}});
}
void BM_CallListWindow(benchmark::State& state)
{
    measureInChildren(state, "window", 16, {QStringLiteral("-")},
                      {{QStringLiteral("call list: open's floor, a bare window of its size shown and painted"),
                        QStringLiteral("16 ms, 60 MB"), QString()}});
}
void BM_CallListSort(benchmark::State& state, const char* column, int clicks)
{
    const QString name = QLatin1String(column);
    const QString ordered = clicks % 2 == 0 ? QStringLiteral("TARIH") : name;
    measureInChildren(state, "sort", 16, {name, QString::number(clicks)},
                      {{QStringLiteral("call list (all listed): %1 title %2").arg(name, clicks % 2 == 0 ? QStringLiteral("clicked again, date order") : QStringLiteral("clicked")),
                        QStringLiteral("16 ms, 60 MB"), QStringLiteral("ORDER BY %1 LIMIT 200").arg(callOrder(ordered, false))}});
}

#define SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
BENCHMARK_CAPTURE(BM_CallListIchat, 5, "5") SIZES;
BENCHMARK_CAPTURE(BM_CallListIchat, 12, "12") SIZES;
BENCHMARK_CAPTURE(BM_CallListIchat, 1005, "1005") SIZES;
BENCHMARK(BM_CallListBul) SIZES;
BENCHMARK(BM_CallListOpen) SIZES;
BENCHMARK(BM_CallListWindow)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_CallListSort, SURE, "SURE", 1) SIZES;
BENCHMARK_CAPTURE(BM_CallListSort, SURE_again, "SURE", 2) SIZES;
BENCHMARK_CAPTURE(BM_CallListSort, ICHAT, "ICHAT", 1) SIZES;
BENCHMARK_CAPTURE(BM_CallListSort, ARANANNO, "ARANANNO", 1) SIZES;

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
    // <rows> <folder> <text>", the text of "bul" being the number it prints).
    if (argc >= 4 && QByteArray(argv[1]) == "--data") {
        const QString folder = QString::fromLocal8Bit(argv[3]);
        const int rows = QByteArray(argv[2]).toInt();
        velmora::bench::fillCallsFolder(folder, rows);
        std::printf("%s\n", qPrintable(middleNumberIn(folder, rows)));
        return 0;
    }
    // "sort" takes the number of clicks on the title after its column.
    return velmora::bench::runChildOrBenchmarks(argc, argv, 4, [argc](char** a) {
        return runChild(QString::fromLocal8Bit(a[0]), QString::fromLocal8Bit(a[3]), QString::fromLocal8Bit(a[2]),
                        argc >= 7 ? QByteArray(a[4]).toInt() : 1);
    });
}
