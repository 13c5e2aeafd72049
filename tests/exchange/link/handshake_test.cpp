// The opening handshake against the DS200 stand-in through a real pseudo-terminal pair.
#include "support/PtyLineTest.h"
#include "exchange/link/TDS200.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::Ds200Stub;
using test::pumpUntil;
using test::ScopedEnv;

using HandshakeTest = test::PtyLineTest;

// The driver sends ENQ (05), waits for the exchange's ACK and then for its ENQ, and closes with
// its own ACK (06). The noisy case puts STX, NAK and ETX in front of the ACK, and a second ACK, an
// STX and a NAK between ACK and ENQ. The wait has to pass over all of these without giving up or
// taking one for the end of the handshake.
TEST_F(HandshakeTest, ConnectsWhenTheExchangeAnswers)
{
    clock.setAutoAdvance(1); // every poll of the clock moves it on one millisecond
    const struct {
        const char* name;
        QByteArray noiseBeforeAck;
        QByteArray noiseBetween;
    } cases[] = {
        {"clean", {}, {}},
        {"noise", "zz\x02\x15\x03", "\x06q\x02\x15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ds200Stub::Options options;
        options.noiseBeforeAck = c.noiseBeforeAck;
        options.noiseBetween = c.noiseBetween;
        Ds200Stub& exchange = startExchange(options);

        TDS200 driver(date);
        test::EmitCounter started(&driver, &TDS200::startReceiving);
        EXPECT_EQ(driver.tConnect(Port), 0);
        EXPECT_EQ(started.count(), 1);
        EXPECT_TRUE(pumpUntil([&] { return exchange.linked(); }));
        EXPECT_EQ(exchange.received(), QByteArray("\x05\x06"));
        // The noise went nowhere: nothing of it is left for the receiver.
        EXPECT_EQ(driver.thComPort().bytesAvailable(), 0);
        driver.tDisconnect();
    }
}

// A missing ACK and a missing ENQ end the same way: -2, no start of the receiver, and a lone ENQ
// on the line, because the driver sends its ACK only in reply to the exchange's ENQ.
TEST_F(HandshakeTest, NoAnswerGivesMinusTwo)
{
    clock.setAutoAdvance(1000); // the 5000 ms waits pass after a handful of polls
    const struct {
        const char* name;
        Ds200Stub::Handshake mode;
    } cases[] = {
        {"silence", Ds200Stub::Handshake::Silence},
        {"ACK without ENQ", Ds200Stub::Handshake::AckWithoutEnq},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ds200Stub::Options options;
        options.handshake = c.mode;
        Ds200Stub& exchange = startExchange(options);

        TDS200 driver(date);
        test::EmitCounter started(&driver, &TDS200::startReceiving);
        const qint64 before = clock.tickMs();
        EXPECT_EQ(driver.tConnect(Port), -2);
        // Shows that -2 came from a wait that ran its full length on the manual clock, not from an
        // early return.
        EXPECT_GE(clock.tickMs() - before, TDS200::HandshakeWaitMs);
        EXPECT_EQ(started.count(), 0);
        EXPECT_EQ(exchange.received(), QByteArray("\x05"));
        EXPECT_FALSE(exchange.linked());
        driver.tDisconnect();
    }
}

TEST_F(HandshakeTest, HandshakeByteNotWrittenGivesMinusFive)
{
    clock.setAutoAdvance(1000);
    // Output of the line held stopped: the program's ENQ cannot go out.
    const int line = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    // tcflow acts on the terminal, not on one descriptor, so stopping output through this second
    // descriptor also blocks what the driver writes through its own.
    ASSERT_EQ(::tcflow(line, TCOOFF), 0);
    TDS200 driver(date);
    test::EmitCounter started(&driver, &TDS200::startReceiving);
    // The result is -5 and not -2: the ENQ never left, so there was no answer to wait for.
    EXPECT_EQ(driver.tConnect(Port), -5);
    EXPECT_EQ(started.count(), 0);
    ::tcflow(line, TCOON);
    ::close(line);
}

TEST_F(HandshakeTest, ConnectOnAnOpenPortRunsTheHandshakeAgain)
{
    clock.setAutoAdvance(1);
    Ds200Stub& exchange = startExchange();
    TDS200 driver(date);
    test::EmitCounter started(&driver, &TDS200::startReceiving);
    EXPECT_EQ(driver.tConnect(Port), 0);
    {
        // The device name no longer matters: the open port is used as it is.
        ScopedEnv gone("VELMORA_COM3", folder.filePath("gone").toLocal8Bit());
        // Opening the device again would fail here, since the name now leads to a path that does
        // not exist. A result of 0 therefore shows that the open port was kept, and the second ENQ
        // that the handshake still ran.
        EXPECT_EQ(driver.tConnect(Port), 0);
    }
    EXPECT_EQ(exchange.enqCount(), 2);
    EXPECT_EQ(started.count(), 2);
}

TEST_F(HandshakeTest, WithoutTheRawReceiveFileTheReceiverIsNotStarted)
{
    clock.setAutoAdvance(1);
    startExchange();
    // This has to stand before the driver is created, because the constructor already opens the
    // day files.
    QDir().mkpath(folder.filePath("Actions/28.12.2007_ds200_velmora_rx.bin")); // a folder: no file
    TDS200 driver(date);
    test::EmitCounter started(&driver, &TDS200::startReceiving);
    EXPECT_FALSE(driver.thLogFile().isOpen());
    // The link itself does not depend on the raw file: the handshake succeeds, and only
    // startReceiving is held back.
    EXPECT_EQ(driver.tConnect(Port), 0);
    EXPECT_EQ(started.count(), 0);
}

TEST_F(HandshakeTest, ReconnectAfterDisconnectReopensTheDayFiles)
{
    clock.setAutoAdvance(1);
    startExchange();
    TDS200 driver(date);
    test::EmitCounter started(&driver, &TDS200::startReceiving);
    ASSERT_EQ(driver.tConnect(Port), 0);
    driver.tDisconnect();
    EXPECT_FALSE(driver.isPortOpen());
    EXPECT_FALSE(driver.thLogFile().isOpen());

    // The day changes while the link is down, so the reconnect has to ask for the date again and
    // open the files of the 29th.
    date.set(QDate(2007, 12, 29));
    ASSERT_EQ(driver.tConnect(Port), 0);
    EXPECT_TRUE(driver.thLogFile().isOpen());
    EXPECT_EQ(started.count(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("Actions/29.12.2007_ds200_velmora_rx.bin")));
    EXPECT_TRUE(folder.readFile("Actions/29.12.2007_ds200_velmora.log").startsWith("\r\n*****"));
}

} // namespace
} // namespace velmora
