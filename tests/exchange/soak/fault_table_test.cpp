// Faults that once lost or doubled money, as one table. Each row sends records through the
// DS200 stand-in on a pseudo-terminal into the main window with its real handlers on a real
// SQLite file, injects its fault, clears it, and checks SANTRAL, ADISYON and FOLYOISL: their
// counts and sums must be those of the records sent, each booked exactly once.
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SqlHelpers.h"
#include "exchange/data/TFDM.h"
#include "exchange/link/FrameReceiver.h"
#include "support/LinkFixture.h"
#include "support/MainWindowOptions.h"
#include "exchange/link/LinkSession.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/ui/TFMain.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolderLock.h"
#include "support/FsdmTestEnvironment.h"
#include "support/KillableHandlers.h"
#include "support/ds200/Ds200Records.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/LoadHotel.h"
#include "support/load/LoadRecords.h"
#include "BuildPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDevice>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::Ds200Stub;
using test::KillableHandlers;

// What the records left in the hotel's tables.
struct Booked {
    int santral = 0;
    double santralSum = 0;
    int adisyon = 0;
    double adisyonSum = 0;
    int folyoisl = 0;
    double folyoislSum = 0;

    Booked& operator+=(const Booked& o)
    {
        santral += o.santral;
        santralSum += o.santralSum;
        adisyon += o.adisyon;
        adisyonSum += o.adisyonSum;
        folyoisl += o.folyoisl;
        folyoislSum += o.folyoislSum;
        return *this;
    }
    Booked operator-(const Booked& o) const
    {
        return {santral - o.santral,   santralSum - o.santralSum, adisyon - o.adisyon,
                adisyonSum - o.adisyonSum, folyoisl - o.folyoisl, folyoislSum - o.folyoislSum};
    }
    std::string text() const
    {
        return QStringLiteral("SANTRAL %1 (%2), ADISYON %3 (%4), FOLYOISL %5 (%6)")
            .arg(santral)
            .arg(santralSum, 0, 'f', 2)
            .arg(adisyon)
            .arg(adisyonSum, 0, 'f', 2)
            .arg(folyoisl)
            .arg(folyoislSum, 0, 'f', 2)
            .toStdString();
    }
    friend bool operator==(const Booked& a, const Booked& b) { return a.text() == b.text(); }
};

sqlite3* handleOf(TVelmoraDB& db)
{
    const QVariant handle = db.database().driver()->handle();
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A writer that fails the writes, the syncs or the reserving of room of the frame-list files.
class FailingJournal : public FileWriter {
public:
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        return !(failWrites && file.fileName().endsWith(QLatin1String(".snt"))) && FileWriter::write(file, bytes);
    }
    bool sync(QFileDevice& file) override
    {
        return !(failSyncs && file.fileName().endsWith(QLatin1String(".snt"))) && FileWriter::sync(file);
    }
    bool reserve(QFileDevice& file, qint64 bytes) override
    {
        return !(failReserves && file.fileName().endsWith(QLatin1String(".snt"))) && FileWriter::reserve(file, bytes);
    }
    bool failWrites = false;
    bool failSyncs = false;
    bool failReserves = false;
};

// A disk that loses power: each file the program wrote is kept as it was at its last sync
// (a new content written aside counts for its file once synced), and one never synced is gone.
class PowerCutDisk : public FileWriter {
public:
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        written.insert(targetOf(file.fileName()));
        return FileWriter::write(file, bytes);
    }
    bool sync(QFileDevice& file) override
    {
        if (!FileWriter::sync(file))
            return false;
        QFile now(file.fileName());
        if (now.open(QIODevice::ReadOnly))
            synced.insert(targetOf(file.fileName()), now.readAll());
        return true;
    }
    // "<file>.XXXXXX.new" is the new content of <file>.
    static QString targetOf(const QString& path)
    {
        static const QRegularExpression aside(QStringLiteral("\\.[A-Za-z0-9]{6}\\.new$"));
        return QString(path).remove(aside);
    }
    // The files as the disk has them after the cut.
    void cut() const
    {
        for (const QString& path : written) {
            if (synced.contains(path))
                continue;
            QFile::remove(path);
        }
        for (auto it = synced.cbegin(); it != synced.cend(); ++it) {
            QFile file(it.key());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(it.value()), it.value().size());
        }
    }

    QSet<QString> written;
    QMap<QString, QByteArray> synced;
};

