/*
 * Drives one soak: it seeds a hotel folder, queues records with line faults on a pseudo-terminal,
 * starts the program as a separate process and disturbs it while the records flow. The main loop
 * in run() compares the acknowledged count with a share of the total for each chosen fault and
 * runs that phase in place, while the pass lambda keeps sampling memory and progress. The helpers
 * ahead of it recognise ticks by file identity, run raw SQL and supply a disk that can be filled.
 * Once the exchange is drained, the run waits for the bookings to settle, compares counts and
 * sums, and turns the outcome into the exit code.
 */
#include "SoakRun.h"

#include "core/data/TVelmoraDB.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/LoadCounts.h"
#include "support/load/LoadHotel.h"
#include "support/load/LoadRecords.h"
#include "support/load/ProgramProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace velmora::soak {
namespace {

using test::Ds200Stub;
using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void say(const QString& text)
{
    // Flushed line by line, so that progress shows at once even when the output goes to a pipe or
    // a log file.
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The dispatcher's ticks seen from outside: a tick that books calls replaces the calls day
// file whole (a new file); nothing else does.
class TickWatch {
public:
    explicit TickWatch(QString actionsFolder) : m_folder(std::move(actionsFolder)) {}

    // Polls; true when the calls day file was replaced since the last poll.
    bool replaced()
    {
        // The default order is by name, so with several day files the first name is the one
        // watched.
        const QStringList lists = QDir(m_folder).entryList({QStringLiteral("*.grs")}, QDir::Files);
        if (lists.isEmpty())
            return false;
        struct stat info {};
        if (::stat(QDir(m_folder).filePath(lists.first()).toLocal8Bit().constData(), &info) != 0)
            return false;
        // Inode 0 stands for "nothing seen yet": the first successful poll just records the file
        // and returns false. A rewrite in place keeps the inode and goes unnoticed; a new file
        // under the name changes it.
        const bool changed = m_inode != 0 && info.st_ino != m_inode;
        m_inode = info.st_ino;
        return changed;
    }

private:
    QString m_folder;
    ino_t m_inode = 0;
};

// A statement of SQLite's own on the program's database file, past the program's translator,
// from the soak's connection (which knows the collation and functions the schema uses).
bool onDatabase(TVelmoraDB& db, const QString& sql)
{
    db.ensureConnected();
    QSqlQuery query(db.database());
    // Failure is printed with the statement and handed back, so the caller decides whether the run
    // can go on.
    const bool done = query.exec(sql);
    if (!done)
        say(QStringLiteral("soak: ") + sql + QStringLiteral(": ") + query.lastError().text());
    return done;
}

// SUM of one column of the program's database.
double sumOf(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    // A failed query gives -1. The callers wrap their sums in IFNULL, so an empty table gives 0
    // and stays distinct from a failure.
    return query.exec(sql) && query.next() ? query.value(0).toDouble() : -1;
}

// A small file system of its own for the day files, so the soak can fill it up.
class SmallDisk {
public:
    // Makes the folder in any case, but mounts only when wanted. Mounting needs privileges; a
    // non-zero exit or a mount command that can't be started leaves mounted() false, and the
    // caller then leaves the disk-full phase out.
    SmallDisk(const QString& path, int megabytes, bool wanted) : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = wanted && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                QStringLiteral("-o"),
                                                                QStringLiteral("size=%1m").arg(megabytes),
                                                                QStringLiteral("tmpfs"), path})
            == 0;
    }
    ~SmallDisk()
    {
        // The lazy unmount detaches the folder even when a file on it is still open.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }
    bool mounted() const { return m_mounted; }
    // Fills the free space but for `leaveBytes`; the bytes written.
    qint64 fill(qint64 leaveBytes = 0)
    {
        QFile filler(QDir(m_path).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return 0;
        const QByteArray block(4096, 'x');
        qint64 written = 0;
        for (;;) {
            // The flush hands each block to the file system at once; otherwise QFile's buffer
            // would hide the moment when space runs out. A last, partly written block isn't
            // counted in the result.
            if (filler.write(block) != block.size() || !filler.flush())
                break;
            written += block.size();
        }
        filler.close();
        // Cutting the filler's tail gives back the wanted room: a filler of 1,048,576 bytes with
        // leaveBytes 8,192 shrinks to 1,040,384. The returned count stays that of the bytes
        // written before the cut.
        if (leaveBytes > 0)
            filler.resize(std::max<qint64>(0, filler.size() - leaveBytes));
        return written;
    }
    void free() { QFile::remove(QDir(m_path).filePath(QStringLiteral("filler"))); }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace

SoakRun::SoakRun(SoakOptions options)
    : m_options(std::move(options))
{
}

int SoakRun::run()
{
    const SoakOptions& o = m_options;
    const auto has = [&o](const char* fault) { return o.faults.contains(QLatin1String(fault)); };
    const auto started = SteadyClock::now();
    say(QStringLiteral("soak: faults %1").arg(o.faults.join(QLatin1Char(','))));
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    test::LoadHotel::seed(env.db());
    const QString folder = env.folder().path();
    const QString actions = QDir(folder).filePath(QStringLiteral("Actions"));
    // Mounted before the program starts, so its day files are created on the small disk. Being
    // declared after env, it is also unmounted before env is destroyed.
    SmallDisk disk(actions, 32, has("disk"));
    if (has("disk")) {
        say(disk.mounted() ? QStringLiteral("soak: day files on a 32 MB tmpfs of their own")
                           : QStringLiteral("soak: no tmpfs could be mounted; the disk-full phase is left out"));
    }

    test::PtyPair pty;
    Ds200Stub::Options lineOptions;
    lineOptions.bytesPerSecond = o.bytesPerSecond;
    lineOptions.resendUnacknowledged = true;
    lineOptions.replyTimeoutMs = 6000; // past the program's 5,000 ms frame time-out
    Ds200Stub exchange(pty.masterFd(), lineOptions);
    test::Ds200StubRunner runner(exchange);
    QMap<Ds200Stub::Fault, int> faults;
    // The whole load is queued before the program runs. Record and fault both come from the index
    // n; the tally per fault serves the report below.
    for (int n = 0; n < o.records; ++n) {
        const Ds200Stub::Fault fault = test::LoadRecords::faultOf(n, o.faultEvery);
        ++faults[fault];
        exchange.sendRecord(test::LoadRecords::mixed(n), fault);
    }
    say(QStringLiteral("soak: %1 records at %2 bytes/s; faults: %3 wrong checksums, %4 cut off, %5 lost answers")
            .arg(o.records)
            .arg(o.bytesPerSecond)
            .arg(faults.value(Ds200Stub::Fault::WrongChecksum))
            .arg(faults.value(Ds200Stub::Fault::CutOff))
            .arg(faults.value(Ds200Stub::Fault::LostAck)));

    test::ProgramProcess program(o.program, folder, pty.slavePath(), QDir(folder).filePath(QStringLiteral("program.log")));
    if (!program.start()) {
        say(QStringLiteral("soak: the program did not start"));
        return 1;
    }

    TickWatch ticks(actions);
    // Memory is first measured once start-up allocations have settled: 10,000 records give a
    // warm-up of 200, and anything up to 5,000 gives the minimum of 100.
    const int warmUp = std::max(100, o.records / 50);
    qint64 baselineKb = 0;
    qint64 peakKb = 0;
    qint64 beforeKillKb = 0;
    qint64 restartKb = 0;
    bool locked = false;
    bool renamed = false;
    bool diskFull = false;
    bool sizeLimited = false;
    bool killed = false;
    int kills = 0;
    bool secondStarted = false;
    // Starts as true so that a run without the "second" fault isn't failed by the check at the
    // end.
    bool secondRefused = true;
    // -1 means not restarted yet, since 0 is a possible acknowledged count.
    int restartAcked = -1;
    int killAcked = 0;
    double longestStallDuringLock = 0;
    auto lastProgress = SteadyClock::now();

    // One pass of the watch loop: events, memory, progress.
    const auto pass = [&](int sleepMs) {
        QCoreApplication::processEvents();
        QThread::msleep(sleepMs);
        const int acked = exchange.acknowledgedRecords();
        const qint64 kb = program.residentKb();
        // The baseline is taken once, from the first process; after a kill it is no longer set,
        // because a fresh process would give a figure from another starting point.
        if (baselineKb == 0 && !killed && acked >= warmUp)
            baselineKb = kb;
        if (baselineKb > 0)
            peakKb = std::max(peakKb, kb);
        if (secondsSince(lastProgress) >= 30) {
            lastProgress = SteadyClock::now();
            say(QStringLiteral("soak: %1 s, %2/%3 records acknowledged, %4 sent again, program %5 kB")
                    .arg(int(secondsSince(started)))
                    .arg(acked)
                    .arg(o.records)
                    .arg(exchange.resentRecords())
                    .arg(kb));
        }
        return acked;
    };
    // Waits for the start of a dispatcher tick (at most 15 s).
    const auto awaitTick = [&] {
        const auto from = SteadyClock::now();
        // This poll swallows a replacement that happened before the wait began; without it an old
        // tick would pass for a new one. When no tick shows within 15 s, the current time is
        // returned all the same and the caller goes on.
        ticks.replaced();
        while (!ticks.replaced() && secondsSince(from) < 15)
            pass(5);
        return SteadyClock::now();
    };

    // Each fault has a flag or counter that keeps it from running again, and its share decides
    // when it is due: lockAt 0.3 of 10,000 records is 3,000 acknowledged. Phases block the loop,
    // so they don't overlap, and acked keeps its value from the top of the pass while they run.
    while (!exchange.drained()) {
        const int acked = pass(100);
        if (!program.running()) {
            say(QStringLiteral("soak: the program stopped by itself"));
            return 1;
        }
        if (has("lock") && !locked && acked >= o.records * o.lockAt) {
            // Locked from a second before the next tick until lockMs later: that tick waits.
            locked = true;
            const auto tick = awaitTick();
            // Ticks come every 5 s, so 4 s after one leaves a second before the next. With lockMs
            // 3000 the lock covers seconds 4 to 7, and the tick due at 5 meets it.
            while (secondsSince(tick) < 4.0)
                pass(10);
            QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("SOAKLOCK"));
            lock.setDatabaseName(QDir(folder).filePath(QStringLiteral("DB/VELMORA.MDB")));
            // The program may be writing at this moment; SQLite then retries for up to 5 s before
            // the exclusive lock is given up.
            lock.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (lock.open() && QSqlQuery(lock).exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
                const auto from = SteadyClock::now();
                int lastAcked = exchange.acknowledgedRecords();
                auto lastChange = from;
                // Watching goes on for a second after the release, so that the first answer after
                // the lock still counts in the stall figure.
                while (secondsSince(from) * 1000 < o.lockMs + 1000) {
                    // The isOpen() test makes the commit happen once; later passes find the
                    // connection closed.
                    if (secondsSince(from) * 1000 >= o.lockMs && lock.isOpen()) {
                        QSqlQuery(lock).exec(QStringLiteral("COMMIT"));
                        lock.close();
                    }
                    const int now = pass(10);
                    if (now != lastAcked) {
                        longestStallDuringLock = std::max(longestStallDuringLock,
                                                          std::chrono::duration<double>(SteadyClock::now() - lastChange).count());
                        lastAcked = now;
                        lastChange = SteadyClock::now();
                    }
                }
                // The stretch since the last change is still open when the loop ends. Without this
                // step a line that never moved again would show no stall.
                longestStallDuringLock = std::max(longestStallDuringLock,
                                                  std::chrono::duration<double>(SteadyClock::now() - lastChange).count());
                if (lock.isOpen()) {
                    QSqlQuery(lock).exec(QStringLiteral("COMMIT"));
                    lock.close();
                }
                say(QStringLiteral("soak: database locked for %1 ms; the line waited up to %2 ms for an answer meanwhile")
                        .arg(o.lockMs)
                        .arg(int(longestStallDuringLock * 1000)));
            } else {
                say(QStringLiteral("soak: could not lock the database"));
            }
            // Qt wants no QSqlDatabase object to hold the connection when it is removed, so the
            // handle is emptied first.
            lock = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("SOAKLOCK"));
        }
        if (has("rename") && !renamed && acked >= o.records * o.renameAt) {
            // A table the bookings need is away for 30 s: its records wait and are booked later.
            renamed = true;
            // If either rename fails the run ends with 1, since the bookings could no longer be
            // judged against the expected figures.
            const bool away = onDatabase(env.db(), QStringLiteral("ALTER TABLE FOLYOISL RENAME TO FOLYOISL_SOAK"));
            const int before = exchange.acknowledgedRecords();
            const auto from = SteadyClock::now();
            while (secondsSince(from) < 30)
                pass(50);
            const bool back = onDatabase(env.db(), QStringLiteral("ALTER TABLE FOLYOISL_SOAK RENAME TO FOLYOISL"));
            say(QStringLiteral("soak: FOLYOISL renamed for 30 s (%1, %2); %3 records acknowledged meanwhile")
                    .arg(away ? QStringLiteral("renamed") : QStringLiteral("NOT renamed"),
                         back ? QStringLiteral("back") : QStringLiteral("NOT back"))
                    .arg(exchange.acknowledgedRecords() - before));
            if (!away || !back)
                return 1;
        }
        if (disk.mounted() && !diskFull && acked >= o.records * o.diskFullAt) {
            // The day files' disk is full for 20 s: nothing is acknowledged that was not kept.
            diskFull = true;
            const int before = exchange.acknowledgedRecords();
            const int resentBefore = exchange.resentRecords();
            const qint64 filled = disk.fill();
            const auto from = SteadyClock::now();
            while (secondsSince(from) < 20)
                pass(50);
            const int duringFull = exchange.acknowledgedRecords() - before;
            disk.free();
            say(QStringLiteral("soak: day files' disk full for 20 s (%1 kB filled): %2 records acknowledged "
                               "meanwhile, %3 sent again")
                    .arg(filled / 1024)
                    .arg(duringFull)
                    .arg(exchange.resentRecords() - resentBefore));
        }
        if (has("fsize") && !sizeLimited && acked >= o.records * o.fileSizeAt) {
            // No file of the program grows past the frame list's size for 20 s: a full disk
            // for the database, its log and the day files at once.
            sizeLimited = true;
            const QFileInfoList lists = QDir(actions).entryInfoList({QStringLiteral("*.snt")}, QDir::Files);
            // The limit is the size of the first *.snt file, or 0 when there is none, in which
            // case no file can grow at all.
            const rlim_t limit = lists.isEmpty() ? 0 : rlim_t(lists.first().size());
            // Just the soft limit is lowered. The hard limit stays unlimited, which lets the soft
            // one be raised again afterwards without extra privileges. On Linux a write beyond the
            // limit also raises SIGXFSZ, which ends a process that neither handles nor ignores it.
            const rlimit limited{limit, RLIM_INFINITY};
            const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
            const int before = exchange.acknowledgedRecords();
            const int resentBefore = exchange.resentRecords();
            if (::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, &limited, nullptr) != 0) {
                say(QStringLiteral("soak: the program's file-size limit could not be set"));
                return 1;
            }
            const auto from = SteadyClock::now();
            while (secondsSince(from) < 20)
                pass(50);
            ::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, &lifted, nullptr);
            say(QStringLiteral("soak: the program's files held at %1 bytes for 20 s: %2 records acknowledged "
                               "meanwhile, %3 sent again")
                    .arg(qulonglong(limit))
                    .arg(exchange.acknowledgedRecords() - before)
                    .arg(exchange.resentRecords() - resentBefore));
        }
        // Each further kill is due 5 % of the records later: with killAt 0.6 and 10,000 records
        // they come at 6,000, 6,500, 7,000 and so on.
        if (has("kill") && kills < o.kills && acked >= o.records * (o.killAt + kills * 0.05)) {
            // Killed a moment after a tick began, while its handlers book; a later kill
            // anywhere between two ticks, while frames come and are answered.
            killed = true;
            awaitTick();
            // Up to 199 ms after the tick for the first kill, up to 4,999 ms for the later ones,
            // which spreads them over the 5 s between ticks.
            QThread::msleep(std::rand() % (kills == 0 ? 200 : 5000));
            ++kills;
            // Memory has to be read before the kill, while the process still exists.
            beforeKillKb = program.residentKb();
            killAcked = exchange.acknowledgedRecords();
            program.kill();
            say(QStringLiteral("soak: program killed within a dispatcher tick at %1 records acknowledged (%2 kB)")
                    .arg(exchange.acknowledgedRecords())
                    .arg(beforeKillKb));
            QThread::msleep(2000);
            if (!program.start()) {
                say(QStringLiteral("soak: the program did not start again"));
                return 1;
            }
            restartAcked = exchange.acknowledgedRecords();
        }
        if (has("second") && !secondStarted && acked >= o.records * o.secondAt) {
            // A second program on the same folder and line: it must refuse and touch nothing.
            secondStarted = true;
            QProcess second;
            second.setProcessEnvironment(test::ProgramProcess::environment(folder, pty.slavePath()));
            second.setWorkingDirectory(folder);
            second.start(o.program, {});
            second.waitForStarted(10000);
            QByteArray said;
            const auto from = SteadyClock::now();
            // The refusal is recognised by the word "zaten" on standard error. pass() handles the
            // Qt events through which the output and the state of the process arrive, and the line
            // goes on being watched. Exiting without the word counts as not refused.
            while (second.state() != QProcess::NotRunning && !said.contains("zaten") && secondsSince(from) < 30) {
                pass(50);
                said += second.readAllStandardError();
            }
            said += second.readAllStandardError();
            secondRefused = said.contains("zaten");
            second.kill(); // its warning waits for a click
            second.waitForFinished(10000);
            say(QStringLiteral("soak: a second program on the folder %1 (%2)")
                    .arg(secondRefused ? QStringLiteral("refused to start") : QStringLiteral("did NOT refuse"),
                         QString::fromUtf8(said.trimmed())));
        }
        // The restarted process gets the same warm-up before it is measured: restarted at 6,000
        // with a warm-up of 200, it is read at 6,200.
        if (killed && restartKb == 0 && restartAcked >= 0 && acked >= restartAcked + warmUp)
            restartKb = program.residentKb();
    }
    say(QStringLiteral("soak: every record acknowledged after %1 s; waiting for the dispatcher")
            .arg(int(secondsSince(started))));

    // The dispatcher ticks every 5 s: wait until everything is booked, or nothing changes.
    const QSqlDatabase db = env.db().database();
    test::LoadCounts counts;
    QString lastReport;
    auto lastChange = SteadyClock::now();
    // Ends as soon as the counts match. Otherwise each change in the report restarts the 150 s
    // patience, so slow but steady booking isn't cut short; the mismatches left then fail the run.
    for (;;) {
        pass(1000);
        counts = test::LoadCounts::read(db, actions);
        if (counts.mismatches(o.records).isEmpty())
            break;
        if (counts.report() != lastReport) {
            lastReport = counts.report();
            lastChange = SteadyClock::now();
        } else if (secondsSince(lastChange) > 150) { // a pending record's pause may be 2 min
            break;
        }
    }
    // Read before stop(), as there is no process to measure afterwards.
    const qint64 endKb = program.residentKb();
    program.stop();

    QStringList mismatches = counts.mismatches(o.records);
    // Every call and sale reaches the folio with its amount, once.
    const double calls = sumOf(db, QStringLiteral("SELECT IFNULL(SUM(FIYAT),0) FROM SANTRAL"));
    const double sales = sumOf(db, QStringLiteral("SELECT IFNULL(SUM(TOPLAM),0) FROM ADISYON"));
    const double folio = sumOf(db, QStringLiteral("SELECT IFNULL(SUM(BORC),0) FROM FOLYOISL"));
    say(QStringLiteral("sums: SANTRAL FIYAT %1, ADISYON TOPLAM %2, FOLYOISL BORC %3")
            .arg(calls, 0, 'f', 2)
            .arg(sales, 0, 'f', 2)
            .arg(folio, 0, 'f', 2));
    // The sums are doubles, so they are compared within half a hundredth: calls of 120.50 and
    // sales of 80.25 need a folio of 200.75. A record booked twice or with a wrong amount shows up
    // here.
    if (std::abs(calls + sales - folio) > 0.005)
        mismatches << QStringLiteral("FOLYOISL BORC %1, expected calls and sales %2").arg(folio, 0, 'f', 2).arg(calls + sales, 0, 'f', 2);
    if (!secondRefused)
        mismatches << QStringLiteral("a second program on the folder was not refused");
    say(QStringLiteral("soak: done after %1 s").arg(int(secondsSince(started))));
    say(counts.report());
    say(QStringLiteral("records sent again by the exchange: %1").arg(exchange.resentRecords()));
    // A baseline of 50,000 kB and a peak of 58,000 kB give 0.16, printed as 16.0 % and within the
    // default limit of 0.2. Without a baseline, as in a run shorter than the warm-up, growth is 0.
    const double growth = baselineKb > 0 ? double(peakKb) / double(baselineKb) - 1.0 : 0.0;
    say(QStringLiteral("memory: %1 kB after %2 records, %3 kB before the kill, %4 kB after the restart, "
                       "%5 kB at the end, peak %6 kB: growth %7%")
            .arg(baselineKb)
            .arg(warmUp)
            .arg(beforeKillKb)
            .arg(restartKb)
            .arg(endKb)
            .arg(peakKb)
            .arg(growth * 100, 0, 'f', 1));
    // With one kill at 6,000 records, a warm-up of 200 and memory going from 50,000 to 51,160 kB,
    // this prints 1,160 * 1,000 / 5,800 = 200 kB. The condition also keeps the divisor above 0.
    if (baselineKb > 0 && killAcked > warmUp) {
        say(QStringLiteral("memory growth while the first run went on: %1 kB per 1,000 records")
                .arg(double(beforeKillKb - baselineKb) * 1000.0 / double(killAcked - warmUp), 0, 'f', 0));
    }
    bool passed = mismatches.isEmpty();
    for (const QString& m : mismatches)
        say(QStringLiteral("MISMATCH ") + m);
    if (growth > o.memoryGrowthLimit) {
        say(QStringLiteral("MEMORY grew past %1%").arg(o.memoryGrowthLimit * 100));
        passed = false;
    }
    say(passed ? QStringLiteral("soak: PASSED") : QStringLiteral("soak: FAILED"));
    if (!passed) {
        // Keep what the program left for a look.
        const QString kept = QDir::temp().filePath(QStringLiteral("velmora-soak-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(kept);
        // The trailing "/." copies the folder's contents, hidden files included. The copy is made
        // here because the small disk with the day files is still mounted until run() returns.
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), folder + QStringLiteral("/."), kept});
        say(QStringLiteral("soak: program folder copied to %1").arg(kept));
    }
    return passed ? 0 : 1;
}

} // namespace velmora::soak
