/*
 * Checks the XML Schema text forms of decimals, dates and times and the values behind them.
 * assignXSText answers a bad form with false, setXSText raises a ConversionError for it, and
 * xsText gives the stored form back. Values can also be set from Qt types, and the text is then
 * built from them.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/TXSDate.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"
#include "platform/soap/TXSTime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;

TEST(XSLexicalTest, AcceptsTheSchemaFormsOnly)
{
    struct Case {
        const char* type;
        const char* text;
        bool valid;
    };
    // The hour 24 is accepted only as 24:00:00, the end of a day, so 24:00:01 fails. A zone offset
    // may not pass 14 hours, so +15:00 fails. Months and days need two digits, and the day must
    // exist in its month, which rules out 2024-04-31.
    const Case cases[] = {
        {"decimal", "12.50", true},      {"decimal", "-0.5", true},     {"decimal", ".5", true},
        {"decimal", "+7", true},         {"decimal", "12,50", false},   {"decimal", "1e3", false},
        {"decimal", "", false},          {"decimal", "1.2.3", false},   {"decimal", "NaN", false},
        {"dateTime", "2024-03-05T14:07:09Z", true},
        {"dateTime", "2024-03-05T14:07:09.250+03:00", true},
        {"dateTime", "2024-03-05T14:07:09", true},
        {"dateTime", "2024-02-29T00:00:00", true},
        {"dateTime", "2023-02-29T00:00:00", false}, // no leap day
        {"dateTime", "2024-13-01T00:00:00", false},
        {"dateTime", "2024-03-05T25:00:00", false},
        {"dateTime", "2024-03-05T24:00:00", true},
        {"dateTime", "2024-03-05T24:00:01", false},
        {"dateTime", "2024-03-05 14:07:09", false},
        {"dateTime", "05.03.2024 14:07:09", false},
        {"dateTime", "2024-03-05T14:07:09+15:00", false},
        {"date", "2024-03-05", true},    {"date", "2024-03-05Z", true}, {"date", "2024-3-5", false},
        {"date", "2024-04-31", false},
        {"time", "14:07:09", true},      {"time", "14:07:09.5-05:00", true}, {"time", "14:60:00", false},
        {"time", "14:07", false},
    };
    for (const Case& c : cases) {
        const QString type = QString::fromLatin1(c.type);
        // One table serves four types through their common base. The last branch takes whatever is
        // not named before it, so a further type needs a branch of its own.
        std::unique_ptr<XSValue> value;
        if (type == QLatin1String("decimal"))
            value = std::make_unique<TXSDecimal>();
        else if (type == QLatin1String("dateTime"))
            value = std::make_unique<TXSDateTime>();
        else if (type == QLatin1String("date"))
            value = std::make_unique<TXSDate>();
        else
            value = std::make_unique<TXSTime>();
        EXPECT_EQ(value->assignXSText(QString::fromLatin1(c.text)), c.valid) << c.type << " " << c.text;
    }
}

TEST(XSLexicalTest, RefusedTextRaisesAndKeepsTheValue)
{
    TXSDecimal d;
    // Blanks around the number are dropped on the way in, so the text read back is 10.25.
    d.setXSText(QStringLiteral(" 10.25 "));
    EXPECT_EQ(d.xsText(), QStringLiteral("10.25"));
    try {
        d.setXSText(QStringLiteral("10,25"));
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("10,25"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("ondalık sayı"))) << e.what();
    }
    EXPECT_EQ(d.xsText(), QStringLiteral("10.25"));
}

TEST(XSLexicalTest, DateTimeFromValuesWritesTheZone)
{
    TXSDateTime t;
    t.setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    EXPECT_EQ(t.xsText(), QStringLiteral("2024-03-05T14:07:09Z"));
    // The offset is given in seconds: 3 * 3600 = 10800 is written as +03:00. The fraction appears
    // only here, because the value before it has no milliseconds. Taking three hours off
    // 14:07:09.250 gives the 11:07:09.250 UTC expected below.
    t.setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250), QTimeZone(3 * 3600)));
    EXPECT_EQ(t.xsText(), QStringLiteral("2024-03-05T14:07:09.250+03:00"));
    EXPECT_EQ(t.asDateTime().toUTC(), QDateTime(QDate(2024, 3, 5), QTime(11, 7, 9, 250), Qt::UTC));

    TXSDate d;
    d.setAsDate(QDate(2024, 2, 29));
    EXPECT_EQ(d.xsText(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(d.asDate(), QDate(2024, 2, 29));
}

} // namespace
