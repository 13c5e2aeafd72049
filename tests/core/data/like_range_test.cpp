#include "core/data/TVelmoraDB.h"
#include "core/data/TurkishCollation.h"
#include "support/SqliteTestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class LikeRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE T (NO INT NOT NULL PRIMARY KEY, AD NVARCHAR(20) NULL)"),
                  QStringLiteral("CREATE INDEX IX_T_AD ON T (AD)")});
        for (qsizetype i = 0; i < values.size(); ++i)
            data.db().executeStatement(QStringLiteral("INSERT INTO T (NO, AD) VALUES (?, ?)"),
                                       {int(i + 1), values[i].isNull() ? QVariant() : QVariant(values[i])});
    }
    QList<int> numbers(const QString& where, const QString& pattern, const QString& escape = {})
    {
        const QString tail = escape.isEmpty() ? QString() : QStringLiteral(" ESCAPE '%1'").arg(escape);
        const QueryResult r = data.db().execute(
            QStringLiteral("SELECT NO FROM T WHERE %1 LIKE N'%2'%3 ORDER BY NO").arg(where, pattern, tail));
        QList<int> out;
        for (const auto& row : r.rows)
            out.append(row.front().toInt());
        return out;
    }
    // The rows our LIKE itself takes, value by value.
    QList<int> reference(const QString& pattern, const QString& escape = {})
    {
        QList<int> out;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!values[i].isNull()
                && TurkishCollation::like(pattern, values[i], escape.isEmpty() ? QChar() : escape.at(0)))
                out.append(int(i + 1));
        }
        return out;
    }

    const QStringList values{"istanbul", "İstanbul", "Istanbul", "ıspanak", "ISPARTA", "çay", "Çanakkale", "cam",
                             "şeker", "Şile", "su", "ab", "AB ", "abc", "5", "50", "12", "120", "1005", "",
                             QString(), "a_b", "gül", "Gülay", "Öz", "ozan", "5%", "5*", "5?", "5[1]", "0212-44",
                             "12 ", "5x", "5X"};
    test::SqliteTestDatabase data;
};

} // namespace

// The column's LIKE reads a range of its index under the Turkish collation, and a pattern
// without letters is SQLite's own GLOB; the same LIKE on an expression has no range. Each must
// take the rows our LIKE takes value by value.
TEST_F(LikeRangeTest, APrefixReadsAnIndexRangeAndFindsWhatOurLikeFinds)
{
    struct Case {
        const char* pattern;
        const char* escape;
        QList<int> expected; // empty: as our LIKE alone
    };
    const Case cases[] = {
        {"i%", "", {1, 2}},     {"I%", "", {3, 4, 5}},  {"ıs%", "", {3, 4, 5}}, {"İS%", "", {1, 2}},
        {"ç%", "", {6, 7}},     {"c%", "", {8}},        {"Ş%", "", {9, 10}},    {"s%", "", {11}},
        {"ab%", "", {12, 13, 14}}, {"AB", "", {}},      {"ab %", "", {}},       {"5%", "", {15, 16, 27, 28, 29, 30, 33, 34}},
        {"12%", "", {17, 18, 32}}, {"1005%", "", {19}}, {"%an%", "", {}},       {"a_b%", "", {22}},
        {"gü%", "", {23, 24}},  {"GÜL%", "", {23, 24}}, {"ö%", "", {25}},       {"o%", "", {26}},
        {"[ab]%", "", {}},      {"zz%", "", {}},        {"5!%", "!", {27}},     {"5*", "", {28}},
        {"5?", "", {29}},       {"5[[]%", "", {30}},    {"5_", "", {16, 27, 28, 29, 33, 34}}, {"%-4_", "", {31}},
        {"12", "", {17}},       {"%2", "", {17}},       {"0212-%", "", {31}},  {"5x", "", {33, 34}},
        {"a!_b", "!", {22}},    {"12!%", "!", {}},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const QString escape = QString::fromUtf8(c.escape);
        const QList<int> expected = reference(pattern, escape);
        EXPECT_EQ(numbers(QStringLiteral("AD"), pattern, escape), expected) << c.pattern;
        EXPECT_EQ(numbers(QStringLiteral("AD + ''"), pattern, escape), expected) << c.pattern;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(expected, c.expected) << c.pattern;
        }
    }
}

TEST_F(LikeRangeTest, OnlyAFixedStartIsARangeAndOnlyAPatternWithoutLettersIsGlob)
{
    const auto text = [this](const QString& sql) {
        return data.db().sqliteText(QStringLiteral("SELECT NO FROM T WHERE ") + sql).join(QLatin1Char(';'));
    };
    struct Case {
        const char* where;
        bool range;
        bool glob;
    };
    const Case cases[] = {
        {"AD LIKE '12%'", true, true},         {"AD LIKE 'ab%'", true, false},      {"AD LIKE '%12'", false, true},
        {"AD LIKE '_12'", false, true},        {"AD NOT LIKE '12%'", false, true},  {"AD + '' LIKE '12%'", false, true},
        {"AD LIKE '12!%%' ESCAPE '!'", true, true}, {"AD LIKE 'ab!%%' ESCAPE '!'", true, false},
        {"AD LIKE '[1]2%'", false, false},     {"AD LIKE 'ı%'", true, false},       {"AD LIKE ?", false, false},
        {"AD LIKE '12%' ESCAPE ?", false, false},
    };
    for (const Case& c : cases) {
        const QString sql = text(QLatin1String(c.where));
        EXPECT_EQ(sql.contains(">="), c.range) << c.where << " " << sql.toStdString();
        EXPECT_EQ(sql.contains("GLOB"), c.glob) << c.where << " " << sql.toStdString();
    }
    // The file's own plan reads the index's range, not every row.
    QSqlQuery plan(data.db().database());
    ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + text(QStringLiteral("AD LIKE N'İs%'"))));
    QString steps;
    while (plan.next())
        steps += plan.value(3).toString() + QLatin1Char('\n');
    EXPECT_TRUE(steps.contains("IX_T_AD (AD>? AND AD<?)")) << steps.toStdString();
}
