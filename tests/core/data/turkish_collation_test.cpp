/*
 * Checks Turkish text order and LIKE matching at two levels. The first tests call TurkishCollation
 * directly on table rows of UTF-8 literals, each turned into a QString before use. The later ones
 * send SQL to a SQLite test database and expect =, LIKE and ORDER BY to follow the same rules,
 * then try T-SQL functions under a fixed clock. Each SQL test builds its own database, so no rows
 * pass from one test to another.
 */
#include "core/data/TurkishCollation.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// One pair and the sign of its comparison. Only the sign is laid down (-1, 0 or 1), so compare may
// return a number of any size.
struct CompareCase {
    const char* a;
    const char* b;
    int expected; // sign
};

const CompareCase compareCases[] = {
    {"sistem", "SİSTEM", 0},  // i pairs with İ
    {"ışık", "IŞIK", 0},      // ı pairs with I
    {"sistem", "SISTEM", 1},  // İ is not I: İ sorts after I
    {"1111 ", "1111", 0},     // trailing blanks ignored
    {"abc  ", "ABC", 0},
    {" abc", "abc", -1},      // leading blanks count
    {"çay", "ÇAY", 0},
    {"çay", "cay", 1},        // Ç after C
    {"çay", "day", -1},       // and before D
    {"öz", "oz", 1},
    {"şeker", "seker", 1},
    {"ğ", "h", -1},
    {"café", "CAFE", 1},      // accents significant
    {"café", "CAFÉ", 0},
    {"ab", "abc", -1},
    {"a9", "aa", -1},
};

TEST(TurkishCollation, ComparesAsTurkishCaseInsensitiveAccentSensitive)
{
    for (const CompareCase& c : compareCases) {
        const int result = TurkishCollation::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Cuts the result down to its sign: 7 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
        const int sign = (result > 0) - (result < 0);
        EXPECT_EQ(sign, c.expected) << c.a << " vs " << c.b;
        // Swapping the two texts must flip the sign and leave 0 as 0. Sorting breaks down when a
        // pair claims to be in order both ways.
        EXPECT_EQ(-sign, (TurkishCollation::compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)) > 0)
                             - (TurkishCollation::compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)) < 0))
            << "symmetry " << c.a;
    }
}

