#pragma once

// Figures measured the way a user meets them: each in a fresh process (this program started
// again with "--child"), wall time of the one step, the process's peak resident memory
// (VmHWM), the fastest of five runs. The calls file each size needs is made once by the
// parent, closed, and opened by every child.

#include "core/data/TVelmoraDB.h"
#include "core/schema/SchemaInstaller.h"
#include "BenchTable.h"
#include "ResidentMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>
#include <stdexcept>
#include <utility>
#include <unistd.h>

namespace velmora::bench {

// What a child prints as its last line: the step's wall time and its peak memory, read now or,
// where the child checks its result with queries of its own after the step, read before them
// (`peakMb`), so that the figure is the program's alone.
inline void reportFigure(double ms, const QString& detail = {}, double peakMb = -1)
{
    std::printf("FIGURE %.3f %.1f %s\n", ms, peakMb < 0 ? peakResidentMb() : peakMb, qPrintable(detail));
    std::fflush(stdout);
}

// SQLite's own time for `sql` on the file (every row read), warm: the fastest of three.
inline double floorMs(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QElapsedTimer timer;
        timer.start();
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
        while (q.next()) {
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

inline void reportFailure(const QString& message)
{
    std::printf("FAILED %s\n", qPrintable(message));
    std::fflush(stdout);
}

// The SANTRAL rows of a hotel's years: about 2,500 calls a day, the day alone in TARIH and
// the time in SAAT, calls numbered in time order, 90% from 460 room extensions (100-559) and
// 10% from 60 office ones (1000-1059), a different dialled number nearly every call, a length
// in SURE up to 25 minutes (1,500 lengths, so many calls share one) and none on one call in 4,999.
inline void fillCalls(TVelmoraDB& db, int rows)
{
    const int days = (rows + 2499) / 2500;
    QSqlQuery q(db.database());
    const QString sql = QStringLiteral(
        "WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n + 1 < %1) "
        "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT, AKTARILDI) "
        "SELECT date('2026-12-01', printf('%+d days', n / 2500 - %2)) || ' 00:00:00', "
        "'1899-12-30 ' || time((n % 2500) * 34, 'unixepoch'), "
        "CASE WHEN n % 10 < 9 THEN CAST(100 + (n * 7919) % 460 AS TEXT) ELSE CAST(1000 + (n / 10) % 60 AS TEXT) END, "
        "'0' || CAST(2120000000 + (n * 104729) % 900000000 AS TEXT), "
        "CASE WHEN n % 4999 = 0 THEN NULL "
        "ELSE '00:' || substr('0' || ((n * 7907) % 25), -2) || ':' || substr('0' || ((n / 7 * 31) % 60), -2) END, "
        "n % 7, (n % 50) / 2.0, n % 2 "
        "FROM c")
                            .arg(rows)
                            .arg(days - 1);
    db.beginTransaction();
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    db.commitTransaction();
}

inline QString callsConnectionString()
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\VELMORA.MDB;Persist Security Info=False");
}

// Puts "DB\VELMORA.MDB" with the embedded schema and `rows` calls in the program folder `folder`.
inline void fillCallsFolder(const QString& folder, int rows)
{
    QDir(folder).mkpath(QStringLiteral("DB"));
    const QByteArray saved = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", folder.toLocal8Bit());
    {
        TVelmoraDB db(QStringLiteral("BenchData"));
        db.createLocalFile = true;
        db.setConnectionString(callsConnectionString());
        db.open();
        db.beginTransaction();
        for (const QString& sql : EmbeddedSchemaStatements())
            db.executeStatement(sql);
        db.commitTransaction();
        fillCalls(db, rows);
        db.close();
    }
    qputenv("VELMORA_HOME", saved);
}

// A temporary program folder holding "DB\VELMORA.MDB" with the embedded schema and `rows` calls.
class CallsFolder {
public:
    explicit CallsFolder(int rows) { fillCallsFolder(m_dir.path(), rows); }
    QString path() const { return m_dir.path(); }
    QString file() const { return m_dir.filePath(QStringLiteral("DB/VELMORA.MDB")); }
    static QString connectionString() { return callsConnectionString(); }

private:
    QTemporaryDir m_dir;
};

// One folder per size, kept for every figure of the run.
inline CallsFolder& callsFolder(int rows)
{
    static std::map<int, std::unique_ptr<CallsFolder>> folders;
    auto& f = folders[rows];
    if (!f)
        f = std::make_unique<CallsFolder>(rows);
    return *f;
}

// A line of scripts/bench's table for a figure: its step's name and its goal. A child puts
// "floor_ms=<ms>" (SQLite's own query on the same file) among its details for the floor; a
// detail "<key>=<ms>" named by `detailKey` is a further step of its own.
struct TableStep {
    TableStep(QString step, QString stepGoal, QString floor, QString detail = {},
              QString floorDetail = QStringLiteral("floor_ms"))
        : name(std::move(step))
        , goal(std::move(stepGoal))
        , floorWhat(std::move(floor))
        , detailKey(std::move(detail))
        , floorKey(std::move(floorDetail))
    {
    }
    QString name;
    QString goal;
    QString floorWhat; // what the floor reads
    QString detailKey; // empty: the figure itself
    QString floorKey;
};

// Runs `figure` over the program folder `folder` in five fresh processes ("--child <figure>
// <rows> <folder> <extra...>"); the benchmark's time is the fastest, "goal_ratio" the goal over
// it (above 1 meets the goal), "peak_mb" the highest peak. Each table step prints the fastest
// of its time and of its floor over the runs, its name followed by ", <size>" unless size is
// empty.
inline void measureInChildrenOn(benchmark::State& state, const QString& folder, const QString& size,
                                const char* figure, double goalMs, const QStringList& extra = {},
                                const std::vector<TableStep>& table = {})
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double best = 1e300;
        double peak = 0;
        QString detail;
        std::map<QString, double> fastest; // of each detail "<key>=<ms>"
        for (int run = 0; run < 5; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--child"), QString::fromLatin1(figure), QString::number(rows), folder}
                            + extra);
            child.waitForFinished(-1);
            const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
            const QString last = QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last());
            if (!last.startsWith(QLatin1String("FIGURE "))) {
                state.SkipWithError(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(figure), last)));
                return;
            }
            const QStringList parts = last.split(QLatin1Char(' '));
            best = std::min(best, parts.value(1).toDouble());
            peak = std::max(peak, parts.value(2).toDouble());
            detail = parts.mid(3).join(QLatin1Char(' '));
            for (const QString& item : parts.mid(3)) {
                const qsizetype equals = item.indexOf(QLatin1Char('='));
                bool number = false;
                const double value = item.mid(equals + 1).toDouble(&number);
                if (equals > 0 && number) {
                    const QString key = item.left(equals);
                    fastest[key] = fastest.count(key) ? std::min(fastest[key], value) : value;
                }
            }
        }
        state.SetIterationTime(best / 1000);
        state.counters["ms"] = best;
        state.counters["goal_ratio"] = goalMs / best;
        state.counters["peak_mb"] = peak;
        if (!detail.isEmpty())
            state.SetLabel(detail.toStdString());
        for (const TableStep& step : table) {
            const double ms = step.detailKey.isEmpty() ? best : fastest[step.detailKey];
            QString goal = step.goal;
            if (fastest.count(step.floorKey))
                goal += QStringLiteral(" / floor %1 ms (%2)").arg(fastest[step.floorKey], 0, 'f', 1).arg(step.floorWhat);
            const QString name = size.isEmpty() ? step.name : QStringLiteral("%1, %2").arg(step.name, size);
            printTableRow(qPrintable(name), ms, peak, qPrintable(goal));
        }
    }
}

