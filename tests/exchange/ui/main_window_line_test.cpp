// The main window on a live line: records from the DS200 stand-in through the receiver, the
// frame list and the dispatcher to the handlers and the day files.
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/FrameFormat.h"
#include "exchange/link/TDS200.h"
#include "exchange/records/CallRecord.h"
#include "exchange/records/RecordDispatcher.h"
#include "support/MainWindowFixture.h"
#include "support/ds200/Ds200Records.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using test::pumpUntil;
namespace Ds200Records = test::Ds200Records;

QString recordOf(const QByteArray& text)
{
    return QString::fromLatin1(text.chopped(2));
}

class MainWindowLineTest : public test::MainWindowTest {
protected:
    // Waits until the exchange has had its answer to `count` records.
    void waitForReplies(int count)
    {
        ASSERT_TRUE(pumpUntil([&] { return stub->replies().size() >= count; }));
    }
};

TEST_F(MainWindowLineTest, ARecordIsKeptBeforeItsAckAndHandedOnOnce)
{
    startExchange();
    TFMain& window = openWindow();
    ASSERT_TRUE(window.runtime().linkUp());
    // What the exchange had been told, and what the file held, when the frame's line came.
    int repliesWhenListed = -1;
    bool inFileWhenListed = false;
    QObject::connect(&window.runtime().driver(), &TDS200::frameReceived, [&](const ReceivedFrame&, const QString& line) {
        repliesWhenListed = static_cast<int>(stub->replies().size());
        inFileWhenListed = actionsFile(QStringLiteral(".snt")).contains(line);
    });

    const QByteArray call = Ds200Records::call(7);
    stub->sendRecord(call);
    waitForReplies(1);
    EXPECT_EQ(repliesWhenListed, 0);
    EXPECT_TRUE(inFileWhenListed);
    EXPECT_EQ(stub->replies(), QByteArray("\x06"));

    window.runtime().TimerGenelDosyaTimer();
    window.runtime().TimerGenelDosyaTimer();
    EXPECT_THAT(handlers->records, ElementsAre(recordOf(call)));

    const QString snt = actionsFile(QStringLiteral(".snt"));
    const QString frameLine = QStringLiteral("S: <STX>") + recordOf(call) + QStringLiteral("\\r\\n");
    // The journal: the line as it came, its ACK, then the mark of the booked record.
    EXPECT_TRUE(snt.startsWith(frameLine)) << snt.toStdString();
    EXPECT_TRUE(snt.contains(QStringLiteral("\r\nF: <ACK>\r\n"))) << snt.toStdString();
    EXPECT_TRUE(snt.contains(QStringLiteral("\r\n>>") + frameLine)) << snt.toStdString();
    EXPECT_TRUE(window.mmGenel->toPlainText().startsWith(QStringLiteral(">>") + frameLine));
    EXPECT_EQ(window.mmKonusmalar->toPlainText(), recordOf(call));
    EXPECT_EQ(actionsFile(QStringLiteral(".grs")), recordOf(call) + QStringLiteral("\r\n"));
    EXPECT_EQ(window.statusPanel(0), QStringLiteral("DS200 e bağlanıldı."));

    // The exchange did not hear our ACK and sends the record again: answered, listed with
    // its mark, not handed on a second time.
    stub->sendRecord(call);
    waitForReplies(2);
    window.runtime().TimerGenelDosyaTimer();
    EXPECT_EQ(stub->replies(), QByteArray("\x06\x06"));
    // The line, its mark and the resend, which is no mark of an equal line.
    EXPECT_EQ(actionsFile(QStringLiteral(".snt")).count(frameLine), 3);
    EXPECT_TRUE(actionsFile(QStringLiteral(".snt")).contains(QStringLiteral("\r\n>>=") + frameLine))
        << actionsFile(QStringLiteral(".snt")).toStdString();
    EXPECT_THAT(handlers->records, ElementsAre(recordOf(call)));
}

TEST_F(MainWindowLineTest, RecordsPileUpWhileTheDispatcherIsStoppedAndGoOnAtItsRestart)
{
    startExchange();
    TFMain& window = openWindow();
    window.runtime().TimerGenelDosya().stop();

    const QByteArray first = Ds200Records::call(1);
    const QByteArray second = Ds200Records::roomStatus(2);
    stub->sendRecord(first);
    stub->sendRecord(second);
    waitForReplies(2);
    env.clock().advance(RecordDispatcher::TickIntervalMs);
    pumpUntil([] { return false; }, 30);
    EXPECT_TRUE(handlers->records.isEmpty());
    EXPECT_EQ(window.runtime().dispatcher().frameList().filter(QStringLiteral(">>")).size(), 0);

    window.runtime().TimerGenelDosya().start();
    env.clock().advance(RecordDispatcher::TickIntervalMs);
    ASSERT_TRUE(pumpUntil([&] { return handlers->records.size() >= 2; }));
    EXPECT_THAT(handlers->records, ElementsAre(recordOf(second), recordOf(first)));
}

