#include "exchange/link/FrameFormat.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(FrameFormatTest, ChecksumIsTheByteSumModulo256InUpperCaseHex)
{
    const struct {
        QByteArray text;
        QByteArray checksum;
    } cases[] = {
        {"O 00 1111 28/12/07 10:06:02\r\n", "39"},
        {"G 101 07:30\r\n", "34"},
        {"", "00"},
        {"\n", "0A"},                    // leading zero kept
        {"AB\r\n", "9A"},                // letters upper case
        {"\xFF\xFF", "FE"},              // bytes above 127 count as unsigned
        {QByteArray(256, '\x01'), "00"}, // wraps at 256
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameFormat::checksum(c.text), c.checksum) << c.text.toStdString();
}

TEST(FrameFormatTest, CommandTextGoesOutOneBytePerCharacter)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("G 101 07:30\r\n"), "G 101 07:30\r\n"},
        {QStringLiteral("C 101  0 ÖZ\r\n"), "C 101  0 \xD6Z\r\n"}, // below 256: its own code
        {QStringLiteral("C 101  0 ŞEN\r\n"), "C 101  0 ?EN\r\n"},  // 256 and above: '?'
        {QStringLiteral("Ă\r\n"), "?\r\n"},                         // U+0102 never becomes STX
        {QStringLiteral("A\u0002B\u0003\r\n"), "A?B?\r\n"},         // control bytes inside the text
        {QStringLiteral("A\r\nB\r\n"), "A??B\r\n"},                 // only the final CR LF stays
        {QStringLiteral("A\tB\n"), "A?B?"},                         // no final CR LF at all
        {QStringLiteral("\u0085X\r\n"), "?X\r\n"},                  // C1 control
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameFormat::textBytes(c.text), c.bytes) << c.text.toStdString();
}

TEST(FrameFormatTest, FrameIsStxTextChecksumEtx)
{
    const QByteArray frame = FrameFormat::frame("G 101 07:30\r\n");
    EXPECT_EQ(frame, QByteArray("\x02G 101 07:30\r\n34\x03"));
    EXPECT_EQ(frame.size(), 17);
}

} // namespace
} // namespace velmora