// One program folder with a hotel, the stand-in on its line and the main window on it.
class ExchangeRun {
public:
    ExchangeRun()
    {
        test::LoadHotel::seed(env.db());
        test::writeBookingSettings();
        fdm.reset(createExchangeDataModule());
        Ds200Stub::Options options;
        options.resendUnacknowledged = true;
        options.replyTimeoutMs = 300;
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), options);
        runner = std::make_unique<test::Ds200StubRunner>(*stub);
        openWindow();
    }

    void openWindow()
    {
        window = std::make_unique<TFMain>(test::windowOptions([this](DayListStore& store) {
            auto created = std::make_unique<KillableHandlers>(std::make_unique<ExchangeRecordHandlers>(*FDM, store),
                                                              [this] { atKill = programFiles(); });
            killable = created.get();
            return created;
        }));
        // The test runs every dispatcher tick itself, between moves of the clock.
        window->runtime().TimerGenelDosya().stop();
        window->runtime().tmData().stop();
        env.clock().setAutoAdvance(1);
        window->show();
        env.clock().setAutoAdvance(0);
    }

    // Runs the event loop with a receiver tick every slice until done() holds (false after 30 s).
    bool pump(const std::function<bool()>& done)
    {
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > 30000)
                return false;
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
            window->runtime().linkSession().tick();
        }
        return true;
    }

    void sendAll(const QList<QByteArray>& records, Ds200Stub::Fault fault = Ds200Stub::Fault::None)
    {
        for (const QByteArray& record : records)
            stub->sendRecord(record, fault);
    }
    bool acknowledged(int records)
    {
        return pump([&] { return stub->acknowledgedRecords() >= records && stub->drained(); });
    }
    // A dispatcher tick; `laterMs` on the clock first.
    void tick(qint64 laterMs = 0)
    {
        env.clock().advance(laterMs);
        window->runtime().TimerGenelDosyaTimer();
    }
    // Ticks until nothing waits, each 10 min after the last: a pending record's longest pause.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            tick(10 * 60 * 1000 + 1);
    }
    int pending() { return window->runtime().dispatcher().pendingCount(); }

    Booked booked()
    {
        const auto sum = [this](const char* sql) {
            const QueryResult result = env.db().execute(QString::fromLatin1(sql));
            return std::make_pair(result.rows.at(0).at(0).toInt(), result.rows.at(0).at(1).toDouble());
        };
        Booked b;
        std::tie(b.santral, b.santralSum) = sum("SELECT COUNT(*), IFNULL(SUM(FIYAT),0) FROM SANTRAL");
        std::tie(b.adisyon, b.adisyonSum) = sum("SELECT COUNT(*), IFNULL(SUM(TOPLAM),0) FROM ADISYON");
        std::tie(b.folyoisl, b.folyoislSum) = sum("SELECT COUNT(*), IFNULL(SUM(BORC),0) FROM FOLYOISL");
        return b;
    }

    // SQLite's own statement, past the program's translator: the fault is the test's.
    void exec(const QString& sql)
    {
        env.db().ensureConnected();
        QSqlQuery query(env.db().database());
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }

    QMap<QString, QByteArray> programFiles()
    {
        QMap<QString, QByteArray> files;
        const QDir home(env.folder().path());
        for (const char* folder : {"Actions", "Errors"}) {
            QDirIterator it(home.filePath(QLatin1String(folder)), QDir::Files);
            while (it.hasNext()) {
                const QString relative = home.relativeFilePath(it.next());
                files.insert(relative, env.folder().readFile(relative));
            }
        }
        return files;
    }

    // The program dies now and starts again on what it left on the disk.
    void killAndRestart()
    {
        atKill = programFiles();
        killable->killAfter(0);
        window.reset();
        for (const char* folder : {"Actions", "Errors"})
            QDir(env.folder().filePath(QLatin1String(folder))).removeRecursively();
        for (auto it = atKill.cbegin(); it != atKill.cend(); ++it)
            env.folder().writeFile(it.key(), it.value());
        fdm.reset();
        env.restart();
        fdm.reset(createExchangeDataModule());
        openWindow();
    }

    // The program dies after `bookings` further bookings of a tick and starts again on what
    // it left on the disk.
    void killWithinATickAndRestart(int bookings)
    {
        killable->killAfter(bookings);
        window->runtime().TimerGenelDosyaTimer();
        restartFromKill();
    }

    // The program dies between the commit of the tick's `booking`th booking and its mark;
    // whileDown runs before the next start.
    void killAfterCommitAndRestart(int booking, const std::function<void()>& whileDown = {})
    {
        killable->killAfterCommit(booking);
        window->runtime().TimerGenelDosyaTimer();
        ASSERT_TRUE(killable->killed());
        if (whileDown)
            whileDown();
        restartFromKill();
    }

    // The power goes: the program is gone and the files are as the disk kept them.
    void powerCutAndRestart(const PowerCutDisk& disk)
    {
        killable->killAfter(0);
        window.reset();
        disk.cut();
        fdm.reset();
        env.restart();
        fdm.reset(createExchangeDataModule());
        openWindow();
    }

    void restartFromKill()
    {
        window.reset();
        for (const char* folder : {"Actions", "Errors"})
            QDir(env.folder().filePath(QLatin1String(folder))).removeRecursively();
        for (auto it = atKill.cbegin(); it != atKill.cend(); ++it)
            env.folder().writeFile(it.key(), it.value());
        fdm.reset();
        env.restart();
        fdm.reset(createExchangeDataModule());
        openWindow();
    }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    std::unique_ptr<TFDM> fdm;
    test::PtyPair pty;
    test::ScopedEnv device{"VELMORA_COM2", pty.slavePath().toLocal8Bit()};
    std::unique_ptr<Ds200Stub> stub;
    std::unique_ptr<test::Ds200StubRunner> runner;
    std::unique_ptr<TFMain> window;
    KillableHandlers* killable = nullptr;
    QMap<QString, QByteArray> atKill;
};

