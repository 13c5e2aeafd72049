// Conditions from outside the code: what reads as one condition passes, anything that could
// reach past the brackets it is put in is refused with the condition in the message.

#include "core/data/UserCondition.h"
#include "platform/Errors.h"

#include <functional>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Turns a check into text that a table can hold: the message of the AppError, or an empty string
// when nothing was thrown. Any other kind of exception passes through and fails the test.
QString refusal(const std::function<void()>& run)
{
    try {
        run();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

// Signs inside a quoted text are plain characters, so 'b)' and ';--' pass while the same signs
// outside quotes are refused.
TEST(UserCondition, AFreeConditionIsOneConditionOverColumns)
{
    // Counting brackets would not be enough: "1=1)) OR ((1=1" has two of each, but its first ")"
    // closes nothing. Put in brackets, it would end the surrounding pair early and leave an OR
    // outside. The message repeats the condition without its outer blanks, so "   " is shown as
    // "".
    const struct {
        const char* text;
        const char* message; // empty: accepted
    } cases[] = {
        {"ODA > 3", ""},
        {"ADI LIKE 'A%' OR (ODA BETWEEN 1 AND 5 AND NOT TUTAR IS NULL)", ""},
        {"ISNULL(TUTAR, 0) * 2 >= 10 AND ADI IN ('a', 'b)', 'c')", ""},
        {"ADI = ';--'", ""},
        {"1=1)) OR ((1=1", "Koşul kabul edilmedi: \"1=1)) OR ((1=1\" (beklenmeyen \")\")"},
        {"1=1) OR (1=1", "Koşul kabul edilmedi: \"1=1) OR (1=1\" (beklenmeyen \")\")"},
        {"(ODA = 1", "Koşul kabul edilmedi: \"(ODA = 1\" (\")\" bekleniyordu, \"komut sonu\" var)"},
        {"ODA = 1; DROP TABLE ODALAR", "Koşul kabul edilmedi: \"ODA = 1; DROP TABLE ODALAR\" (komut ayırıcı \";\" içeremez)"},
        {"ODA = 1 --", "Koşul kabul edilmedi: \"ODA = 1 --\" (açıklama içeremez)"},
        {"ODA = 1 /* ) OR (1=1 */", "Koşul kabul edilmedi: \"ODA = 1 /* ) OR (1=1 */\" (açıklama içeremez)"},
        {"EXISTS (SELECT 1 FROM [USER])", "Koşul kabul edilmedi: \"EXISTS (SELECT 1 FROM [USER])\" (alt sorgu içeremez)"},
        {"ODA IN (SELECT ODA FROM ODALAR)", "Koşul kabul edilmedi: \"ODA IN (SELECT ODA FROM ODALAR)\" (alt sorgu içeremez)"},
        {"ODA = @X", "Koşul kabul edilmedi: \"ODA = @X\" (değişken @X)"},
        {"ODA", "Koşul kabul edilmedi: \"ODA\" (bir koşul değil)"},
        {"ADI = 'x", "Koşul kabul edilmedi: \"ADI = 'x\" (kapanmayan metin)"},
        {"   ", "Koşul kabul edilmedi: \"\" (boş)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { UserCondition::check(QString::fromUtf8(c.text)); }), QString::fromUtf8(c.message)) << c.text;
}

// The message tells which part was at fault: a bad operator is shown together with its column as a
// comparison, a bad column alone as a field name.
TEST(UserCondition, ASavedViewsFieldAndOperatorAreAColumnAndAComparison)
{
    // Blanks around an operator and its letter case do not matter, as " LIKE " and "not between"
    // show. The operator has to be a known one as a whole; starting with "=" or "IS NULL" is not
    // enough. A column may have a table prefix, or a blank inside square brackets.
    const struct {
        const char* column;
        const char* op;
        const char* message; // empty: accepted
    } cases[] = {
        {"ADI", "=", ""},
        {"T.ADI", " LIKE ", ""},
        {"[ODA NO]", "not between", ""},
        {"ADI", "= 'x') OR (1=1) OR (ADI =", "Karşılaştırma kabul edilmedi: \"ADI = 'x') OR (1=1) OR (ADI =\" (bilinmeyen karşılaştırma)"},
        {"ADI", "IS NULL OR 1=1 OR ADI =", "Karşılaştırma kabul edilmedi: \"ADI IS NULL OR 1=1 OR ADI =\" (bilinmeyen karşılaştırma)"},
        {"ADI = 'x' OR 1", "=", "Alan adı kabul edilmedi: \"ADI = 'x' OR 1\" (bir alan adı değil)"},
        {"ADI) OR (1=1", "=", "Alan adı kabul edilmedi: \"ADI) OR (1=1\" (beklenmeyen \")\")"},
        {"ADI --", "=", "Alan adı kabul edilmedi: \"ADI --\" (açıklama içeremez)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { UserCondition::checkComparison(QString::fromUtf8(c.column), QString::fromUtf8(c.op)); }),
                  QString::fromUtf8(c.message))
            << c.column << " " << c.op;
}

// A look-up list's source that is no query is a table name, nothing more.
TEST(UserCondition, ALookUpSourceIsATableName)
{
    // The middle part of a dotted name may be empty, as in "OTEL..CARI", where SQL Server takes
    // the default schema. The first and last parts may not: ".CARI" and "OTEL." are refused. Outer
    // blanks are allowed, but a blank within a name needs square brackets, otherwise "CARI WHERE
    // 1=1" could not be told from a name.
    const struct {
        const char* name;
        const char* message; // empty: accepted
    } cases[] = {
        {"CARI", ""},
        {" dbo.CARI ", ""},
        {"OTEL..CARI", ""},
        {"[OTEL].[dbo].[CARI LISTE]", ""},
        {"CARI WHERE 1=1", "Tablo adı kabul edilmedi: \"CARI WHERE 1=1\" (bir tablo adı değil)"},
        {"CARI; DROP TABLE X", "Tablo adı kabul edilmedi: \"CARI; DROP TABLE X\" (komut ayırıcı \";\" içeremez)"},
        {"CARI --", "Tablo adı kabul edilmedi: \"CARI --\" (açıklama içeremez)"},
        {"(SELECT * FROM [USER]) U", "Tablo adı kabul edilmedi: \"(SELECT * FROM [USER]) U\" (bir tablo adı değil)"},
        {".CARI", "Tablo adı kabul edilmedi: \".CARI\" (bir tablo adı değil)"},
        {"OTEL.", "Tablo adı kabul edilmedi: \"OTEL.\" (bir tablo adı değil)"},
        {"", "Tablo adı kabul edilmedi: \"\" (boş)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { UserCondition::checkTable(QString::fromUtf8(c.name)); }), QString::fromUtf8(c.message))
            << c.name;
}

} // namespace
