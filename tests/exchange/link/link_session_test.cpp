// The receiver on a live line: the driver, the receive tick and the DS200 stand-in on a
// real pseudo-terminal pair.
#include "exchange/link/LinkSession.h"
#include "support/PtyLineTest.h"
#include "exchange/link/TDS200.h"
#include "platform/CodePage.h"
#include "support/ds200/Ds200Records.h"
#include "support/ds200/Ds200Script.h"

#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using test::Ds200Stub;
using test::EmitCounter;
using test::pumpUntil;
namespace Ds200Records = test::Ds200Records;

// Both names carry the fixture's program date. The first file takes the bytes as the exchange sent
// them, the second the readable traffic lines.
const char* const RawFile = "Actions/28.12.2007_ds200_velmora_rx.bin";
const char* const TrafficFile = "Actions/28.12.2007_ds200_velmora.log";

class LinkSessionTest : public test::PtyLineTest {
protected:
    // Starts the stand-in and connects; the receive timer then runs in the event loop.
    Ds200Stub& connect(Ds200Stub::Options options = {})
    {
        Ds200Stub& exchange = connectExchange(driver, std::move(options));
        EXPECT_TRUE(session.dataTimer().isActive());
        return exchange;
    }

    QStringList frameLines(const char* prefix) const
    {
        // filter() keeps lines that hold the text anywhere, not just at their start, so the text
        // passed in has to be distinctive enough by itself.
        return frameList.filter(QLatin1String(prefix));
    }

    TDS200 driver{date};
    LinkSession session{driver};
    QStringList frameList;
    QByteArray rawLog;
    QList<QByteArray> accepted;
    QMetaObject::Connection c1 = QObject::connect(&driver, &TDS200::frameListLine,
                                                  [this](const QString& line) { frameList << line; });
    // Received frames come by this signal and other traffic by frameListLine. Both go into one
    // list, which keeps their order; a line that came by both would be counted twice.
    QMetaObject::Connection c5 = QObject::connect(&driver, &TDS200::frameReceived,
                                                  [this](const ReceivedFrame&, const QString& line) { frameList << line; });
    QMetaObject::Connection c2 = QObject::connect(&session, &LinkSession::rawLogText,
                                                  [this](const QByteArray& bytes) { rawLog += bytes; });
    QMetaObject::Connection c3 = QObject::connect(&session, &LinkSession::frameAccepted,
                                                  [this](const QByteArray& text) { accepted << text; });
    QList<bool> answers;
    // Holds true for an ACK and false for a NAK from the exchange to a command; no answer leaves
    // the list as it was.
    QMetaObject::Connection c4 = QObject::connect(&session, &LinkSession::commandAnswered,
                                                  [this](bool acknowledged) { answers << acknowledged; });
};

// Sends 200 frames without waiting for replies, so several can arrive in one read and a frame can
// be split between two. The receiver must still cut them apart correctly, with one ACK for each
// and no NAK.
TEST_F(LinkSessionTest, BurstOf200CallsIsAllAcceptedAndStoredByteForByte)
{
    Ds200Stub::Options options;
    options.waitForReply = false; // back to back, as fast as the line takes them
    Ds200Stub& exchange = connect(options);
    QList<QByteArray> calls;
    for (int n = 0; n < 200; ++n) {
        calls << Ds200Records::call(n);
        exchange.sendRecord(calls.last());
    }

    ASSERT_TRUE(pumpUntil([&] { return exchange.replies().size() >= 200; }));
    EXPECT_EQ(exchange.replies(), QByteArray(200, '\x06'));
    EXPECT_EQ(accepted, calls);
    EXPECT_EQ(frameLines("S: <STX>K ").size(), 200);
    EXPECT_EQ(frameLines("F: <ACK>").size(), 200);
    EXPECT_EQ(folder.readFile(RawFile), exchange.sentAfterHandshake());
    // Each frame is the record plus four bytes: STX, two checksum digits and ETX. The sum works
    // with the first record's size because the calls are equally long.
    EXPECT_EQ(exchange.sentAfterHandshake().size(), 200 * (calls.first().size() + 4));
}

TEST_F(LinkSessionTest, AnAckWaitsForTheFrameListAndIsWithheldWhenItsLineIsNotKept)
{
    int asked = 0;
    // The gate is asked once per accepted frame. The first call makes asked 1 and returns false,
    // so the ACK is withheld; the second makes it 2 and returns true.
    session.setAcknowledgeGate([&] { return ++asked > 1; }); // the first line could not be kept
    Ds200Stub::Options options;
    options.waitForReply = false;
    Ds200Stub& exchange = connect(options);

    exchange.sendRecord(Ds200Records::call(1));
    // Waiting for the gate, not for a reply, proves that the frame was taken in before the test
    // looks for a missing ACK.
    ASSERT_TRUE(pumpUntil([&] { return asked == 1; }));
    pumpUntil([] { return false; }, 50); // give an ACK that should not come the time to show
    EXPECT_TRUE(exchange.replies().isEmpty());

    exchange.sendRecord(Ds200Records::call(1)); // sent again, as the exchange does
    ASSERT_TRUE(pumpUntil([&] { return exchange.replies().size() == 1; }));
    EXPECT_EQ(exchange.replies(), QByteArray("\x06"));
    EXPECT_EQ(asked, 2);
    // Both copies are listed, since withholding the ACK does not take the received line back.
    EXPECT_EQ(frameLines("S: <STX>K ").size(), 2);
    // Only the ACK that went out is in the traffic lines.
    EXPECT_EQ(frameLines("F: <ACK>").size(), 1);
}