// What each record leaves when nothing fails: one run, each record alone.
Booked expectedOf(const QList<QByteArray>& records)
{
    static std::map<QByteArray, Booked> alone;
    QList<QByteArray> missing;
    for (const QByteArray& record : records) {
        if (!alone.count(record) && !missing.contains(record))
            missing << record;
    }
    if (!missing.isEmpty()) {
        ExchangeRun reference;
        for (const QByteArray& record : std::as_const(missing)) {
            const Booked before = reference.booked();
            const int acknowledged = reference.stub->acknowledgedRecords();
            reference.sendAll({record});
            EXPECT_TRUE(reference.acknowledged(acknowledged + 1));
            reference.tick(60000); // past the resend window: the next record is new
            alone[record] = reference.booked() - before;
        }
    }
    Booked total;
    for (const QByteArray& record : records)
        total += alone[record];
    return total;
}

QString programPath()
{
    return velmora::buildpaths::program();
}

const QList<QByteArray> Mixed = [] {
    QList<QByteArray> records;
    for (int n = 0; n < 8; ++n)
        records << test::LoadRecords::mixed(n);
    return records;
}();

struct Row {
    const char* name;
    QList<QByteArray> records; // what the exchange had acknowledged in the end
    std::function<void(ExchangeRun&)> run;
};