// Sets go by the collation order, not by code points: Ç sorts after C, so [a-c] refuses "Çamur"
// while [a-ç] takes "çamur". Trailing blanks count here, unlike in compare: "abc " as a pattern
// does not match "abc".
TEST(TurkishCollation, LikeFollowsTheCollation)
{
    struct LikeCase {
        const char* pattern;
        const char* text;
        bool match;
    };
    // "!" escapes; a "[" without its "]" stands for itself.
    const LikeCase cases[] = {
        {"%sis%", "YÖNETİCİ SİSTEM", true},
        {"SIS%", "sistem", false},
        {"sis%", "SİSTEM", true},
        {"ı%", "IŞIK", true},
        {"I%", "ışık", true},
        {"i%", "IŞIK", false},
        {"_ay", "ÇAY", true},
        {"_ay", "CAY", true},
        {"ç_y", "ÇAY", true},
        {"c%", "Çay", false},
        {"[a-c]%", "Çamur", false},
        {"[a-ç]%", "çamur", true},
        {"[ç-d]%", "Çamur", true},
        {"[ç-d]%", "Camur", false},
        {"[^a]%", "abc", false},
        {"[^ş]%", "Şeker", false},
        {"[^ş]%", "Seker", true},
        {"[ğüşiöç]%", "İstanbul", true},
        {"[ğüşiöç]%", "Istanbul", false},
        {"[ı]%", "Istanbul", true},
        {"[]]%", "]x", true},
        {"[]a]", "A", true},
        {"[abc", "[abc", true},
        {"[abc", "a", false},
        {"[", "[", true},
        {"%[", "ab[", true},
        {"a%c", "abbbc", true},
        {"a%c", "abbbcd", false},
        {"%", "", true},
        {"_", "", false},
        {"%%", "x", true},
        {"%_%", "", false},
        {"%_%", "ğ", true},
        {"_%_", "ğ", false},
        {"_%_", "ğü", true},
        {"100!%", "100%", true},
        {"100!%", "1000", false},
        {"!_%", "_x", true},
        {"!_%", "ax", false},
        {"a!", "a!", true},
        {"a!", "a", false},
        {"!!", "!", true},
        {"![a]", "[a]", true},
        {"![a]", "a", false},
        {"%ş%ş%", "ŞİŞLİ", true},
        {"%ş%ş%", "ŞİLE", false},
        {"%Ö_%", "GÖZ", true},
        {"%Ö_", "GÖZ", true},
        {"%ö_z", "GÖZ", false},
        {"%İ", "Şişli", true},
        {"%I", "Şişli", false},
        {"%ı", "ILICA KAPI", true},
        {"%ğ%ğ%ğ%", "ĞAĞAĞA", true},
        {"%ğ%ğ%ğ%ğ%", "ĞAĞAĞA", false},
        {"%a%a%a%a%b", "aaaaab", true},
        {"%a%a%a%a%b", "aaaaaa", false},
        {"%a_a%", "aXa", true},
        {"%a_a%", "aa", false},
        {"abc ", "abc", false},
        {"abc", "abc ", false},
        {"abc%", "abc ", true},
        {"%café%", "CAFÉ", true},
        {"%cafe%", "CAFÉ", false},
        {"[a-z]%", "Éa", true},
        {"[a-z]", "é", true},
        {"[e]", "é", false},
        {"Oda [0-9][0-9]%", "ODA 12 ŞÜ", true},
        {"Oda [0-9][0-9]%", "ODA 1A", false},
        {"%[0-9]", "ODA 1A", false},
        {"%[^0-9]", "ODA 1A", true},
        {"_%[ç-ğ]_", "aaçı", true},
    };
    for (const LikeCase& c : cases) {
        // The escape is passed for each row, also where the pattern has no "!". A "!" with nothing
        // after it stands for itself, which is why "a!" matches "a!" and not "a".
        EXPECT_EQ(TurkishCollation::like(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), QLatin1Char('!')),
                  c.match)
            << c.pattern << " ~ " << c.text;
        // Read once, as a statement reads its pattern, and matched twice.
        const TurkishCollation::LikePattern read(QString::fromUtf8(c.pattern), QLatin1Char('!'));
        EXPECT_EQ(read.matches(QString::fromUtf8(c.text)), c.match) << c.pattern << " ~ " << c.text;
        // The repeat shows that matching leaves nothing behind in the pattern that would change
        // the next answer.
        EXPECT_EQ(read.matches(QString::fromUtf8(c.text)), c.match) << c.pattern << " ~ " << c.text;
    }
}

// Trying every split of the text between the "%"s would not end here (some 10^20 splits).
TEST(TurkishCollation, LikeWithManyPercentsEndsAtOnce)
{
    const QString text(2000, QLatin1Char('a'));
    // The text has no b, so the answer is known only once the search gives up. That makes a
    // failing match the costly case for a matcher that goes back to earlier percents.
    EXPECT_FALSE(TurkishCollation::like(QStringLiteral("%a%a%a%a%a%a%a%a%b"), text));
    EXPECT_TRUE(TurkishCollation::like(QStringLiteral("%a%a%a%a%a%a%a%a%"), text));
    // The single capital B at the very end must still be found, and must pair with the b of the
    // pattern.
    EXPECT_TRUE(TurkishCollation::like(QStringLiteral("%a%a%a%a%a%a%a%a%b"), text + QLatin1Char('B')));
    // Fails for want of a c. The "_" and the set make sure that the quick end does not depend on
    // plain letters between the percents.
    EXPECT_FALSE(TurkishCollation::like(QStringLiteral("%a%_%a%_%[a-b]%_%a%c"), text));
}

