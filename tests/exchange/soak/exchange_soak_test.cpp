// The exchange under load and faults, in short: 500 records of every kind through the DS200
// stand-in on a pseudo-terminal into the main window with its real handlers, with wrong
// checksums, frames cut off mid-way, lost answers, the database locked by another connection
// and the program killed within a dispatcher tick. Every record must be booked exactly once.
// (scripts/soak runs the same at the line's speed against the real program.)
#include "exchange/data/TFDM.h"
#include "exchange/link/FrameReceiver.h"
#include "support/LinkFixture.h"
#include "support/MainWindowOptions.h"
#include "exchange/link/LinkSession.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/ui/TFMain.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"
#include "support/KillableHandlers.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "support/load/LoadCounts.h"
#include "support/load/LoadHotel.h"
#include "support/load/LoadRecords.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::Ds200Stub;
using test::KillableHandlers;

constexpr int Records = 500;
constexpr int FaultEvery = 40;
constexpr int DispatchEvery = 50;

sqlite3* handleOf(TVelmoraDB& db)
{
    const QVariant handle = db.database().driver()->handle();
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Another connection holds the database file's exclusive lock. The program's connections
// wait for it; their busy handler stands in for the seconds a real holder would keep it and
// lets it go at the first wait.
class DatabaseLock {
public:
    DatabaseLock(test::FsdmTestEnvironment& env, std::initializer_list<TVelmoraDB*> waiting)
        : m_holder(env.openSecondConnection(QStringLiteral("LOCKHOLDER")))
        , m_waiting(waiting)
    {
        m_held = QSqlQuery(m_holder->database()).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        for (TVelmoraDB* db : m_waiting)
            sqlite3_busy_handler(handleOf(*db), &DatabaseLock::busy, this);
    }
    ~DatabaseLock()
    {
        for (TVelmoraDB* db : m_waiting)
            sqlite3_busy_timeout(handleOf(*db), 5000);
        release();
    }
    bool held() const { return m_held; }
    int waits() const { return m_waits; }

private:
    static int busy(void* self, int)
    {
        auto* lock = static_cast<DatabaseLock*>(self);
        ++lock->m_waits;
        lock->release();
        return 1; // try again
    }
    void release()
    {
        if (m_held)
            QSqlQuery(m_holder->database()).exec(QStringLiteral("COMMIT"));
        m_held = false;
    }

    std::unique_ptr<TVelmoraDB> m_holder;
    QList<TVelmoraDB*> m_waiting;
    bool m_held = false;
    int m_waits = 0;
};

class ExchangeSoakTest : public ::testing::Test {
protected:
    ExchangeSoakTest()
    {
        test::LoadHotel::seed(env.db());
        test::writeBookingSettings();
        fdm.reset(createExchangeDataModule());
        Ds200Stub::Options options;
        options.resendUnacknowledged = true;
        options.replyTimeoutMs = 3000; // a guard only: every fault here is answered sooner
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), options);
        runner = std::make_unique<test::Ds200StubRunner>(*stub);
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
        QObject::connect(&window->runtime().linkSession(), &LinkSession::rawLogText, [this](const QByteArray& text) {
            timeouts += text.startsWith("Timeout");
        });
    }

    // Runs the program's event loop until done() holds, with a receiver tick every slice. A
    // frame left open with no byte coming gets the receiver's time-out on the clock; the
    // dispatcher ticks after every `dispatchEvery` acknowledged records (0: never).
    bool runUntil(const std::function<bool()>& done, int dispatchEvery)
    {
        QElapsedTimer guard;
        guard.start();
        QElapsedTimer stalled;
        stalled.start();
        int openLength = -1;
        int dispatchedAt = stub->acknowledgedRecords();
        while (!done()) {
            if (guard.elapsed() > 60000)
                return false;
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
            // The receiver's own timer runs too, but every 10 ms: faster than the line here.
            window->runtime().linkSession().tick();
            const FrameReceiver& receiver = window->runtime().linkSession().receiver();
            const int length = receiver.inFrame() ? receiver.frameLength() : -1;
            if (length < 0 || length != openLength) {
                openLength = length;
                stalled.restart();
            } else if (stalled.elapsed() > 50) {
                env.clock().advance(FrameReceiver::TimeoutMs + 1);
                stalled.restart();
            }
            if (dispatchEvery > 0 && stub->acknowledgedRecords() - dispatchedAt >= dispatchEvery) {
                window->runtime().TimerGenelDosyaTimer();
                dispatchedAt = stub->acknowledgedRecords();
            }
        }
        return true;
    }

    bool acknowledged(int records)
    {
        return runUntil([&] { return stub->acknowledgedRecords() >= records; }, 0);
    }

    int unhandledRecords() const
    {
        int count = 0;
        for (const QString& line : window->runtime().dispatcher().frameList())
            count += line.contains(QLatin1String("S: <STX>")) && !RecordDispatcher::isHandled(line);
        return count;
    }

    // The files the program keeps beside itself, as they are now.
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

    // The program dies after `bookings` further bookings of a dispatcher tick, and starts again
    // on what it left on the disk.
    void killWithinATickAndRestart(int bookings)
    {
        killable->killAfter(bookings);
        window->runtime().TimerGenelDosyaTimer();
        ASSERT_TRUE(killable->killed());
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
    std::unique_ptr<test::Ds200StubRunner> runner; // stops before the stand-in goes
    std::unique_ptr<TFMain> window;                // closes before the line goes
    KillableHandlers* killable = nullptr;
    QMap<QString, QByteArray> atKill;
    int timeouts = 0;
};

