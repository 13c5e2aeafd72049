/*
 * Feeds bytes and clock values to a FrameReceiver and checks what it wants done: bytes to write
 * back, lines to show and traffic to log, in that order of actions, together with the frames it
 * accepted. The receiver gets the time as an argument, so time-outs are tested without waiting.
 * describe() turns the actions into short strings and texts() picks out the accepted records,
 * which lets the tests compare whole sequences. State left between calls is checked through
 * inFrame() and frameLength().
 */
#include "exchange/link/FrameFormat.h"
#include "exchange/link/FrameReceiver.h"
#include "platform/CodePage.h"
#include "support/ds200/Ds200Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = FrameReceiver::Action::Kind;

// 29 bytes with its CR LF; its checksum is 39, so 31 bytes are stored between STX and ETX.
const QByteArray RoomStatus = "O 00 1111 28/12/07 10:06:02\r\n";

std::string visible(const QByteArray& bytes)
{
    // Control bytes become visible escapes such as \r or \x06, which keeps the expected strings
    // and failure messages readable.
    return test::Ds200Script::escape(bytes).toStdString();
}

// The actions as readable lines: "write ACK", "show OK\r\n", "tLog F ACK", "tLog S frame 31 ...".
std::vector<std::string> describe(const FrameReceiver::Output& out)
{
    std::vector<std::string> lines;
    for (const auto& a : out.actions) {
        switch (a.kind) {
        case Kind::WritePort:
            lines.push_back(a.bytes == QByteArray(1, FrameFormat::Ack) ? "write ACK"
                            : a.bytes == QByteArray(1, FrameFormat::Nak) ? "write NAK"
                                                                         : "write " + visible(a.bytes));
            break;
        case Kind::ShowRawLog:
            // Shown text is decoded through the code page, unlike the traffic lines, which are
            // escaped byte by byte.
            lines.push_back("show " + CodePage::toUnicode(a.bytes).toStdString());
            break;
        case Kind::LogTraffic: {
            // F marks what is sent and S what is received. A count of -1 or -2 stands for a lone
            // ACK or NAK; any other count is the number of leading bytes to log.
            const std::string side = a.tx ? "F" : "S";
            if (a.count == -1)
                lines.push_back("tLog " + side + " ACK");
            else if (a.count == -2)
                lines.push_back("tLog " + side + " NAK");
            else
                lines.push_back("tLog " + side + " frame " + std::to_string(a.count) + " "
                                + visible(a.bytes.first(a.count)));
            break;
        }
        }
    }
    return lines;
}

// Takes the checksum from the caller instead of computing it, so that wrong, short or missing ones
// can be framed too.
QByteArray framed(const QByteArray& text, const QByteArray& checksum)
{
    return FrameFormat::Stx + text + checksum + FrameFormat::Etx;
}

// The record texts of the accepted frames.
std::vector<QByteArray> texts(const FrameReceiver::Output& out)
{
    std::vector<QByteArray> result;
    for (const ReceivedFrame& frame : out.accepted)
        result.push_back(frame.text);
    return result;
}

TEST(FrameReceiverTest, FrameFedOneBytePerTickIsAnsweredAtItsEtx)
{
    FrameReceiver receiver;
    const QByteArray bytes = framed(RoomStatus, "39");
    // Stops before the ETX, which is fed separately below. The clock reaches 310 ms here and 1000
    // ms at the ETX, well within the time-out.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const auto out = receiver.feed(bytes.sliced(i, 1), 10 * i);
        // The raw bytes are passed on at once, even though the frame they belong to is still open.
        EXPECT_EQ(out.rawBytes, bytes.sliced(i, 1));
        EXPECT_THAT(out.actions, IsEmpty()) << "byte " << i;
    }
    const auto out = receiver.feed(bytes.last(1), 1000);
    EXPECT_THAT(describe(out),
                ElementsAre("write ACK", "show O 00 1111 28/12/07 10:06:02\r\n",
                            "tLog S frame 31 O 00 1111 28/12/07 10:06:02\\r\\n39", "tLog F ACK"));
    EXPECT_THAT(texts(out), ElementsAre(RoomStatus));
    EXPECT_FALSE(receiver.inFrame());
    EXPECT_EQ(receiver.frameLength(), 0);
}

