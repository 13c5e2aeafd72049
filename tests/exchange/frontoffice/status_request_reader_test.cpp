/*
 * Feeds byte pieces to a StatusRequestReader, as a stream would deliver them, and checks the
 * answers that come back. The one accepted text is matched by exact case and gives OK. A piece
 * that is only its beginning is held without an answer until later pieces complete it, contradict
 * it or the start is expired. The table covers ways of cutting the stream; the single tests cover
 * expiry and a very large read.
 */
#include "exchange/frontoffice/StatusRequestReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace VELMORA_TEST_FILE {

using velmora::StatusRequestReader;

struct ReaderCase {
    const char* name;
    // Each piece is one call of take(), so the cuts between pieces are part of the case.
    std::vector<QByteArray> pieces;
    // The answers of all the calls joined together; a call that only extends a start adds nothing.
    QByteArray answers;
    bool partialLeft;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusRequestReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(StatusRequestReaderTest, AnswersEachRead)
{
    const ReaderCase& c = GetParam();
    StatusRequestReader reader;
    QByteArray answers;
    for (const QByteArray& piece : c.pieces)
        answers += reader.take(piece);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(reader.hasPartialRequest(), c.partialLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusRequestReaderTest,
    ::testing::Values(
        ReaderCase{"Request", {"DezoroKontrol"}, "OK", false},
        ReaderCase{"LowerCase", {"dezorokontrol"}, "NO", false},
        ReaderCase{"WithLineEnd", {"DezoroKontrol\r\n"}, "NO", false},
        ReaderCase{"Garbage", {"hello"}, "NO", false},
        ReaderCase{"ShorterNotPrefix", {"Kontrol"}, "NO", false},
        ReaderCase{"InPieces", {"Dez", "oroKon", "trol"}, "OK", false},
        ReaderCase{"ByteByByte", {"D", "e", "z", "o", "r", "o", "K", "o", "n", "t", "r", "o", "l"}, "OK", false},
        ReaderCase{"PiecesThenLineEnd", {"Dezoro", "Kontrol\r\n"}, "NO", false},
        ReaderCase{"StartOnly", {"Dezoro"}, "", true},
        ReaderCase{"StartThenWrong", {"Dezoro", "kontrol"}, "NO", false},
        ReaderCase{"TwoReads", {"DezoroKontrol", "DezoroKontrol"}, "OKOK", false},
        ReaderCase{"TwoInOneRead", {"DezoroKontrolDezoroKontrol"}, "OKOK", false},
        ReaderCase{"OneAndAHalf", {"DezoroKontrolDezo", "roKontrol"}, "OKOK", false},
        ReaderCase{"RefusedThenAccepted", {"x", "DezoroKontrol"}, "NOOK", false},
        ReaderCase{"EmptyRead", {""}, "", false}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(StatusRequestReader, ExpiredStartIsRefusedOnce)
{
    StatusRequestReader reader;
    EXPECT_TRUE(reader.take("DezoroKon").isEmpty());
    EXPECT_EQ(reader.expirePartialRequest(), "NO");
    EXPECT_FALSE(reader.hasPartialRequest());
    EXPECT_TRUE(reader.expirePartialRequest().isEmpty());
    // The expired start is forgotten, so these bytes are judged alone and refused instead of
    // completing "DezoroKon".
    EXPECT_EQ(reader.take("trol"), "NO");
    EXPECT_EQ(reader.take("DezoroKontrol"), "OK");
}

TEST(StatusRequestReader, HoldsNoMoreThanARequestOfAFlood)
{
    StatusRequestReader reader;
    // The first 'D' could begin a request but the second cannot follow it, so the 1,048,576 bytes
    // get a single refusal and nothing is held.
    const QByteArray flood(1 << 20, 'D');
    EXPECT_EQ(reader.take(flood), "NO");
    EXPECT_FALSE(reader.hasPartialRequest());
}

} // namespace
