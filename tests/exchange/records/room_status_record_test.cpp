/*
 * Pins how exchange records starting with O or A are cut into fields and turned into the words and
 * day lines the program writes. cut() fills a record from the raw text. The status words come from
 * a code looked up against a RoomStatusCodes, and the day lines from the record or from a time and
 * the old and new values passed in. No database or handler takes part, so a failure here points at
 * the text rules and not at the booking.
 */
#include "exchange/records/RoomStatusRecord.h"
#include "exchange/records/WakeUpReportRecord.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(RoomStatusRecord, CutsTheRecord)
{
    const QString text = QStringLiteral("O 00 1111 28/12/07 10:06:02");
    const RoomStatusRecord record = RoomStatusRecord::cut(text);
    EXPECT_EQ(record.text, text);
    EXPECT_EQ(record.code, QStringLiteral("00"));
    EXPECT_EQ(record.extension, QStringLiteral("1111"));
    EXPECT_EQ(record.date, QStringLiteral("28/12/07"));
    EXPECT_EQ(record.time, QStringLiteral("10:06:02"));

    // A text that ends early gives what is there and does not fail: "O 0" yields the code "0" and
    // an empty extension, "O" alone an empty code.
    const RoomStatusRecord shortRecord = RoomStatusRecord::cut(QStringLiteral("O 0"));
    EXPECT_EQ(shortRecord.code, QStringLiteral("0"));
    EXPECT_TRUE(shortRecord.extension.isEmpty());
    EXPECT_TRUE(RoomStatusRecord::cut(QStringLiteral("O")).code.isEmpty());
}

TEST(RoomStatusRecord, MapsCodesToWords)
{
    // The defaults leave the minibar switch off, so 08 and 09 map to no word here.
    RoomStatusCodes off;
    RoomStatusCodes on;
    on.minibarActive = true;
    // Full keeps its default 08 and empty gets the same code, to pin that DOLU wins over BOS.
    RoomStatusCodes sameMinibarCodes = on;
    sameMinibarCodes.minibarEmpty = QStringLiteral("08");
    // Clean moves from 01 to 11 and 01 becomes minibar full, so 01 gives DOLU and no status word.
    RoomStatusCodes own = on;
    own.clean = QStringLiteral("11");
    own.minibarFull = QStringLiteral("01");

    const struct {
        const char* name;
        const RoomStatusCodes* codes;
        const char* code;
        const char* status;
        const char* minibar;
    } cases[] = {
        {"clean", &off, "01", "TEMIZ", ""},
        {"dirty", &off, "02", "KIRLI", ""},
        {"out of order", &off, "03", "OOO", ""},
        {"approved", &off, "00", "ONAYLANDI", ""},
        {"minibar full, switch off", &off, "08", "", ""},
        {"minibar empty, switch off", &off, "09", "", ""},
        {"minibar full, switch on", &on, "08", "", "DOLU"},
        {"minibar empty, switch on", &on, "09", "", "BOS"},
        {"status with switch on", &on, "02", "KIRLI", ""},
        {"unknown code", &on, "77", "", ""},
        {"empty code", &on, "", "", ""},
        {"half a code", &on, "0", "", ""},
        {"full wins when both minibar codes are the same", &sameMinibarCodes, "08", "", "DOLU"},
        {"codes from the settings", &own, "11", "TEMIZ", ""},
        {"a code that is both a status and a minibar code", &own, "01", "", "DOLU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomStatusWords words = RoomStatusRecord::words(QString::fromUtf8(c.code), *c.codes);
        EXPECT_EQ(words.status, QString::fromUtf8(c.status));
        EXPECT_EQ(words.minibarStatus, QString::fromUtf8(c.minibar));
    }
}

TEST(RoomStatusRecord, DayLines)
{
    const RoomStatusRecord record = RoomStatusRecord::cut(QStringLiteral("O 01 1111 28/12/07 10:06:02"));
    // The line starts with the time passed in, cut to minutes (10:06:30 gives 10:06); the record's
    // own 10:06:02 stays inside the quoted text.
    EXPECT_EQ(record.arrivalLine(QTime(10, 6, 30)),
              QStringLiteral("10:06 Gelen Satir : O 01 1111 28/12/07 10:06:02"));
    EXPECT_EQ(RoomStatusRecord::statusChangeLine(QTime(10, 6), "101", "KIRLI", "TEMIZ"),
              QStringLiteral("10:06  101 Eski Statu: KIRLI >> Yeni: TEMIZ"));
    // An empty room or old status leaves its separators standing, hence three spaces after 08:00
    // and two before the arrows.
    EXPECT_EQ(RoomStatusRecord::minibarChangeLine(QTime(8, 0), "", "", "DOLU"),
              QStringLiteral("08:00   Minibar Statu:  >> Yeni: DOLU"));
}

TEST(WakeUpReportRecord, CutsTheRecordAndItsDayLine)
{
    const WakeUpReportRecord record = WakeUpReportRecord::cut(QStringLiteral("A 1111 28/12/07 07:30:00"));
    EXPECT_EQ(record.extension, QStringLiteral("1111"));
    EXPECT_EQ(record.date, QStringLiteral("28/12/07"));
    EXPECT_EQ(record.time, QStringLiteral("07:30:00"));
    EXPECT_EQ(record.timeOfDay(), QTime(7, 30));
    EXPECT_EQ(record.dayLine(), QStringLiteral("WAKEUPLOG: 1111 28/12/07 07:30:00 "));

    const WakeUpReportRecord shortRecord = WakeUpReportRecord::cut(QStringLiteral("A 1111 28/12/07 7:x"));
    EXPECT_EQ(shortRecord.time, QStringLiteral("7:x"));
    // A time that cannot be read counts as midnight, which is a valid QTime and not a null one.
    EXPECT_EQ(shortRecord.timeOfDay(), QTime(0, 0));
    // Each field is followed by a space even when empty: one after the colon and three more make
    // four.
    EXPECT_EQ(WakeUpReportRecord::cut(QStringLiteral("A")).dayLine(), QStringLiteral("WAKEUPLOG:    "));
}

} // namespace
} // namespace velmora