TEST_F(ExchangeSoakTest, FiveHundredRecordsWithFaultsAreEachBookedExactlyOnce)
{
    openWindow();
    ASSERT_TRUE(window->runtime().linkUp());
    QMap<Ds200Stub::Fault, int> faults;
    for (int n = 0; n < Records; ++n) {
        const Ds200Stub::Fault fault = test::LoadRecords::faultOf(n, FaultEvery);
        ++faults[fault];
        stub->sendRecord(test::LoadRecords::mixed(n), fault);
    }

    ASSERT_TRUE(runUntil([&] { return stub->acknowledgedRecords() >= 100; }, DispatchEvery));
    ASSERT_TRUE(acknowledged(150));
    ASSERT_GT(unhandledRecords(), 0);
    {
        DatabaseLock lock(env, {&env.db(), &fdm->DB});
        ASSERT_TRUE(lock.held());
        window->runtime().TimerGenelDosyaTimer();
        EXPECT_GE(lock.waits(), 1);
    }
    EXPECT_EQ(unhandledRecords(), 0);

    ASSERT_TRUE(runUntil([&] { return stub->acknowledgedRecords() >= 250; }, DispatchEvery));
    ASSERT_TRUE(acknowledged(300));
    ASSERT_GT(unhandledRecords(), 8);
    killWithinATickAndRestart(6);
    ASSERT_TRUE(window->runtime().linkUp());

    ASSERT_TRUE(runUntil([&] { return stub->drained(); }, DispatchEvery));
    for (int tick = 0; tick < 3 && unhandledRecords() > 0; ++tick)
        window->runtime().TimerGenelDosyaTimer();

    const test::LoadCounts counts =
        test::LoadCounts::read(env.db().database(), env.folder().filePath(QStringLiteral("Actions")));
    EXPECT_EQ(counts.mismatches(Records).join(QLatin1Char('\n')).toStdString(), "") << counts.report().toStdString() << env.folder().readFile(QStringLiteral("Errors/ErrorLog.Txt")).toStdString();
    // The faults happened: each refused or lost record came again, each cut one timed out.
    EXPECT_GE(stub->resentRecords(), faults.value(Ds200Stub::Fault::WrongChecksum)
                                         + faults.value(Ds200Stub::Fault::CutOff)
                                         + faults.value(Ds200Stub::Fault::LostAck));
    EXPECT_GE(timeouts, 1);
    EXPECT_GT(faults.value(Ds200Stub::Fault::CutOff), 0);
}

} // namespace
} // namespace velmora