TEST(FrameReceiverTest, AnAcceptedFrameIsTypedByItsFirstLetterAndLoggedFromItself)
{
    const struct {
        QByteArray text;
        RecordKind kind;
    } cases[] = {
        {RoomStatus, RecordKind::RoomStatus},
        {"B 1111 03 2\r\n", RecordKind::Minibar},
        {"K 01/12/07 08:00:00\r\n", RecordKind::Call},
        {"A 101 07:30 1\r\n", RecordKind::WakeUpReport},
        {"X <STX>K 101\r\n", RecordKind::Other}, // a letter in the text is no record of that letter
        {"k 101\r\n", RecordKind::Other},
        {"\r\n", RecordKind::Other},
    };
    for (const auto& c : cases) {
        FrameReceiver receiver;
        const QByteArray sum = FrameFormat::checksum(c.text);
        // The checksum is right for each text, so only the first letter decides the kind; an
        // unknown one is still accepted, as Other.
        const auto out = receiver.feed(framed(c.text, sum), 0);
        ASSERT_EQ(out.accepted.size(), 1u) << visible(c.text);
        EXPECT_EQ(out.accepted[0], (ReceivedFrame{c.kind, c.text, sum})) << visible(c.text);
        // The frame's traffic line names the frame it is written from.
        const auto logged = std::find_if(out.actions.begin(), out.actions.end(),
                                         [](const FrameReceiver::Action& a) { return a.frame >= 0; });
        // Only the line of a received frame has a frame index of 0 or more; it points into
        // out.accepted, which holds a single frame here.
        ASSERT_NE(logged, out.actions.end());
        EXPECT_EQ(logged->frame, 0);
        EXPECT_EQ(logged->bytes, c.text + sum);
    }
}

TEST(FrameReceiverTest, EverythingAvailableIsTakenInOneFeed)
{
    FrameReceiver receiver;
    const QByteArray call = "K 01/12/07 08:00:00\r\n";
    // Three good frames with noise before the first, and a stray ETX and letters between the first
    // two; none of that may disturb the frames or earn an answer.
    const QByteArray bytes = "noise" + framed(RoomStatus, "39") + "\x03" + "zz"
        + framed(call, FrameFormat::checksum(call)) + framed("AB\r\n", "9A");
    const auto out = receiver.feed(bytes, 0);
    EXPECT_EQ(out.rawBytes, bytes);
    EXPECT_THAT(texts(out), ElementsAre(RoomStatus, call, QByteArray("AB\r\n")));
    const auto lines = describe(out);
    // One answer for each frame, even though all came in a single feed.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "write ACK"), 3);
}

TEST(FrameReceiverTest, ChecksumMismatchIsAnsweredNak)
{
    // The last two bytes before ETX are taken as the checksum. In " 9A" the blank therefore
    // belongs to the text and raises its sum from 9A to BA, which no longer matches.
    const struct {
        QByteArray text;
        QByteArray checksum;
    } cases[] = {
        {RoomStatus, "38"},  // wrong value
        {RoomStatus, "93"},  // right digits, wrong order
        {"AB\r\n", "9a"},    // lower-case hexadecimal
        {"AB\r\n", " 9A"},   // one byte too many
        {"", ""},            // nothing between STX and ETX
        {"", "0"},           // one byte
        {"", "00"},          // two bytes: no room for CR LF, although the sums agree
        {"\n", "0A"},        // three bytes
    };
    // A new receiver for each case, so no state of a refused frame reaches the next one.
    for (const auto& c : cases) {
        FrameReceiver receiver;
        const auto out = receiver.feed(framed(c.text, c.checksum), 0);
        EXPECT_THAT(describe(out), ElementsAre("write NAK", "show Checksum Hatası\r\n", "tLog F NAK"))
            << visible(c.text + c.checksum);
        EXPECT_THAT(out.accepted, IsEmpty());
        EXPECT_FALSE(receiver.inFrame());
        EXPECT_EQ(receiver.frameLength(), 0);
    }
}

TEST(FrameReceiverTest, OpenFrameTimesOutOnAnEmptyTickAfter5000Ms)
{
    FrameReceiver receiver;
    receiver.feed("\x02O 00", 1000);
    EXPECT_THAT(receiver.idle(6000).actions, IsEmpty()); // exactly 5000 ms: not yet
    EXPECT_THAT(describe(receiver.idle(6001)),
                ElementsAre("write NAK", "show Timeout Hatası\r\n", "tLog F NAK"));
    EXPECT_FALSE(receiver.inFrame());
    EXPECT_EQ(receiver.frameLength(), 0);
    // The time-out closed the frame, so it is answered once and not on each later tick.
    EXPECT_THAT(receiver.idle(20000).actions, IsEmpty());
}

