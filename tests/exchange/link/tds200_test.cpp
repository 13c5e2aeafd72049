/*
 * Checks the driver without an exchange on the line: its day files, the text form of its traffic,
 * the choice of device and the results of connecting and disconnecting. Creating a TDS200 already
 * opens the raw and traffic files for the program date and writes a header, so each test prepares
 * files and environment before that point. Logging goes through tLog, which writes the line to the
 * traffic file in code page bytes and passes it on as Unicode. A fixed date and a manual clock
 * keep file names and header text the same on every run.
 */
#include "support/LinkFixture.h"
#include "exchange/link/TDS200.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FormatSettings.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FixedProgramDate;
using test::ScopedEnv;
using test::TempProgramFolder;

const char* const RawFile = "Actions/28.12.2007_ds200_velmora_rx.bin";
const char* const TrafficFile = "Actions/28.12.2007_ds200_velmora.log";
// The time stamp is the fixture's manual clock, which stands at 10:06:00 on the 28th.
const QByteArray Header = "\r\n********************\r\n28.12.2007 10:06:00\r\n********************\r\n";

class TDS200Test : public ::testing::Test {
protected:
    // Date and time texts depend on settings shared by the whole process, so each test starts from
    // the defaults.
    void SetUp() override { FormatSettings::reset(); }

    TempProgramFolder folder;
    ManualClock clock{QDateTime(QDate(2007, 12, 28), QTime(10, 6))};
    ScopedClock scopedClock{clock};
    FixedProgramDate date{QDate(2007, 12, 28)};
};

TEST_F(TDS200Test, CreateOpensTheDayFilesInActionsAndWritesTheHeader)
{
    TDS200 driver(date);
    EXPECT_TRUE(QDir(folder.filePath("Actions")).exists());
    EXPECT_TRUE(driver.thLogFile().isOpen());
    EXPECT_EQ(folder.readFile(TrafficFile), Header);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(RawFile)));
    EXPECT_EQ(folder.readFile(RawFile), QByteArray());
}

TEST_F(TDS200Test, CreateKeepsWhatTheDayFilesHoldAlready)
{
    // The literal is split after \x02 because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    folder.writeFile(RawFile, "\x02" "earlier bytes");
    folder.writeFile(TrafficFile, "earlier lines\r\n");
    TDS200 driver(date);
    driver.thLogFile().write("new");
    driver.thLogFile().flush();
    EXPECT_EQ(folder.readFile(RawFile), QByteArray("\x02" "earlier bytesnew"));
    // The header goes below the earlier lines, so every start of the day stays visible in the same
    // file.
    EXPECT_EQ(folder.readFile(TrafficFile), "earlier lines\r\n" + Header);
}

