/*
 * Checks the conversion of text to and from code pages 1254 (Ansi) and 857 (Oem), and the choice
 * of an encoding by a text's first bytes. fromUnicode() and toUnicode() are tested against fixed
 * bytes as well as against each other, so an error made alike in both directions still shows.
 * decodeText() reports the encoding it found, and encodeText() must turn the text back into the
 * same bytes, mark included.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

struct Letter {
    const char* utf8;
    unsigned char cp1254;
    unsigned char cp857;
};

// Each letter has a different byte in the two pages, so a conversion with the wrong one fails on
// every row.
const Letter kTurkishLetters[] = {
    {"Ğ", 0xD0, 0xA6}, {"ğ", 0xF0, 0xA7}, {"İ", 0xDD, 0x98}, {"ı", 0xFD, 0x8D},
    {"Ş", 0xDE, 0x9E}, {"ş", 0xFE, 0x9F}, {"Ç", 0xC7, 0x80}, {"ç", 0xE7, 0x87},
    {"Ö", 0xD6, 0x99}, {"ö", 0xF6, 0x94}, {"Ü", 0xDC, 0x9A}, {"ü", 0xFC, 0x81},
};

TEST(CodePage, TurkishLettersBothWaysInBothCodePages)
{
    for (const Letter& l : kTurkishLetters) {
        const QString letter = QString::fromUtf8(l.utf8);
        SCOPED_TRACE(l.utf8);
        EXPECT_EQ(CodePage::fromUnicode(letter, CodePage::Ansi), QByteArray(1, char(l.cp1254)));
        EXPECT_EQ(CodePage::fromUnicode(letter, CodePage::Oem), QByteArray(1, char(l.cp857)));
        EXPECT_EQ(CodePage::toUnicode(QByteArray(1, char(l.cp1254)), CodePage::Ansi), letter);
        EXPECT_EQ(CodePage::toUnicode(QByteArray(1, char(l.cp857)), CodePage::Oem), letter);
    }
}

TEST(CodePage, MixedTextKeepsAsciiAndOrder)
{
    const QString text = QStringLiteral("Oda 101: Şükrü Işık\r\n");
    // Without a code page argument both directions use 1254: Ş becomes 0xDE here, where 857 would
    // give 0x9E.
    const QByteArray bytes = CodePage::fromUnicode(text);
    EXPECT_EQ(bytes, QByteArray("Oda 101: \xDE\xFCkr\xFC I\xFE\xFDk\r\n"));
    EXPECT_EQ(CodePage::toUnicode(bytes), text);
    EXPECT_EQ(CodePage::toUnicode(CodePage::fromUnicode(text, CodePage::Oem), CodePage::Oem), text);
}

TEST(CodePage, MissingCharacterBecomesOneQuestionMark)
{
    struct Case {
        QString text;
        int codePage;
        QByteArray expected;
    };
    // The literal with 0x80 is split in two because b is a hexadecimal digit and would be taken
    // into the escape.
    const Case cases[] = {
        {QStringLiteral("a€b"), CodePage::Oem, "a?b"},                 // euro: in 1254 only
        {QStringLiteral("a€b"), CodePage::Ansi, "a\x80" "b"},
        {QStringLiteral("x\u4E2Dy"), CodePage::Ansi, "x?y"},           // CJK
        {QStringLiteral("x\U0001F600y"), CodePage::Ansi, "x?y"},       // surrogate pair: one '?'
        {QString(QChar(0xD800)) + QLatin1Char('z'), CodePage::Ansi, "?z"}, // lone surrogate
        {QStringLiteral("ÿ"), CodePage::Oem, "\xED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CodePage::fromUnicode(c.text, c.codePage), c.expected);
    }
}

TEST(CodePage, EveryDefinedByteRoundTrips)
{
    for (int codePage : {CodePage::Ansi, CodePage::Oem}) {
        SCOPED_TRACE(codePage);
        int undefined = 0;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString decoded = CodePage::toUnicode(byte, codePage);
            // Also holds for an undefined byte, and must, since at(0) is read next.
            ASSERT_EQ(decoded.size(), 1);
            // U+FFFD no longer tells which byte it came from, so an undefined byte is counted and
            // not converted back.
            if (decoded.at(0) == QChar::ReplacementCharacter) {
                ++undefined;
                continue;
            }
            EXPECT_EQ(CodePage::fromUnicode(decoded, codePage), byte) << b;
        }
        // 857 leaves three bytes undefined whose numbers are letters it has elsewhere.
        EXPECT_EQ(undefined, codePage == CodePage::Oem ? 3 : 0);
    }
}

TEST(CodePage, DecodeTextDetectsByteOrderMark)
{
    struct Case {
        QByteArray bytes;
        CodePage::TextEncoding encoding;
    };
    const QString text = QStringLiteral("Ağ=İş");
    // The UTF-16 cases state their length, a 2-byte mark and 5 letters of 2 bytes, because a bare
    // literal would end at its first zero byte.
    const Case cases[] = {
        {"A\xF0=\xDD\xFE", CodePage::TextEncoding::Cp1254},
        {"\xEF\xBB\xBF" "A\xC4\x9F=\xC4\xB0\xC5\x9F", CodePage::TextEncoding::Utf8Bom},
        {QByteArray("\xFF\xFE" "A\0\x1F\x01=\0\x30\x01\x5F\x01", 12), CodePage::TextEncoding::Utf16LeBom},
        {QByteArray("\xFE\xFF\0A\x01\x1F\0=\x01\x30\x01\x5F", 12), CodePage::TextEncoding::Utf16BeBom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.encoding));
        CodePage::TextEncoding detected{};
        EXPECT_EQ(CodePage::decodeText(c.bytes, &detected), text);
        EXPECT_EQ(detected, c.encoding);
        EXPECT_EQ(CodePage::encodeText(text, c.encoding), c.bytes);
    }
}

} // namespace
