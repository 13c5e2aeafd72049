// The exchange runtime without any window: on a pseudo-terminal with the DS200 stand-in, on
// the exchange data module's handlers and the front-office tables of a SQLite file.
#include "exchange/data/TFDM.h"
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/frontoffice/FrontOfficePoll.h"
#include "exchange/frontoffice/OperationsLog.h"
#include "exchange/frontoffice/OperationsLogText.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "exchange/records/CallRecord.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/runtime/ExchangeRuntime.h"
#include "platform/CodePage.h"
#include "support/FsdmTestEnvironment.h"
#include "support/LinkFixture.h"
#include "support/ds200/Ds200Records.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::Contains;
using ::testing::ElementsAre;
using test::Ds200Stub;
using test::pumpUntil;

class ExchangeRuntimeTest : public ::testing::Test {
protected:
    Ds200Stub& startExchange(Ds200Stub::Options options = {})
    {
        runner.reset();
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), std::move(options));
        runner = std::make_unique<test::Ds200StubRunner>(*stub);
        return *stub;
    }

    ExchangeRuntime& createRuntime()
    {
        ExchangeRuntime::Options options;
        options.udpPort = 0;
        runtime = std::make_unique<ExchangeRuntime>(std::move(options));
        QObject::connect(runtime.get(), &ExchangeRuntime::linkChanged, [this](bool up) { linkChanges.push_back(up); });
        return *runtime;
    }

    // The handshake's waits end on the clock, a look at a time.
    int connect(qint64 clockStep = 1)
    {
        env.clock().setAutoAdvance(clockStep);
        const int result = runtime->connectOn(2);
        env.clock().setAutoAdvance(0);
        return result;
    }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    std::unique_ptr<TFDM> fdm{createExchangeDataModule()};
    test::PtyPair pty;
    test::ScopedEnv device{"VELMORA_COM2", pty.slavePath().toLocal8Bit()};
    std::unique_ptr<Ds200Stub> stub;
    std::unique_ptr<test::Ds200StubRunner> runner; // stops before the stand-in goes
    std::vector<bool> linkChanges; // outlives the runtime, whose end tells the link going down
    std::unique_ptr<ExchangeRuntime> runtime;      // ends before the line goes
};