TEST(FaultTable, EveryAcknowledgedRecordIsBookedExactlyOnce)
{
    const QByteArray sale = test::Ds200Records::minibar(5);
    const QByteArray call = test::Ds200Records::call(6);
    const QByteArray status = test::Ds200Records::roomStatus(1); // room 102 clean
    const Row rows[] = {
        {"a table missing for one tick", Mixed,
         [](ExchangeRun& r) {
             r.sendAll(Mixed);
             ASSERT_TRUE(r.acknowledged(8));
             r.exec(QStringLiteral("ALTER TABLE FOLYOISL RENAME TO FOLYOISL_GONE"));
             r.tick();
             EXPECT_GT(r.pending(), 0);
             r.exec(QStringLiteral("ALTER TABLE FOLYOISL_GONE RENAME TO FOLYOISL"));
         }},
        {"the file locked past the busy time-out", Mixed,
         [](ExchangeRun& r) {
             r.sendAll(Mixed);
             ASSERT_TRUE(r.acknowledged(8));
             const std::unique_ptr<TVelmoraDB> holder = r.env.openSecondConnection(QStringLiteral("HOLDER"));
             ASSERT_TRUE(QSqlQuery(holder->database()).exec(QStringLiteral("BEGIN EXCLUSIVE")));
             for (TVelmoraDB* db : {&r.env.db(), &r.fdm->DB}) {
                 db->ensureConnected();
                 sqlite3_busy_timeout(handleOf(*db), 20);
             }
             r.tick();
             EXPECT_GT(r.pending(), 0);
             QSqlQuery(holder->database()).exec(QStringLiteral("COMMIT"));
             for (TVelmoraDB* db : {&r.env.db(), &r.fdm->DB}) {
                 if (db->connected()) // a connection opened again has its own time-out
                     sqlite3_busy_timeout(handleOf(*db), 5000);
             }
         }},
        {"a write of the frame list failing", Mixed,
         [](ExchangeRun& r) {
             FailingJournal journal;
             journal.failWrites = true;
             {
                 ScopedFileWriter scope(journal);
                 r.sendAll(Mixed);
                 ASSERT_TRUE(r.pump([&] { return r.stub->resentRecords() >= 2; }));
                 EXPECT_EQ(r.stub->acknowledgedRecords(), 0); // no ACK for a line not kept
             }
             ASSERT_TRUE(r.acknowledged(8));
         }},
        {"a sync of the frame list failing", Mixed,
         [](ExchangeRun& r) {
             FailingJournal journal;
             journal.failSyncs = true;
             {
                 ScopedFileWriter scope(journal);
                 r.sendAll(Mixed);
                 ASSERT_TRUE(r.pump([&] { return r.stub->resentRecords() >= 2; }));
                 EXPECT_EQ(r.stub->acknowledgedRecords(), 0);
             }
             ASSERT_TRUE(r.acknowledged(8));
         }},
        {"the disk full at a tick, then a kill", Mixed,
         [](ExchangeRun& r) {
             r.sendAll(Mixed);
             ASSERT_TRUE(r.acknowledged(8));
             FailingJournal full;
             full.failWrites = full.failReserves = true;
             {
                 ScopedFileWriter scope(full);
                 r.tick();
                 // Nothing is booked whose mark the frame list could not take.
                 EXPECT_EQ(r.booked().santral, 0);
                 r.killAndRestart();
             }
         }},
        {"a power cut after a tick, before its marks and day lines reach the disk", Mixed,
         [](ExchangeRun& r) {
             PowerCutDisk disk;
             {
                 ScopedFileWriter scope(disk);
                 r.sendAll(Mixed);
                 ASSERT_TRUE(r.acknowledged(8));
                 r.tick();
                 ASSERT_GT(r.booked().santral, 0);
             }
             // The booked lines' marks are not on the disk; their rows are.
             const QString frameList = r.window->runtime().dispatcher().frameList().join(QLatin1Char('\n'));
             r.powerCutAndRestart(disk);
             EXPECT_NE(r.window->runtime().dispatcher().frameList().join(QLatin1Char('\n')), frameList);
         }},
        {"a kill within a tick", Mixed,
         [](ExchangeRun& r) {
             r.sendAll(Mixed);
             ASSERT_TRUE(r.acknowledged(8));
             std::mt19937 random(20071228);
             r.killWithinATickAndRestart(int(random() % 7) + 1);
         }},
        {"a day change with pending lines", Mixed,
         [](ExchangeRun& r) {
             r.sendAll(Mixed);
             ASSERT_TRUE(r.acknowledged(8));
             r.exec(QStringLiteral("ALTER TABLE FOLYOISL RENAME TO FOLYOISL_GONE"));
             r.tick();
             ASSERT_GT(r.pending(), 0);
             r.exec(QStringLiteral("UPDATE PTARIH SET TARIH = '2024-03-16 00:00:00'"));
             r.tick();
             r.exec(QStringLiteral("ALTER TABLE FOLYOISL_GONE RENAME TO FOLYOISL"));
             r.settle();
             // A restart on the new day books nothing again.
             r.window.reset();
             r.openWindow();
         }},
        {"two equal minibar records and two equal calls 5 minutes apart", {sale, call, sale, call},
         [&sale, &call](ExchangeRun& r) {
             r.sendAll({sale, call});
             ASSERT_TRUE(r.acknowledged(2));
             r.tick(5 * 60 * 1000);
             r.sendAll({sale, call});
             ASSERT_TRUE(r.acknowledged(4));
         }},
        {"a kill between a booking's commit and its mark", {sale, status, sale},
         [&status, &sale](ExchangeRun& r) {
             // Two equal sales of one minute are two sales (a record between, so the second is
             // no resend of the first).
             r.sendAll({sale, status, sale});
             ASSERT_TRUE(r.acknowledged(3));
             // Newest first: the second sale is committed and the program is gone.
             r.killAfterCommitAndRestart(1);
             // A sale, then the status is committed and the program is gone; the front
             // office sets the room's status meanwhile, which a second booking would undo.
             r.killAfterCommitAndRestart(2, [&r] {
                 r.exec(QStringLiteral("UPDATE ODALAR SET DURUM='KIRLI' WHERE ODANO='102'"));
             });
             r.settle();
             EXPECT_EQ(r.env.db().execute(QStringLiteral("SELECT DURUM FROM ODALAR WHERE ODANO='102'"))
                           .rows.at(0)
                           .at(0)
                           .toString(),
                       QStringLiteral("KIRLI"));
             const QStringList marked = r.window->runtime().dispatcher().frameList().filter(QStringLiteral(">>S: <STX>"));
             EXPECT_EQ(marked.size(), 3);
         }},
        {"a resend of the last frame", Mixed,
         [](ExchangeRun& r) {
             r.sendAll(Mixed, Ds200Stub::Fault::LostAck);
             ASSERT_TRUE(r.acknowledged(8));
             EXPECT_GE(r.stub->resentRecords(), 8);
         }},
        {"a second instance", Mixed,
         [](ExchangeRun& r) {
             ProgramFolderLock lock; // as the program block holds it
             ASSERT_TRUE(lock.tryLock());
             r.sendAll(Mixed);
             ASSERT_TRUE(r.acknowledged(8));
             QProcess second;
             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
             environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
             environment.insert(QStringLiteral("VELMORA_HOME"), r.env.folder().path());
             second.setProcessEnvironment(environment);
             ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << programPath().toStdString();
             second.start(programPath(), {});
             ASSERT_TRUE(second.waitForStarted());
             QByteArray said;
             EXPECT_TRUE(r.pump([&] {
                 said += second.readAllStandardError();
                 return said.contains("zaten") || second.state() == QProcess::NotRunning;
             }));
             second.kill();
             second.waitForFinished();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Booked expected = expectedOf(row.records);
        ExchangeRun run;
        row.run(run);
        if (::testing::Test::HasFatalFailure())
            return;
        run.settle();
        EXPECT_EQ(run.booked(), expected) << run.booked().text() << "\nexpected " << expected.text();
        EXPECT_EQ(run.pending(), 0);
    }
}

} // namespace
} // namespace velmora