// Covers how tLog turns a frame into one line. A count of -1 stands for ACK and -2 for NAK, with
// the buffer unused; otherwise it is the number of bytes. A received frame comes without STX and
// ETX, so the O record has 27 characters, CR LF and two digits, 31 in all. A sent frame includes
// both, so the G command has 11 + 2 + 2 + 2 = 17. Both end up in the same form.
TEST_F(TDS200Test, TrafficLines)
{
    const struct {
        QByteArray buf;
        int count;
        bool tx;
        QByteArray line;
    } cases[] = {
        {{}, -1, true, "F: <ACK>\r\n"},
        {{}, -1, false, "S: <ACK>\r\n"},
        {{}, -2, true, "F: <NAK>\r\n"},
        {{}, -2, false, "S: <NAK>\r\n"},
        {"O 00 1111 28/12/07 10:06:02\r\n39", 31, false, "S: <STX>O 00 1111 28/12/07 10:06:02\\r\\n39<ETX>\r\n"},
        {"\x02G 101 07:30\r\n34\x03", 17, true, "F: <STX>G 101 07:30\\r\\n34<ETX>\r\n"},
        {"K \xDE\r\n00", 7, false, "S: <STX>K \xDE\\r\\n00<ETX>\r\n"}, // file: the byte; list: "Ş"
        // Control bytes inside a record (a CR, a TAB, DEL) are kept as "?".
        {QByteArray("B 11\r01\t\x7F\x01 5\r\n00", 16), 16, false, "S: <STX>B 11?01??? 5\\r\\n00<ETX>\r\n"},
        // A record whose line end is not CR LF keeps all its characters.
        {"K 101 02124440000\n00", 20, false, "S: <STX>K 101 02124440000\\r\\n00<ETX>\r\n"},
        {"K 101 02124440000\r00", 20, false, "S: <STX>K 101 02124440000\\r\\n00<ETX>\r\n"},
        {"K 101 02124440000\r\r\n00", 22, false, "S: <STX>K 101 02124440000\\r\\n00<ETX>\r\n"},
        {"K 101 0212444000000", 19, false, "S: <STX>K 101 02124440000\\r\\n00<ETX>\r\n"},
        {QByteArray(300, 'K') + "\r\n4C", 304, false,
         "S: <STX>" + QByteArray(300, 'K') + "\\r\\n4C<ETX>\r\n"}, // a long frame part is not cut
    };
    TDS200 driver(date);
    QStringList listed;
    QObject::connect(&driver, &TDS200::frameListLine, [&](const QString& line) { listed << line; });
    QByteArray expectedFile = Header;
    for (const auto& c : cases) {
        driver.tLog(c.buf, c.count, c.tx);
        expectedFile += c.line;
        // The file keeps the code page byte while fszLog and the signal carry the decoded
        // character, so each side is compared in its own form.
        EXPECT_EQ(driver.fszLog(), CodePage::toUnicode(c.line));
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(listed.takeFirst(), CodePage::toUnicode(c.line));
    }
    EXPECT_EQ(folder.readFile(TrafficFile), expectedFile);
}

TEST_F(TDS200Test, TSendWithoutAPortStillLogsTheFrame)
{
    TDS200 driver(date);
    driver.tSend(QStringLiteral("G 101 07:30\r\n"));
    // The checksum is worked out and the frame logged even though no port is open: the bytes add
    // up to 0x234, hence 34.
    EXPECT_EQ(driver.fszLog(), QStringLiteral("F: <STX>G 101 07:30\\r\\n34<ETX>\r\n"));
    EXPECT_EQ(folder.readFile(TrafficFile), Header + "F: <STX>G 101 07:30\\r\\n34<ETX>\r\n");
}

TEST_F(TDS200Test, ComPortDevice)
{
    {
        ScopedEnv env("VELMORA_COM2", "/dev/pts/7");
        EXPECT_EQ(TDS200::comPortDevice(2), QStringLiteral("/dev/pts/7"));
    }
    ScopedEnv none("VELMORA_COM2", QByteArray());
    // The fallback device counts from zero, so COM2 becomes ttyS1 and COM10 becomes ttyS9.
    EXPECT_EQ(TDS200::comPortDevice(2), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(TDS200::comPortDevice(10), QStringLiteral("/dev/ttyS9"));
}

TEST_F(TDS200Test, MissingDeviceGivesMinusOne)
{
    ScopedEnv env("VELMORA_COM3", folder.filePath("no-such-device").toLocal8Bit());
    TDS200 driver(date);
    test::EmitCounter started(&driver, &TDS200::startReceiving);
    // A port that cannot be opened gives -1, apart from the handshake results -2 and -5, and the
    // receiver is not started.
    EXPECT_EQ(driver.tConnect(3), -1);
    EXPECT_FALSE(driver.isPortOpen());
    EXPECT_EQ(started.count(), 0);
}

TEST_F(TDS200Test, DisconnectClosesTheFilesAndStopsTheReceiver)
{
    TDS200 driver(date);
    test::EmitCounter stopped(&driver, &TDS200::stopReceiving);
    driver.tDisconnect();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(driver.thLogFile().isOpen());
    // Logging after the disconnect must neither fail nor reopen the file, which still holds
    // nothing but its header.
    driver.tLog({}, -1, false);
    EXPECT_EQ(folder.readFile(TrafficFile), Header);
}

} // namespace
} // namespace velmora
