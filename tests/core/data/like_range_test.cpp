#include "core/data/TVelmoraDB.h"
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
        const QStringList values{"istanbul", "İstanbul", "Istanbul", "ıspanak", "ISPARTA", "çay", "Çanakkale", "cam",
                                 "şeker", "Şile", "su", "ab", "AB ", "abc", "5", "50", "12", "120", "1005", "",
                                 QString(), "a_b", "gül", "Gülay", "Öz", "ozan"};
        for (qsizetype i = 0; i < values.size(); ++i)
            data.db().executeStatement(QStringLiteral("INSERT INTO T (NO, AD) VALUES (?, ?)"),
                                       {int(i + 1), values[i].isNull() ? QVariant() : QVariant(values[i])});
    }
    QList<int> numbers(const QString& where, const QString& pattern)
    {
        const QueryResult r =
            data.db().execute(QStringLiteral("SELECT NO FROM T WHERE %1 LIKE N'%2' ORDER BY NO").arg(where, pattern));
        QList<int> out;
        for (const auto& row : r.rows)
            out.append(row.front().toInt());
        return out;
    }

    test::SqliteTestDatabase data;
};

} // namespace

// The column's LIKE reads a range of its index under the Turkish collation; the same LIKE on
// an expression (no range) is the plain statement. Both must give the same rows.
TEST_F(LikeRangeTest, APrefixReadsAnIndexRangeAndFindsWhatThePlainLikeFinds)
{
    struct Case {
        const char* pattern;
        QList<int> expected; // empty: as the plain statement
    };
    const Case cases[] = {
        {"i%", {1, 2}},     {"I%", {3, 4, 5}},  {"ıs%", {3, 4, 5}}, {"İS%", {1, 2}},  {"ç%", {6, 7}},
        {"c%", {8}},        {"Ş%", {9, 10}},    {"s%", {11}},       {"ab%", {12, 13, 14}}, {"AB", {}},
        {"ab %", {}},       {"5%", {15, 16}},   {"12%", {17, 18}},  {"1005%", {19}},  {"%an%", {}},
        {"a_b%", {22}},     {"gü%", {23, 24}},  {"GÜL%", {23, 24}}, {"ö%", {25}},     {"o%", {26}},
        {"[ab]%", {}},      {"zz%", {}},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const QList<int> ranged = numbers(QStringLiteral("AD"), pattern);
        EXPECT_EQ(ranged, numbers(QStringLiteral("AD + ''"), pattern)) << c.pattern;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(ranged, c.expected) << c.pattern;
        }
    }
}

TEST_F(LikeRangeTest, OnlyAFixedStartOnATextColumnBecomesARange)
{
    const auto text = [this](const QString& sql) { return data.db().sqliteText(sql).join(QLatin1Char(';')); };
    EXPECT_TRUE(text(QStringLiteral("SELECT NO FROM T WHERE AD LIKE '12%'")).contains(">="));
    for (const char* where : {"AD LIKE '%12'", "AD LIKE '_12'", "AD NOT LIKE '12%'", "AD + '' LIKE '12%'",
                              "AD LIKE '12%' ESCAPE '!'"})
        EXPECT_FALSE(text(QStringLiteral("SELECT NO FROM T WHERE ") + QLatin1String(where)).contains(">=")) << where;
    // The file's own plan reads the index's range, not every row.
    QSqlQuery plan(data.db().database());
    ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + text(QStringLiteral("SELECT NO FROM T WHERE AD LIKE N'İs%'"))));
    QString steps;
    while (plan.next())
        steps += plan.value(3).toString() + QLatin1Char('\n');
    EXPECT_TRUE(steps.contains("IX_T_AD (AD>? AND AD<?)")) << steps.toStdString();
}