// Sends one command per case and follows the reply into the frame list, the raw log text and
// commandAnswered. When no reply comes, only the sent frame is listed and nothing is reported as
// answered.
TEST_F(LinkSessionTest, CommandFrameGoesOutAndTheExchangeReplyIsLogged)
{
    const struct {
        const char* name;
        Ds200Stub::CommandReply reply;
        const char* frameLine; // nullptr: none
        const char* rawLog;
        QList<bool> answers;
    } cases[] = {
        {"ACK", Ds200Stub::CommandReply::Ack, "S: <ACK>\r\n", "OK\r\n", {true}},
        {"NAK", Ds200Stub::CommandReply::Nak, "S: <NAK>\r\n", "NOT OK\r\n", {false}},
        {"no answer", Ds200Stub::CommandReply::None, nullptr, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's lists outlive a pass of the loop, so they are emptied before the next
        // case.
        frameList.clear();
        rawLog.clear();
        answers.clear();
        Ds200Stub::Options options;
        options.commandReply = c.reply;
        Ds200Stub& exchange = connect(options);

        driver.tSend(QStringLiteral("G 101 07:30\r\n"));
        ASSERT_TRUE(pumpUntil([&] { return !exchange.commands().isEmpty(); }));
        // The two digits before ETX are the low byte of the sum of the text's bytes, in hex. For
        // "G 101 07:30" with its CR LF the sum is 0x234, which gives 34; STX is not part of it.
        EXPECT_EQ(exchange.received(), QByteArray("\x05\x06\x02G 101 07:30\r\n34\x03"));
        EXPECT_THAT(exchange.commands(), ElementsAre(QByteArray("G 101 07:30\r\n")));

        // The first line is the command itself, so a second one means that the reply has been
        // logged.
        if (c.frameLine)
            ASSERT_TRUE(pumpUntil([&] { return frameList.size() >= 2; }));
        else
            pumpUntil([] { return false; }, 50); // give a reply that should not come the time to show
        QStringList expected{QStringLiteral("F: <STX>G 101 07:30\\r\\n34<ETX>\r\n")};
        if (c.frameLine)
            expected << QString::fromLatin1(c.frameLine);
        EXPECT_EQ(frameList, expected);
        EXPECT_EQ(rawLog, QByteArray(c.rawLog));
        EXPECT_EQ(answers, c.answers);
        driver.tDisconnect();
    }
}

// One script runs good frames and each kind of fault over the same connection, to show that a
// fault costs no more than its own frame. The replies in order are ACK for the O record, NAK for
// the bad sum, the lower-case sum and the oversized frame, ACK for the A record, and NAK for the
// cut frame once it times out. The stray bytes between frames get no reply.
TEST_F(LinkSessionTest, LineFaultsAreAnsweredFrameByFrame)
{
    // The records end in CR LF, which chopped(2) takes off below because a script line has its own
    // line end.
    const QByteArray oversized = Ds200Records::minibar(1);
    const QByteArray cut = Ds200Records::call(7);
    QList<Ds200Stub::Item> items;
    QString error;
    ASSERT_TRUE(test::Ds200Script::parse("# one of each\n"
                                         "O 00 1111 28/12/07 10:06:02\n"
                                         "!badsum " + Ds200Records::call(1).chopped(2) + "\n"
                                         "!stray zz\\x03\\x05\\r\\n\n"
                                         "!lowersum AB\n"
                                         "!oversize " + oversized.chopped(2) + "\n"
                                         "A 101  28/12/07 06:30:00\r\n"
                                         "!cut " + cut.chopped(2) + "\n",
                                         &items, &error))
        << error.toStdString();
    // Seven items from eight script lines: the one starting with # is a remark and yields none.
    ASSERT_EQ(items.size(), 7);

    Ds200Stub::Options options;
    options.replyTimeoutMs = 60000; // every record waits for its ACK or NAK
    Ds200Stub& exchange = connect(options);
    for (const auto& item : items)
        exchange.enqueue(item);

    // Everything but the cut frame is answered as it comes.
    ASSERT_TRUE(pumpUntil([&] { return exchange.replies().size() == 5; }));
    // The receiver now holds the text and its two checksum digits. STX is not counted and ETX
    // never comes, so only the timeout can end this frame.
    ASSERT_TRUE(pumpUntil([&] { return session.receiver().frameLength() == cut.size() + 2; }));
    // The clock moves only after the whole cut frame has arrived; one millisecond past the limit
    // is enough.
    clock.advance(FrameReceiver::TimeoutMs + 1);
    ASSERT_TRUE(pumpUntil([&] { return exchange.replies().size() == 6; }));

    EXPECT_EQ(exchange.replies(), QByteArray("\x06\x15\x15\x15\x06\x15"));
    EXPECT_THAT(accepted, ElementsAre(QByteArray("O 00 1111 28/12/07 10:06:02\r\n"),
                                      QByteArray("A 101  28/12/07 06:30:00\r\n")));
    // The text is decoded first because the log holds code page bytes. Accepted records appear as
    // they are, and each rejected frame leaves one message for its kind of fault; the stray bytes
    // leave none.
    EXPECT_EQ(CodePage::toUnicode(rawLog),
              QStringLiteral("O 00 1111 28/12/07 10:06:02\r\nChecksum Hatası\r\nChecksum Hatası\r\n"
                             "Uzunluk Hatası\r\nA 101  28/12/07 06:30:00\r\nTimeout Hatası\r\n"));
    // The raw file keeps rejected frames and stray bytes too, as it is written without regard to
    // whether a frame is accepted.
    EXPECT_EQ(folder.readFile(RawFile), exchange.sentAfterHandshake());
    EXPECT_EQ(frameLines("F: <NAK>").size(), 4);
    EXPECT_TRUE(answers.isEmpty()); // the program's own ACK and NAK answer nothing it sent
}

TEST_F(LinkSessionTest, ReconnectAfterDisconnectReceivesAgain)
{
    Ds200Stub& exchange = connect();
    exchange.sendRecord(Ds200Records::roomStatus(1));
    ASSERT_TRUE(pumpUntil([&] { return accepted.size() == 1; }));
    driver.tDisconnect();
    EXPECT_FALSE(session.dataTimer().isActive());
    const QByteArray firstRun = exchange.sentAfterHandshake();

    runner.reset();
    Ds200Stub& again = connect();
    again.sendRecord(Ds200Records::wakeUpReport(2));
    ASSERT_TRUE(pumpUntil([&] { return accepted.size() == 2; }));
    EXPECT_EQ(accepted.last(), Ds200Records::wakeUpReport(2));
    // The reconnect on the same day appends to the raw file, so the bytes of both runs follow one
    // another.
    EXPECT_EQ(folder.readFile(RawFile), firstRun + again.sentAfterHandshake());
    // A header has a row of stars above and below its time stamp, so two connections give four
    // rows.
    EXPECT_EQ(folder.readFile(TrafficFile).count("********************\r\n"), 4); // two headers
}

TEST_F(LinkSessionTest, AHalfFrameLeftByADroppedLineDoesNotSpoilTheFirstFrameAfterTheReconnect)
{
    Ds200Stub& exchange = connect();
    // The first 20 bytes of a frame are its STX and 19 bytes of content, which is why the
    // receiver's length is awaited as 19 below.
    const QByteArray half = Ds200Stub::frameBytes(Ds200Records::call(1), Ds200Stub::Fault::None).first(20);
    exchange.sendStray(half);
    ASSERT_TRUE(pumpUntil([&] { return session.receiver().frameLength() == half.size() - 1; }));
    driver.tDisconnect();

    runner.reset();
    Ds200Stub& again = connect();
    // Long after the half frame's STX, and in one read: no empty tick ends it first.
    clock.advance(FrameReceiver::TimeoutMs + 1);
    again.sendRecord(Ds200Records::call(2));
    ASSERT_TRUE(pumpUntil([&] { return !again.replies().isEmpty(); }));
    // Had the half frame survived the reconnect, the new frame would have been joined to it or met
    // its expired timeout, and a NAK would stand here.
    EXPECT_EQ(again.replies(), QByteArray("\x06"));
    EXPECT_THAT(accepted, ElementsAre(Ds200Records::call(2)));
    EXPECT_TRUE(frameLines("F: <NAK>").isEmpty());
}

// After a hang-up the driver must close the port by itself and report the loss once. Stopping the
// timer alone would not do, since an open port on a dead line goes on raising errors.
TEST_F(LinkSessionTest, ALineThatGoesAwayTakesTheLinkDownOnceAndIsLeftClosed)
{
    connect();
    EmitCounter lost(&driver, &TDS200::lineLost);
    int errors = 0;
    QObject::connect(&driver.thComPort(), &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError error) {
        // QSerialPort also emits this signal with NoError when its error state is cleared, so
        // those calls are left out of the count.
        if (error != QSerialPort::NoError)
            ++errors;
    });
    runner.reset();
    pty.hangUp();

    ASSERT_TRUE(pumpUntil([&] { return !driver.isConnected(); }));
    EXPECT_FALSE(driver.isPortOpen());
    EXPECT_FALSE(session.dataTimer().isActive());
    pumpUntil([] { return false; }, 100); // a port left open would report its failed reads on and on
    EXPECT_EQ(lost.count(), 1);
    // A few errors may come before the port is closed; the bound only tells that apart from an
    // endless run of them.
    EXPECT_LE(errors, 10);
}

} // namespace
} // namespace velmora