TEST_F(MainWindowLineTest, ARestartHandsOnWhatTheLastRunAcceptedButDidNotHandOn)
{
    const QByteArray handled = Ds200Records::call(1);
    const QByteArray pending = Ds200Records::call(2);
    env.folder().writeFile(QStringLiteral("Actions/") + Today + QStringLiteral(".snt"),
                           ">>S: <STX>" + handled.chopped(2) + "\\r\\n00<ETX>\r\n>>\r\nS: <STX>" + pending.chopped(2)
                               + "\\r\\n" + FrameFormat::checksum(pending) + "<ETX>\r\n\r\n");
    startExchange();
    openWindow();
    window->runtime().TimerGenelDosyaTimer();
    EXPECT_THAT(handlers->records, ElementsAre(recordOf(pending)));

    window.reset();
    // The last run ended just now.
    QFile snt(env.folder().filePath(QStringLiteral("Actions/") + Today + QStringLiteral(".snt")));
    ASSERT_TRUE(snt.open(QIODevice::ReadWrite));
    snt.setFileTime(env.clock().now(), QFileDevice::FileModificationTime);
    snt.close();
    startExchange();
    openWindow();
    window->runtime().TimerGenelDosyaTimer();
    EXPECT_TRUE(handlers->records.isEmpty());
    // The exchange sends again the last record the last run received: its resend.
    stub->sendRecord(pending);
    waitForReplies(1);
    window->runtime().TimerGenelDosyaTimer();
    EXPECT_TRUE(handlers->records.isEmpty());
}

TEST_F(MainWindowLineTest, TheExchangeDataModulesHandlersBookACall)
{
    startExchange();
    TFMain& window = openWindow(false);
    const QByteArray call = Ds200Records::call(3);
    stub->sendRecord(call);
    waitForReplies(1);
    window.runtime().TimerGenelDosyaTimer();
    window.runtime().TimerGenelDosyaTimer();

    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL")), 1);
    EXPECT_EQ(actionsFile(QStringLiteral(".grs")), CallRecord::cut(recordOf(call)).dayLine() + QStringLiteral("\r\n"));
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

TEST_F(MainWindowLineTest, ALineThatGoesAwayIsShownAsDownAndTheConnectButtonIsOfferedAgain)
{
    startExchange();
    TFMain& window = openWindow();
    ASSERT_TRUE(window.runtime().linkUp());
    runner.reset();
    pty.hangUp();

    ASSERT_TRUE(pumpUntil([&] { return !window.runtime().linkUp(); }));
    EXPECT_EQ(window.lblMesg->text(), ExchangeRuntime::LineLostText);
    EXPECT_TRUE(window.btnConnect->isEnabled());
    EXPECT_FALSE(window.btnDisconnect->isEnabled());
    EXPECT_FALSE(window.btnAlarm->isEnabled());
    EXPECT_TRUE(window.runtime().logLines().contains(ExchangeRuntime::LineLostText));
}

TEST_F(MainWindowLineTest, TheWindowRunsTheFrontOfficePollOnItsLine)
{
    startExchange();
    TFMain& window = openWindow();
    env.run({QStringLiteral("INSERT INTO ICHAT (KODU, YERI) VALUES ('101', '101')"),
             QStringLiteral("INSERT INTO RES (KNO, ODANO, MADI1, MUYRUK1, DURUM, SANTRAL) VALUES (1, '101', 'ALI', 'TC', 'I', 1)"),
             QStringLiteral("INSERT INTO CIN (KNO, ODANO, MADI1, MUYRUK1) VALUES (1, '101', 'ALI', 'TC')")});

    window.runtime().tmDataTimer();
    ASSERT_TRUE(pumpUntil([&] { return window.runtime().commandQueue().size() == 0; }));
    EXPECT_THAT(stub->commands(), ElementsAre(QByteArray("C 101  1 101.ALI             \r\n")));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRALCIN")), 1);
    EXPECT_EQ(window.statusPanel(2), QStringLiteral("Santrale bağlandınız..."));
    EXPECT_TRUE(window.runtime().logLines().join(QLatin1Char('\n')).contains(QStringLiteral("CIN mesajı alındı....")));

    // The dispatcher keeps the operations log in the day's ".ccw" file; the command's own
    // frame line is never handed to a record handler.
    window.runtime().TimerGenelDosyaTimer();
    EXPECT_TRUE(actionsFile(QStringLiteral(".ccw")).contains(QStringLiteral("CIN mesajı alındı....\r\n")));
    EXPECT_TRUE(window.runtime().dispatcher().frameList().first().startsWith(QStringLiteral(">>F: <STX>C 101  1 101.ALI ")));
    EXPECT_TRUE(handlers->records.isEmpty());
}

} // namespace
} // namespace velmora
