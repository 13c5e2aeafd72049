/*
 * Checks that a K record is cut into its fields by fixed positions, however short or damaged the
 * text is. A helper builds a complete record, and the cases shorten it or put odd values in it,
 * then compare the raw fields with what is derived from them: the pulse count, the time of day and
 * whether the record is stored. The last test joins the cut fields again into the line for the day
 * file.
 */
#include "exchange/records/CallRecord.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A K record with every field at its position.
QString kRecord(const QString& time, const QString& duration, const QString& extension,
                const QString& pulses, const QString& number)
{
    // 83 is the end of the last field: the number starts at 69 and takes 15 characters.
    QString text(83, QLatin1Char(' '));
    // Positions count from 1 as in the record layout, hence the - 1. As many characters are
    // replaced as the value has, so later fields do not shift.
    auto put = [&](int position, const QString& value) { text.replace(position - 1, value.size(), value); };
    put(1, QStringLiteral("K"));
    put(3, QStringLiteral("28/12/07"));
    put(12, time);
    put(21, QStringLiteral("xxxxxxxx"));
    put(30, duration);
    put(39, extension);
    // Fills 43 to 53 without a gap between the extension and the pulses, so a cut that is one
    // character off picks up a # and fails.
    put(43, QStringLiteral("###########"));
    put(54, pulses);
    put(59, QStringLiteral("#########"));
    put(69, number);
    return text;
}

struct CutCase {
    const char* name;
    QString record;
    CallRecord fields;
    int pulses;
    QTime time;
};

// Fields keep their blanks and whatever part the record still holds: cut after 75 characters, the
// number keeps positions 69 to 75, 0532123. Derived values are more forgiving: blanks around the
// pulses are ignored, letters count as 0, and a missing or impossible time such as 25:06:02
// becomes midnight.
TEST(CallRecord, CutsFieldsFromTheirPositions)
{
    const QString full = kRecord("10:06:02", "01:02:30", "1111", "0012", "05321234567    ");
    const CutCase cases[] = {
        {"full", full,
         {"28/12/07", "10:06:02", "01:02:30", "1111", "0012", "05321234567    "}, 12, QTime(10, 6, 2)},
        {"ends inside the number", full.left(75),
         {"28/12/07", "10:06:02", "01:02:30", "1111", "0012", "0532123"}, 12, QTime(10, 6, 2)},
        {"ends inside the pulses", full.left(55),
         {"28/12/07", "10:06:02", "01:02:30", "1111", "00", ""}, 0, QTime(10, 6, 2)},
        {"ends inside the time", full.left(14), {"28/12/07", "10:", "", "", "", ""}, 0, QTime(0, 0)},
        {"letter only", QStringLiteral("K"), {"", "", "", "", "", ""}, 0, QTime(0, 0)},
        {"empty", QString(), {"", "", "", "", "", ""}, 0, QTime(0, 0)},
        {"letters in pulses and duration", kRecord("10:06:02", "0a:bc:30", "1111", "12ab", "0532"),
         {"28/12/07", "10:06:02", "0a:bc:30", "1111", "12ab", QStringLiteral("0532").leftJustified(15)},
         0, QTime(10, 6, 2)},
        {"pulses with blanks either side", kRecord("10:06:02", "00:00:10", "1111", " 7  ", "1"),
         {"28/12/07", "10:06:02", "00:00:10", "1111", " 7  ", QStringLiteral("1").leftJustified(15)},
         7, QTime(10, 6, 2)},
        {"negative pulses, time out of range", kRecord("25:06:02", "00:00:10", "1111", "  -1", "1"),
         {"28/12/07", "25:06:02", "00:00:10", "1111", "  -1", QStringLiteral("1").leftJustified(15)},
         -1, QTime(0, 0)},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CallRecord record = CallRecord::cut(c.record);
        EXPECT_EQ(record.date, c.fields.date);
        EXPECT_EQ(record.time, c.fields.time);
        EXPECT_EQ(record.duration, c.fields.duration);
        EXPECT_EQ(record.extension, c.fields.extension);
        EXPECT_EQ(record.pulses, c.fields.pulses);
        EXPECT_EQ(record.dialledNumber, c.fields.dialledNumber);
        EXPECT_EQ(record.pulseCount(), c.pulses);
        EXPECT_EQ(record.timeOfDay(), c.time);
        // Unreadable pulses count as 0 and are still stored; a negative count such as -1 is what
        // keeps a record out.
        EXPECT_EQ(record.isStored(), c.pulses >= 0);
    }
}

// The extension comes before the duration here, the reverse of their order in the record, and the
// number keeps its padding to 15 characters.
TEST(CallRecord, DayLineJoinsTheFieldsAsCut)
{
    const CallRecord record = CallRecord::cut(kRecord("10:06:02", "01:02:30", "1111", "0012", "0532"));
    EXPECT_EQ(record.dayLine(),
              QStringLiteral("28/12/07 10:06:02 1111 01:02:30 0012 0532           "));
    // Six empty fields still leave their five separating blanks.
    EXPECT_EQ(CallRecord::cut(QStringLiteral("K")).dayLine(), QStringLiteral("     "));
}

} // namespace
} // namespace velmora
