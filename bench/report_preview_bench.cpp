// The report tool's preview window offscreen over a SQLite file of 1,000,000 rows x 10 columns,
// a report keyed by ID, each figure in a fresh process (the fastest of five, peak VmHWM):
//   open     from the window's data set opening to its first painted screen          16 ms
//            (the label has the whole ShowReport to paint)
//   counted  from the data set opening to every row counted (the record counter)     200 ms
//   last     ">|" right after the first screen, to the last row painted              50 ms
//   filter   "G7" typed into GRUP's filter box, Enter, to the first filtered screen  16 ms
// (a step after the first screen paints into the screen kept from it: KeptScreen.h)
// and every figure's peak memory, goal 100 MB. Each step prints its floor: SQLite's own
// statement on the same file, timed in the same child before the window opens.

#include "BenchTable.h"
#include "FreshProcess.h"
#include "KeptScreen.h"
#include "TenColumnRows.h"
#include "platform/LocalTimeZone.h"
#include "platform/PaintThreads.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/RowNavigator.h"
#include "platform/report/HeapSettings.h"
#include "reporttool/ReportRun.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TFReportingToolPreview.h"

#include <QApplication>
#include <QThreadPool>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace velmora;
using namespace velmora::bench;

constexpr const char* kTable = "RAPOR";
constexpr const char* kFilterText = "G7";
constexpr int kPageRows = 200; // a page of the data set

// Fills the program folder's "DB\VELMORA.MDB" with RAPOR of `rows` rows, filled by SQLite itself.
void fillReportFolder(const QString& folder, int rows)
{
    QDir(folder).mkpath(QStringLiteral("DB"));
    const QByteArray saved = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", folder.toLocal8Bit());
    {
        TVelmoraDB db(QStringLiteral("BenchData"));
        db.createLocalFile = true;
        db.setConnectionString(CallsFolder::connectionString());
        db.open();
        seedTenColumnRows(db, QString::fromLatin1(kTable), 0);
        QSqlQuery q(db.database());
        db.beginTransaction();
        const bool filled = q.exec(
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                           "INSERT INTO %2 SELECT I, 'G' || (I % 50), 'Misafir ' || I, CAST(100 + I % 300 AS TEXT), "
                           "I * 0.25, I % 7, 12.5, date('2024-01-01', '+' || (I % 365) || ' days') || ' 00:00:00', "
                           "'Açıklama ' || (I % 1000), I * 0.02 FROM N")
                .arg(rows)
                .arg(QLatin1String(kTable)));
        if (!filled)
            throw std::runtime_error(q.lastError().text().toStdString());
        db.commitTransaction();
        db.close();
    }
    qputenv("VELMORA_HOME", saved);
}