TEST_F(ExchangeRuntimeTest, RunsTheLinkFromStartToStop)
{
    ExchangeRuntime& rt = createRuntime();
    rt.start();
    EXPECT_TRUE(rt.TimerGenelDosya().isActive());
    EXPECT_TRUE(rt.tmData().isActive());
    rt.applySettings();
    EXPECT_EQ(env.text(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE KEYNAME='SANTRALCIN Tablosu Eklendi'")),
              QStringLiteral("1"));
    EXPECT_FALSE(rt.linkUp());

    startExchange();
    ASSERT_EQ(connect(), 0);
    EXPECT_TRUE(rt.linkUp());
    EXPECT_EQ(rt.statusMessage(), ExchangeRuntime::ConnectedText);
    EXPECT_THAT(linkChanges, ElementsAre(true));
    EXPECT_TRUE(rt.linkSession().dataTimer().isActive());
    ASSERT_TRUE(pumpUntil([&] { return stub->linked(); }));

    // A call comes in, is answered ACK and booked by the next ticks.
    const QByteArray call = test::Ds200Records::call(4);
    stub->sendRecord(call);
    ASSERT_TRUE(pumpUntil([&] { return !stub->replies().isEmpty(); }));
    EXPECT_EQ(stub->replies(), QByteArray("\x06"));
    // The dispatcher's timer runs on the clock.
    env.clock().advance(RecordDispatcher::TickIntervalMs);
    ASSERT_TRUE(pumpUntil([&] { return env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL")) == 1; }));
    EXPECT_THAT(rt.dispatcher().dayList(DayList::Calls),
                ElementsAre(CallRecord::cut(QString::fromLatin1(call.chopped(2))).dayLine()));
    EXPECT_EQ(rt.statusText(0), ExchangeRuntime::ConnectedText);

    // The poll checks a guest in; the command goes out and the log says so.
    env.run({QStringLiteral("INSERT INTO ICHAT (KODU, YERI) VALUES ('101', '101')"),
             QStringLiteral("INSERT INTO CIN (KNO, ODANO, MADI1, MUYRUK1) VALUES (1, '101', 'ALI', 'TC')")});
    env.clock().advance(FrontOfficePoll::IntervalMs);
    ASSERT_TRUE(pumpUntil([&] { return !stub->commands().isEmpty() && rt.commandQueue().size() == 0; }));
    EXPECT_THAT(stub->commands(), ElementsAre(QByteArray("C 101  1 101.ALI             \r\n")));
    EXPECT_EQ(rt.statusText(2), QStringLiteral("Santrale bağlandınız..."));
    EXPECT_THAT(rt.operationsLog().lines(), Contains(QStringLiteral("CIN mesajı alındı....")));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRALCIN")), 1);

    // Down: the poll stops at its first step and a manual command is not put on the line.
    rt.disconnectLink();
    EXPECT_FALSE(rt.linkUp());
    EXPECT_TRUE(rt.statusMessage().isEmpty());
    EXPECT_THAT(linkChanges, ElementsAre(true, false));
    EXPECT_FALSE(rt.linkSession().dataTimer().isActive());
    rt.tmDataTimer();
    EXPECT_EQ(rt.statusText(2), QStringLiteral("Santrale bağlanamadınız..."));
    const int rows = rt.operationsLog().rowCount();
    rt.sendCommand(QStringLiteral("D 1110 1\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return rt.commandQueue().size() == 0; }));
    EXPECT_EQ(stub->commands().size(), 1);
    EXPECT_THAT(rt.operationsLog().lines().mid(rows), Contains(OperationsLogText::NotSent));

    rt.stop();
    EXPECT_FALSE(rt.TimerGenelDosya().isActive());
    EXPECT_FALSE(rt.tmData().isActive());
    EXPECT_FALSE(rt.driver().isPortOpen());
}

TEST_F(ExchangeRuntimeTest, AFailedConnectLeavesTheLinkDown)
{
    ExchangeRuntime& rt = createRuntime();
    startExchange();
    ASSERT_EQ(connect(), 0);

    // A second handshake that the exchange does not answer takes the link down, though the
    // port stays open.
    Ds200Stub::Options silent;
    silent.handshake = Ds200Stub::Handshake::Silence;
    startExchange(silent);
    EXPECT_EQ(connect(1000), -2);
    EXPECT_FALSE(rt.linkUp());
    EXPECT_TRUE(rt.driver().isPortOpen());
    EXPECT_EQ(rt.statusMessage(), QStringLiteral("Santral Dinleme Modunda Değil !"));
    EXPECT_THAT(linkChanges, ElementsAre(true, false));

    startExchange();
    EXPECT_EQ(connect(), 0);
    EXPECT_TRUE(rt.linkUp());
    EXPECT_THAT(linkChanges, ElementsAre(true, false, true));
}

TEST_F(ExchangeRuntimeTest, ARestartGoesOnWithTheOperationsLogOfTheDay)
{
    const QStringList earlier{QStringLiteral("CIN mesajı alındı...."), QStringLiteral("    Oda No  : 101"), QString()};
    QString ccw;
    {
        ExchangeRuntime& rt = createRuntime();
        rt.appendLog(earlier);
        rt.TimerGenelDosyaTimer();
        ccw = QStringLiteral("Actions/") + rt.Ptarih() + QStringLiteral(".ccw");
        runtime.reset();
    }
    ExchangeRuntime& rt = createRuntime();
    EXPECT_EQ(rt.logLines(), earlier);
    rt.appendLog({QStringLiteral("COUT mesajı alındı....")});
    rt.TimerGenelDosyaTimer();
    EXPECT_EQ(CodePage::toUnicode(env.folder().readFile(ccw)),
              (earlier + QStringList{QStringLiteral("COUT mesajı alındı....")}).join(QStringLiteral("\r\n"))
                  + QStringLiteral("\r\n"));
}

} // namespace
} // namespace velmora
