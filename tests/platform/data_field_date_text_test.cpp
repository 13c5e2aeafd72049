/*
 * Checks how DataField::convert() reads text as a date-time, a date or a time. One table holds
 * accepted and refused texts, and the validity of the expected value decides what the ok flag must
 * be, so one loop tests both kinds. An accepted text is converted twice more, to its date part and
 * to its time part.
 */
#include "platform/dataset/DataField.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Date-time text as the local file stores it, and the other forms a date field accepts.
TEST(DataFieldDateText, ReadsTheStorageFormsAndRefusesDaysAndTimesThatDoNotExist)
{
    struct Case {
        const char* text;
        QDateTime expected; // invalid: the text is refused
    };
    // A day that exists in 2024 but not in 2023, so one of the refused texts has an accepted day
    // with only the year changed.
    const QDate leapDay(2024, 2, 29);
    const Case cases[] = {
        {"2024-02-29 13:45:59", QDateTime(leapDay, QTime(13, 45, 59))},
        {"2024-02-29 13:45:59.123", QDateTime(leapDay, QTime(13, 45, 59, 123))},
        {"2024-02-29T13:45:59", QDateTime(leapDay, QTime(13, 45, 59))},
        {"2024-02-29T13:45:59.007", QDateTime(leapDay, QTime(13, 45, 59, 7))},
        {"2024-02-29", QDateTime(leapDay, QTime(0, 0))},
        {"  2024-02-29 00:00:00 ", QDateTime(leapDay, QTime(0, 0))},
        {"1899-12-30 23:59:59", QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))},
        {"0999-01-01 00:00:00", QDateTime(QDate(999, 1, 1), QTime(0, 0))},
        {"29.02.2024 13:45:59", QDateTime(leapDay, QTime(13, 45, 59))}, // the short date format
        {"29.02.2024", QDateTime(leapDay, QTime(0, 0))},
        {"2024-13-01 00:00:00", {}},
        {"2024-00-10", {}},
        {"2024-02-30", {}},
        {"2023-02-29 10:00:00", {}},
        {"2024-02-29 24:00:00", {}},
        {"2024-02-29 12:60:00", {}},
        {"2024-02-29 12:00:61", {}},
        {"2024-02-29 12:00", {}},
        {"2024-02", {}},
        {"2024-02-29 12:00:00.", {}},
        {"2024-02-29_12:00:00", {}},
        {"2024-02-2x", {}},
        {"20240229", {}},
        {"+024-02-29", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        const QVariant value = DataField::convert(QString::fromLatin1(c.text), FieldKind::DateTime, &ok);
        EXPECT_EQ(ok, c.expected.isValid());
        EXPECT_EQ(value.toDateTime(), c.expected);
        if (c.expected.isValid()) {
            // QDateTime compares instants, so an equal value could still carry another time spec.
            EXPECT_EQ(value.toDateTime().timeSpec(), Qt::LocalTime);
            EXPECT_EQ(DataField::convert(QString::fromLatin1(c.text), FieldKind::Date), QVariant(c.expected.date()));
            // A text without a time gives midnight here, not an invalid time.
            EXPECT_EQ(DataField::convert(QString::fromLatin1(c.text), FieldKind::Time), QVariant(c.expected.time()));
        }
    }
}

} // namespace