// The same over the calls file of `rows` calls (callsFolder).
inline void measureInChildren(benchmark::State& state, const char* figure, double goalMs,
                              const QStringList& extra = {}, const std::vector<TableStep>& table = {})
{
    const int rows = static_cast<int>(state.range(0));
    const QString size = rows >= 1000000 ? QStringLiteral("%1M calls").arg(rows / 1000000)
                                         : QStringLiteral("%1k calls").arg(rows / 1000);
    measureInChildrenOn(state, callsFolder(rows).path(), size, figure, goalMs, extra, table);
}

// Points this child's program folder database at the parent's file (a hard link: the file is
// closed in the parent and only one child runs at a time).
inline bool linkCallsFile(const QString& programFolder, const QString& sourceFolder)
{
    const QString target = QDir(programFolder).filePath(QStringLiteral("DB/VELMORA.MDB"));
    QDir(programFolder).mkpath(QStringLiteral("DB"));
    QFile::remove(target);
    const QString source = QDir(sourceFolder).filePath(QStringLiteral("DB/VELMORA.MDB"));
    return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// The end of a bench's main: "--child <args...>" measures one figure in this process, a fresh
// child of measureInChildren (runChild gets the arguments after "--child"; an exception is told
// as the child's failure); anything else runs the benchmarks.
template <typename RunChild>
int runChildOrBenchmarks(int argc, char** argv, int childArgs, RunChild runChild)
{
    if (argc >= 2 + childArgs && QByteArray(argv[1]) == "--child") {
        try {
            return runChild(argv + 2) ? 0 : 1;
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

} // namespace velmora::bench