TEST(SqliteConnection, TextColumnsCompareAsTurkishCiAs)
{
    test::SqliteTestDatabase data;
    // These are SQL Server forms: SQLite itself does not take ON [PRIMARY] or an N'...' literal,
    // so the data layer has to adapt them on the way.
    data.run({QStringLiteral("CREATE TABLE [dbo].[USERS] (KODU NVARCHAR(20), ADI NVARCHAR(50)) ON [PRIMARY]"),
              QStringLiteral("INSERT INTO USERS VALUES (N'SİSTEM', '1111 ')"),
              QStringLiteral("INSERT INTO USERS VALUES ('ŞEKER', 'Çay')")});
    EXPECT_EQ(data.text(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE KODU = 'sistem'")), "1");
    EXPECT_EQ(data.text(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE KODU = 'SISTEM'")), "0");
    // The stored value is '1111 ' with a blank. SQLite's default binary comparison would count 0
    // here.
    EXPECT_EQ(data.text(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE ADI = '1111'")), "1");
    EXPECT_EQ(data.text(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE ADI LIKE 'ça%'")), "1");
    // S comes before Ş as a letter of its own, so SİSTEM leads. Were Ş only an accented S, the
    // second letters would decide and ŞEKER would come first, E being before İ.
    EXPECT_EQ(data.text(QStringLiteral("SELECT KODU FROM USERS ORDER BY KODU")), "SİSTEM");
}

// A statement's constant pattern is read once for its rows; a pattern from a column, or an
// escape, is read for each row as it comes.
TEST(SqliteConnection, LikeTakesAConstantPatternOnceAndAColumnsPatternPerRow)
{
    test::SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE [dbo].[CALLS] (NUM NVARCHAR(20), PAT NVARCHAR(20)) ON [PRIMARY]"),
              QStringLiteral("INSERT INTO CALLS VALUES ('120', '12%')"),
              QStringLiteral("INSERT INTO CALLS VALUES ('1005', '_00_')"),
              QStringLiteral("INSERT INTO CALLS VALUES ('12%', '12!%')"),
              QStringLiteral("INSERT INTO CALLS VALUES ('İzmir', 'iz%')")});
    // NUM LIKE PAT finds 3 rows: '120' by '12%', '1005' by '_00_' and 'İzmir' by 'iz%'. The row
    // '12%' joins them only with ESCAPE, when its '12!%' means a real percent sign. In the last
    // case the two constant patterns must be kept apart: one finds 'İzmir', the other '1005'.
    const struct {
        const char* where;
        const char* count;
    } cases[] = {
        {"NUM LIKE '12%'", "2"},
        {"NUM LIKE '%'", "4"},
        {"NUM LIKE '12!%' ESCAPE '!'", "1"},
        {"NUM LIKE PAT", "3"},
        {"NUM LIKE PAT ESCAPE '!'", "4"},
        {"NUM LIKE 'İZ%' OR NUM LIKE '1_0_'", "2"},
    };
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM CALLS WHERE ") + QString::fromUtf8(c.where);
        EXPECT_EQ(data.text(sql), c.count) << c.where;
    }
}

TEST(SqliteConnection, TsqlScalarFunctions)
{
    // GETDATE must read this clock, or the expected time below could not be fixed. The scope is
    // declared after the clock and so ends before it.
    ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    ScopedClock scoped(clock);
    test::SqliteTestDatabase data;
    EXPECT_EQ(data.text(QStringLiteral("SELECT ISNULL(NULL, 'x')")), "x");
    EXPECT_EQ(data.text(QStringLiteral("SELECT ISNULL('a', 'x')")), "a");
    EXPECT_EQ(data.text(QStringLiteral("SELECT GETDATE()")), "2024-05-06 07:08:09");
    // Trailing blanks are not counted: five characters give 3.
    EXPECT_EQ(data.text(QStringLiteral("SELECT LEN('abc  ')")), "3");
    EXPECT_TRUE(data.db().scalar(QStringLiteral("SELECT LEN(NULL)")).isNull());
    // Counted in characters, not bytes: "Şi" takes three bytes in UTF-8, and a cut after two would
    // lose the i.
    EXPECT_EQ(data.text(QStringLiteral("SELECT LEFT('Şişli', 2)")), "Şi");
    EXPECT_EQ(data.text(QStringLiteral("SELECT RIGHT('Şişli', 3)")), "şli");
    // 32 hexadecimal digits and 4 hyphens, so the text carries no braces.
    EXPECT_EQ(data.text(QStringLiteral("SELECT LEN(NEWID())")), "36");
    EXPECT_NE(data.text(QStringLiteral("SELECT NEWID()")), data.text(QStringLiteral("SELECT NEWID()")));
    // A negative length is an error that reaches the caller as an AppError, not a NULL or an empty
    // text.
    EXPECT_THROW(data.db().scalar(QStringLiteral("SELECT LEFT('abc', -1)")), AppError);
}

} // namespace
