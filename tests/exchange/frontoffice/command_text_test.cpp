/*
 * Fixes the exact text of the commands sent to the exchange, from letter to closing CR LF. The
 * builders in CommandText rest on the helpers in TextFolding: Turkish letters are folded to plain
 * ones, fields are padded or cut to their width, and what the line cannot carry becomes "?".
 * Further tests cover the frame checksum, the width of the name fields, and the time and room of a
 * wake-up.
 */
#include "exchange/frontoffice/CommandText.h"
#include "exchange/frontoffice/TextFolding.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The frame checksum of a command text: its bytes summed modulo 256, two hex digits.
QString checksumOf(const QString& text)
{
    // The sum runs over Latin-1 bytes and includes the CR LF, since the text is passed whole.
    unsigned sum = 0;
    for (const char byte : text.toLatin1())
        sum += static_cast<unsigned char>(byte);
    return QStringLiteral("%1").arg(sum & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

TEST(CommandText, EveryCommandExactly)
{
    using namespace CommandText;
    // In a check-in the extension is padded to four places and the name field holds room, dot and
    // name in 20: "101." leaves 16 for the name, hence "SUKRU CAGLAYAN I". A longer extension is
    // not cut but moves the rest along. For the manual wake-up just state "1" gives an order; "0",
    // "2" and an empty state all cancel, and the time is left out.
    const struct {
        const char* name;
        QString text;
        const char* expected;
    } cases[] = {
        {"wake-up order", wakeUpOrder("101", QTime(7, 30, 59)), "G 101 07:30\r\n"},
        {"wake-up order, long room", wakeUpOrder("10101", QTime(6, 5)), "G 10101 06:05\r\n"},
        {"wake-up cancellation", wakeUpCancel("101"), "I 101\r\n"},
        {"check-in", checkIn("101", "101", "ÖĞRENCİ GRUBU"), "C 101  1 101.OGRENCI GRUBU   \r\n"},
        {"check-in, 4-digit extension", checkIn("1101", "101", "ALI"), "C 1101 1 101.ALI             \r\n"},
        {"check-in, long extension kept whole", checkIn("11011", "101", "ALI"),
         "C 11011 1 101.ALI             \r\n"},
        {"check-in, long name cut to 20", checkIn("101", "101", "ŞÜKRÜ ÇAĞLAYAN IŞIKLIOĞLU"),
         "C 101  1 101.SUKRU CAGLAYAN I\r\n"},
        {"check-in, no name", checkIn("101", "101", QString()), "C 101  1 101.                \r\n"},
        {"check-in, no extension", checkIn(QString(), "101", "A"), "C      1 101.A               \r\n"},
        {"check-out", checkOut("101", "ÖĞRENCİ GRUBU"), "C 101  0 OGRENCI GRUBU       \r\n"},
        {"check-out, long name", checkOut("1101", "ığüşöçİĞÜŞÖÇ abcdefghijk"),
         "C 1101 0 igusocIGUSOC abcdefg\r\n"},
        {"check-out, characters off the line", checkOut("101", QStringLiteral("A\tB\x01€Ă")),
         "C 101  0 A?B???              \r\n"},
        {"check-in, control characters", checkIn("1\r1", "101", QStringLiteral("A\nB")),
         "C 1?1  1 101.A?B             \r\n"},
        {"manual wake-up", manualWakeUp("1110", "10:30", "1"), "G 1110 10:30\r\n"},
        {"manual wake-up cancelled", manualWakeUp("1110", "10:30", "0"), "I 1110\r\n"},
        {"manual wake-up, other state", manualWakeUp("1110", "10:30", "2"), "I 1110\r\n"},
        {"manual wake-up, empty state", manualWakeUp("1110", "10:30", ""), "I 1110\r\n"},
        {"do not disturb", doNotDisturb("1110", "1"), "D 1110 1\r\n"},
        {"do not disturb off", doNotDisturb("1110", "0"), "D 1110 0\r\n"},
        {"authorisation", authorisation("1110", "1"), "Y 1110 1\r\n"},
        {"manual check-in", manualCheckInOut("1110", "1"), "C 1110 1 DENEME\r\n"},
        {"manual check-out", manualCheckInOut("1110", "0"), "C 1110 0 DENEME\r\n"},
        {"free text", freeText("X 12 ab"), "X 12 ab\r\n"},
        {"free text off the line", freeText(QStringLiteral("ğ\x7f\x85é")), "???\u00e9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.toStdString(), c.expected);
    }
}

TEST(CommandText, CheckInOfAGroupHasTheFrameChecksumOfTheExample)
{
    // "101.OGRENCI GRUBU" has 17 characters, so three blanks fill the field. They count in the
    // checksum, and a wrong padding would change it.
    const QString text = CommandText::checkIn("101", "101", QStringLiteral("ÖĞRENCİ GRUBU"));
    EXPECT_EQ(CommandText::checkInNameField("101", QStringLiteral("ÖĞRENCİ GRUBU")),
              QStringLiteral("101.OGRENCI GRUBU   "));
    EXPECT_EQ(checksumOf(text), QStringLiteral("69"));
    // The bytes of "G 101 07:30" add up to 541 and CR LF to 23; 564 modulo 256 is 52, hex 34.
    EXPECT_EQ(checksumOf(CommandText::wakeUpOrder("101", QTime(7, 30))), QStringLiteral("34"));
}

TEST(CommandText, NameFieldsAreTwentyCharacters)
{
    // Covers names shorter and longer than the field. Folding swaps letter for letter, so 40 times
    // "ğ" is still 40 characters before the cut.
    for (const QString& name : {QString(), QStringLiteral("A"), QStringLiteral("ÖĞRENCİ GRUBU"),
                                QString(40, QChar(u'ğ'))}) {
        EXPECT_EQ(CommandText::checkInNameField("101", name).size(), 20);
        EXPECT_EQ(CommandText::checkOutNameField(name).size(), 20);
    }
}

TEST(CommandText, WakeUpTimeAndRoom)
{
    // An order met after its time goes out with the current time, one met before with its own.
    EXPECT_EQ(CommandText::wakeUpSendTime(QTime(6, 45), QTime(6, 30)), QTime(6, 45));
    EXPECT_EQ(CommandText::wakeUpSendTime(QTime(6, 45), QTime(7, 0)), QTime(7, 0));
    EXPECT_EQ(CommandText::wakeUpSendTime(QTime(7, 0), QTime(7, 0)), QTime(7, 0));
    // The length decides: three and four characters pass, five are refused.
    EXPECT_FALSE(CommandText::wakeUpRoomRefused("101"));
    EXPECT_FALSE(CommandText::wakeUpRoomRefused("1101"));
    EXPECT_FALSE(CommandText::wakeUpRoomRefused(QString())); // a room missing from ICHAT passes
    EXPECT_TRUE(CommandText::wakeUpRoomRefused("11011"));
}

TEST(TextFolding, FoldsTurkishLettersAndPads)
{
    // Folding touches the Turkish letters alone; "é" stays as it is.
    EXPECT_EQ(TurkceKarakterCevir(QStringLiteral("ıİşŞçÇüÜöÖğĞ aBé")), QStringLiteral("iIsScCuUoOgG aBé"));
    EXPECT_EQ(SagaDoldur("101", 4), QStringLiteral("101 "));
    EXPECT_EQ(SagaDoldur("", 2), QStringLiteral("  "));
    // Padding never shortens, so a field of fixed width has to be cut separately.
    EXPECT_EQ(SagaDoldur("10101", 4), QStringLiteral("10101"));
    // Marks the limits: 0x7F is replaced, 0xA0 and 0xFF stay, 0x100 is replaced. The last
    // character takes two UTF-16 units and so gives two "?".
    EXPECT_EQ(lineSafe(QStringLiteral("a\r\nb\x7f\u00a0\u00ff\u0100\U0001F600")),
              QStringLiteral("a??b?\u00a0\u00ff???"));
}

} // namespace
} // namespace velmora
