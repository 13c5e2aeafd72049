// The kind of a frame-list line that comes as text (read back from a file or typed in).
#include "exchange/link/ReceivedFrame.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(ReceivedFrameTest, ALineOfTheExchangeIsKnownByTheLetterAfterItsStx)
{
    const struct {
        const char* line;
        RecordKind kind;
    } cases[] = {
        {"S: <STX>O 00 1111 28/12/07 10:06:02\\r\\n39<ETX>", RecordKind::RoomStatus},
        {"S: <STX>B 1111 03 2\\r\\n1C<ETX>", RecordKind::Minibar},
        {"S: <STX>K 28/12/07 10:06:02\\r\\n5A<ETX>", RecordKind::Call},
        {"S: <STX>A 101 07:30\\r\\n11<ETX>", RecordKind::WakeUpReport},
        {"S: <STX>X 101 <STX>K\\r\\n11<ETX>", RecordKind::Other}, // the first STX counts
        {"S: <STX>", RecordKind::Other},
        {"S: <STX>Ö", RecordKind::Other},
        {"S: x<STX>K", RecordKind::Call}, // typed in by hand: as any line with an STX
        {"S: <ACK>", RecordKind::None},
        {"F: <STX>K 101\\r\\n00<ETX>", RecordKind::None}, // the program's own frame
        {">>S: <STX>K", RecordKind::None},                // marked: no line of the exchange
        {"=S: <STX>K", RecordKind::None},
        {"", RecordKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceivedFrame::kindOfLine(QString::fromUtf8(c.line)), c.kind) << c.line;
}

} // namespace
} // namespace velmora