// A temporary program folder of `rows` rows, made once per size for every figure of the run.
class ReportFolder {
public:
    explicit ReportFolder(int rows) { fillReportFolder(m_dir.path(), rows); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

ReportFolder& reportFolder(int rows)
{
    static std::map<int, std::unique_ptr<ReportFolder>> folders;
    auto& f = folders[rows];
    if (!f)
        f = std::make_unique<ReportFolder>(rows);
    return *f;
}

// The fastest of two runs of SQLite's own statement, every row stepped through.
double sqliteMs(TVelmoraDB& db, const QString& sql)
{
    double best = 1e300;
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(db.database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next()) {
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(120000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

QString rowCounter(TFReportingToolPreview& window)
{
    const auto* info = window.gridView()->navigator()->findChild<QLabel*>(QStringLiteral("lblInfo"));
    return info ? info->text() : QString();
}

// The step a child measures; false when the figure could not be taken.
bool runChild(const QString& figure, int rows, const QString& folder)
{
    qputenv("VELMORA_HOME", folder.toLocal8Bit());
    TVelmoraDB db(QStringLiteral("DB"));
    db.setConnectionString(CallsFolder::connectionString());
    db.open();
    const QString table = QString::fromLatin1(kTable);
    double floorMs = 0;
    if (figure == QLatin1String("open"))
        floorMs = sqliteMs(db, QStringLiteral("SELECT * FROM %1 ORDER BY ID LIMIT %2").arg(table).arg(kPageRows));
    else if (figure == QLatin1String("counted"))
        floorMs = sqliteMs(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    else if (figure == QLatin1String("last"))
        floorMs = sqliteMs(db, QStringLiteral("SELECT * FROM %1 ORDER BY ID DESC LIMIT %2").arg(table).arg(kPageRows));
    else if (figure == QLatin1String("filter"))
        floorMs = sqliteMs(db, QStringLiteral("SELECT * FROM %1 WHERE GRUP LIKE '%2%' ORDER BY ID LIMIT %3")
                                   .arg(table, QLatin1String(kFilterText))
                                   .arg(kPageRows));
    else {
        reportFailure(QStringLiteral("unknown figure ") + figure);
        return false;
    }

    // The preview opens in a program whose main window has painted text already.
    QLabel painted(QStringLiteral("Raporlar 0123456789"));
    painted.grab();

    auto definition = TVlmReportDesigner::CreateNewReport(1, QStringLiteral("Rapor"), QString());
    definition->SetCnn(&db);
    definition->SetReportSql(QStringLiteral("SELECT * FROM %1").arg(table));
    definition->SetKeyFields(QStringLiteral("ID"));
    std::unique_ptr<ReportRun> run = ReportRun::taking(std::move(definition));
    // The data set's open starts the figures.
    QElapsedTimer sinceOpen;
    DataSetEvents& events = run->data().events;
    events.beforeOpen = [&, chained = events.beforeOpen](DataSet& data) {
        if (!sinceOpen.isValid())
            sinceOpen.start();
        if (chained)
            chained(data);
    };
    QElapsedTimer wholeShow;
    wholeShow.start();
    TFReportingToolPreview* window = TFReportingToolPreview::ShowReport(std::move(run), nullptr, TVlmReportTypes::tvlmRTGrid);
    if (!window) {
        reportFailure(QStringLiteral("no window"));
        return false;
    }
    // The first screen of a new window: its image made and painted, as its backing store is.
    KeptScreen screen(*window);
    const double openMs = sinceOpen.nsecsElapsed() / 1e6;
    const double showMs = wholeShow.nsecsElapsed() / 1e6;
    DataSet& data = *window->gridData();
    const QString floorText = QStringLiteral("floor_ms=%1").arg(floorMs, 0, 'f', 2);
    bool ok = true;

    if (figure == QLatin1String("open")) {
        reportFigure(openMs, QStringLiteral("show_ms=%1 %2").arg(showMs, 0, 'f', 1).arg(floorText));
    } else if (figure == QLatin1String("counted")) {
        ok = waitFor([&] { return !data.countPending(); });
        const double ms = sinceOpen.nsecsElapsed() / 1e6;
        if (!ok || data.recordCount() != rows || !rowCounter(*window).endsWith(QStringLiteral(" / %1").arg(rows))) {
            reportFailure(QStringLiteral("counted %1 of %2 rows, counter \"%3\"")
                              .arg(data.recordCount())
                              .arg(rows)
                              .arg(rowCounter(*window)));
            return false;
        }
        reportFigure(ms, floorText);
    } else if (figure == QLatin1String("last")) {
        const bool counting = data.countPending();
        QElapsedTimer timer;
        timer.start();
        window->gridView()->navigator()->button(RowNavigator::Step::Last)->click();
        screen.paint();
        const double ms = timer.nsecsElapsed() / 1e6;
        const int id = data.fieldByName(QStringLiteral("ID")).asInteger();
        if (id != rows) {
            reportFailure(QStringLiteral("the last row shown is ID %1 of %2").arg(id).arg(rows));
            return false;
        }
        reportFigure(ms, QStringLiteral("%1 counting_at_click=%2").arg(floorText).arg(counting));
    } else {
        // The user types once the count is in.
        ok = waitFor([&] { return !data.countPending(); });
        FilterRow* filterRow = window->gridView()->filterRow();
        const int column = window->gridView()->columnIndex(QStringLiteral("GRUP"));
        QLineEdit* box = ok && column >= 0 ? filterRow->editor(column) : nullptr;
        if (!box) {
            reportFailure(QStringLiteral("no GRUP filter box"));
            return false;
        }
        box->setText(QString::fromLatin1(kFilterText));
        box->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(box, &enter);
        screen.paint();
        const double ms = timer.nsecsElapsed() / 1e6;
        const int expected = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GRUP LIKE '%2%'")
                                           .arg(table, QLatin1String(kFilterText)))
                                 .toInt();
        if (!waitFor([&] { return !data.countPending(); }) || data.recordCount() != expected) {
            reportFailure(QStringLiteral("the filter shows %1 rows, SQL %2").arg(data.recordCount()).arg(expected));
            return false;
        }
        reportFigure(ms, QStringLiteral("rows=%1 %2").arg(expected).arg(floorText));
    }
    delete window;
    return ok;
}

// Runs the figure in five fresh processes over the folder of `rows` rows; its table row names
// the step, its goal and its floor.
void measure(benchmark::State& state, const char* figure, double goalMs, const char* step, const char* floor)
{
    const ReportFolder& folder = reportFolder(static_cast<int>(state.range(0)));
    measureInChildrenOn(state, folder.path(), QString(), figure, goalMs, {},
                        {{QString::fromUtf8(step), QStringLiteral("<= %1 ms, <= 100 MB").arg(goalMs),
                          QString::fromUtf8(floor)}});
}

void BM_PreviewOpen(benchmark::State& state)
{
    measure(state, "open", 16, "report preview 1M x 10: open to first screen", "first page");
}
void BM_PreviewCounted(benchmark::State& state)
{
    measure(state, "counted", 200, "report preview 1M x 10: every row counted", "COUNT(*)");
}
void BM_PreviewLastRow(benchmark::State& state)
{
    measure(state, "last", 50, "report preview 1M x 10: >| to last row painted", "last page by reversed order");
}
void BM_PreviewGridFilter(benchmark::State& state)
{
    measure(state, "filter", 16, "report preview 1M x 10: grid filter typed, first screen", "filtered first page");
}

#define SIZES ->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
BENCHMARK(BM_PreviewOpen) SIZES;
BENCHMARK(BM_PreviewCounted) SIZES;
BENCHMARK(BM_PreviewLastRow) SIZES;
BENCHMARK(BM_PreviewGridFilter) SIZES;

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
    // "--data <rows> <folder>" makes a folder to profile a child on ("--child <figure> <rows> <folder>").
    if (argc >= 4 && QByteArray(argv[1]) == "--data") {
        fillReportFolder(QString::fromLocal8Bit(argv[3]), QByteArray(argv[2]).toInt());
        return 0;
    }
    return velmora::bench::runChildOrBenchmarks(argc, argv, 3, [](char** a) {
        return runChild(QString::fromLocal8Bit(a[0]), QByteArray(a[1]).toInt(), QString::fromLocal8Bit(a[2]));
    });
}