TEST(FrameReceiverTest, TimeOutCountsFromTheFirstStxAndOnlyOnEmptyTicks)
{
    FrameReceiver receiver;
    receiver.feed("\x02", 0);
    EXPECT_THAT(receiver.feed("A\x02", 4000).actions, IsEmpty()); // a second STX is data
    EXPECT_THAT(receiver.feed("B", 7000).actions, IsEmpty());     // a byte tick: no time-out test
    // The second STX is counted as data along with A and B; the one that opened the frame is not.
    EXPECT_EQ(receiver.frameLength(), 3);
    // 7000 ms have passed since the first STX but only 3000 since the second, so a clock restarted
    // by the second would not have run out yet.
    EXPECT_THAT(describe(receiver.idle(7000)),
                ElementsAre("write NAK", "show Timeout Hatası\r\n", "tLog F NAK"));
}

TEST(FrameReceiverTest, AckNakAndStxInsideAFrameAreData)
{
    FrameReceiver receiver;
    // Six bytes whose sum is 75 in hexadecimal; with the two checksum digits the log shows a frame
    // of 8.
    const QByteArray text = "A\x06\x15\x02\r\n";
    const auto out = receiver.feed(framed(text, FrameFormat::checksum(text)), 0);
    EXPECT_THAT(texts(out), ElementsAre(text));
    EXPECT_THAT(describe(out), ElementsAre("write ACK", "show " + text.toStdString(),
                                           "tLog S frame 8 A\\x06\\x15\\x02\\r\\n" + FrameFormat::checksum(text).toStdString(),
                                           "tLog F ACK"));
}

TEST(FrameReceiverTest, BytesOutsideAFrame)
{
    FrameReceiver receiver;
    // Outside a frame the same two bytes are the other side's answers: they are logged and shown,
    // and nothing is written back.
    EXPECT_THAT(describe(receiver.feed("\x06", 0)), ElementsAre("tLog S ACK", "show OK\r\n"));
    EXPECT_THAT(describe(receiver.feed("\x15", 0)), ElementsAre("tLog S NAK", "show NOT OK\r\n"));
    // An ETX with no open frame, an unknown control byte and plain text cause no action, yet still
    // come back as raw bytes.
    const auto stray = receiver.feed("xyz\x03\x05\r\n", 0);
    EXPECT_EQ(stray.rawBytes, QByteArray("xyz\x03\x05\r\n"));
    EXPECT_THAT(stray.actions, IsEmpty());
    EXPECT_FALSE(receiver.inFrame());
}

TEST(FrameReceiverTest, FrameOf1023BytesFitsTheBuffer)
{
    FrameReceiver receiver;
    const QByteArray text = QByteArray(1019, 'K') + "\r\n"; // + 2 checksum bytes = 1023 stored
    const auto out = receiver.feed(framed(text, FrameFormat::checksum(text)), 0);
    EXPECT_THAT(texts(out), ElementsAre(text));
}

TEST(FrameReceiverTest, FrameReaching1024BytesWithoutEtxIsDroppedWithNak)
{
    FrameReceiver receiver;
    receiver.feed("\x02", 0);
    // 1023 bytes are still held without complaint; the next one makes 1024 and is refused at once,
    // without waiting for an ETX.
    EXPECT_THAT(receiver.feed(QByteArray(1023, 'K'), 0).actions, IsEmpty());
    EXPECT_EQ(receiver.frameLength(), 1023);
    EXPECT_THAT(describe(receiver.feed("K", 0)),
                ElementsAre("write NAK", "show Uzunluk Hatası\r\n", "tLog F NAK"));
    EXPECT_FALSE(receiver.inFrame());
    EXPECT_EQ(receiver.frameLength(), 0);

    // The rest of the long frame falls outside any frame; the next frame is received.
    const auto next = receiver.feed("KKK\r\n00\x03" + framed(RoomStatus, "39"), 0);
    // The late ETX of the dropped frame must not bring a second NAK.
    EXPECT_THAT(texts(next), ElementsAre(RoomStatus));
    // Only the first and last actions matter here; the two between them are checked in other
    // tests.
    EXPECT_THAT(describe(next), ElementsAre("write ACK", ::testing::_, ::testing::_, "tLog F ACK"));
}

} // namespace
} // namespace velmora
