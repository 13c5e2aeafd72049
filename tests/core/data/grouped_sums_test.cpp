// Sums grouped on the local file group by the texts' byte keys: the groups, their order and
// their sums must be those of a GROUP BY under the Turkish collation itself.

#include "core/data/PagedSql.h"
#include "core/data/TurkishCollation.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace VELMORA_TEST_FILE {

// One group of a result: its key, the second key when there are two levels, the number of rows and
// their sum.
struct Group {
    QVariant key;
    QVariant second;
    int count = 0;
    double sum = 0;
};

// The first columns of a row are the keys, as many as levels says, then come the count and the
// sum. With two levels these are columns 2 and 3. A result without a sum column leaves sum at 0,
// because value() past the end gives an empty QVariant.
std::vector<Group> groupsOf(const QueryResult& result, int levels)
{
    std::vector<Group> out;
    for (const QVector<QVariant>& row : result.rows) {
        Group g;
        g.key = row.value(0);
        if (levels == 2)
            g.second = row.value(1);
        g.count = row.value(levels).toInt();
        g.sum = row.value(levels + 1).toDouble();
        out.push_back(g);
    }
    return out;
}

bool sameKey(const QVariant& a, const QVariant& b)
{
    // NULL matches only NULL. Without this check it would turn into an empty text and match the
    // group of blank names.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // A group may be shown by any of its spellings, so the keys are compared under the collation
    // and not letter by letter.
    return TurkishCollation::compare(a.toString(), b.toString()) == 0;
}

// Each name in several spellings: the four i's, case, trailing blanks; a few equal only
// without their blanks, and NULLs.
void fillGroups(test::SqliteTestDatabase& data)
{
    data.run({QStringLiteral("CREATE TABLE GRUP (NO INT, AD NVARCHAR(20), SEHIR NVARCHAR(20), KOD INT, TUTAR FLOAT)")});
    const char* names[] = {"ışık", "IŞIK", "işik", "İŞİK", "Işık  ", "ISIK", "isim", "İSİM", "ISIM", "ısım",
                           "i", "I", "İ", "ı", "i ", "a", "A  ", "ç", "c", "Ç", "C", "", " ", "z", "Z",
                           "çay", "ÇAY ", "cay", "öz", "ÖZ", "oz", "10", "9", "100"};
    const char* cities[] = {"İzmir", "izmir  ", "IZMIR", "ızmır"};
    QStringList inserts;
    int no = 0;
    // A round writes 34 names and one NULL row, 35 numbers in all, so a name meets another city
    // and another KOD in each round. The first name gets the numbers 1, 36 and 71: remainders 1,
    // 0, 3 by four and 1, 0, 2 by three.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : names) {
            ++no;
            // Multiples of 1.25 are exact in binary, so the sums do not depend on the order in
            // which the rows are added.
            inserts.append(QStringLiteral("INSERT INTO GRUP VALUES (%1, N'%2', N'%3', %4, %5)")
                               .arg(no)
                               .arg(QString::fromUtf8(name))
                               .arg(QString::fromUtf8(cities[no % 4]))
                               .arg(no % 3)
                               .arg(no * 1.25));
        }
        inserts.append(QStringLiteral("INSERT INTO GRUP VALUES (%1, NULL, NULL, NULL, 2.5)").arg(++no));
    }
    data.run(inserts);
    // This index serves the seeks that the second test expects on AD; KOD has none.
    data.run({QStringLiteral("CREATE INDEX GRUP_AD ON GRUP (AD)")});
}

TEST(GroupedSums, TheSameGroupsOrderAndSumsAsTheCollationsOwnGroupBy)
{
    test::SqliteTestDatabase data;
    fillGroups(data);
    const PagedSql writer(false);
    // The cases cover a plain text column, a filtered and ordered list, two levels, a number
    // column and a column that is an expression.
    const struct {
        QString select;
        QStringList groups;
    } cases[] = {
        {QStringLiteral("SELECT * FROM GRUP"), {QStringLiteral("AD")}},
        {QStringLiteral("SELECT * FROM GRUP WHERE TUTAR > 10 ORDER BY NO DESC"), {QStringLiteral("AD")}},
        {QStringLiteral("SELECT * FROM GRUP"), {QStringLiteral("SEHIR"), QStringLiteral("AD")}},
        {QStringLiteral("SELECT * FROM GRUP"), {QStringLiteral("KOD")}},
        {QStringLiteral("SELECT NO, AD + ' ' AS AD, TUTAR FROM GRUP"), {QStringLiteral("AD")}},
    };
    for (const auto& c : cases) {
        const QString keyed = writer.aggregateStatement(c.select, {{AggregateKind::Sum, QStringLiteral("TUTAR")}}, c.groups);
        // Without the sort key in the statement, the comparison below would set the collation's
        // GROUP BY against itself and prove nothing.
        ASSERT_TRUE(keyed.contains(QStringLiteral("TSQL_SORTKEY"))) << keyed.toStdString();
        // The collation's own GROUP BY, as the statement read before.
        QStringList columns;
        for (const QString& g : c.groups)
            columns.append(QStringLiteral("[%1]").arg(g));
        // The list's ORDER BY is cut off, since the groups have an order of their own; a select
        // without one is kept whole.
        const QString own = QStringLiteral("SELECT %1, COUNT(*), SUM([TUTAR]) FROM (%2) AS Q GROUP BY %1 ORDER BY %1")
                                .arg(columns.join(QStringLiteral(", ")), c.select.section(QStringLiteral(" ORDER BY"), 0, 0));
        const int levels = int(c.groups.size());
        const std::vector<Group> got = groupsOf(data.db().execute(keyed), levels);
        const std::vector<Group> expected = groupsOf(data.db().execute(own), levels);
        ASSERT_EQ(got.size(), expected.size()) << keyed.toStdString();
        // Guards against a match between nearly empty results. KOD just passes with four groups:
        // 0, 1, 2 and NULL.
        ASSERT_GT(expected.size(), 3u);
        // Groups are compared place by place, so a wrong order fails as well as a wrong group.
        // With one level both second keys are NULL and count as equal.
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(sameKey(got[i].key, expected[i].key) && sameKey(got[i].second, expected[i].second))
                << i << ": " << got[i].key.toString().toStdString() << " / " << expected[i].key.toString().toStdString();
            EXPECT_EQ(got[i].count, expected[i].count) << i << " " << expected[i].key.toString().toStdString();
            EXPECT_DOUBLE_EQ(got[i].sum, expected[i].sum) << i;
        }
    }
}

TEST(GroupedSums, ValuesSoughtOneFromTheNextAreTheGroupsOfTheGroupByAndCountAsIt)
{
    test::SqliteTestDatabase data;
    fillGroups(data);
    const PagedSql writer(false);
    // The filter TUTAR > 10 keeps the rows from number 9 on and drops the NULL names, whose amount
    // is 2.5, so that case has no NULL group.
    const struct {
        QString select;
        QString field;
        bool seeks; // an index serves each value
    } cases[] = {
        {QStringLiteral("SELECT * FROM GRUP"), QStringLiteral("AD"), true},
        {QStringLiteral("SELECT * FROM GRUP WHERE TUTAR > 10 ORDER BY NO DESC"), QStringLiteral("AD"), true},
        {QStringLiteral("SELECT * FROM GRUP"), QStringLiteral("KOD"), false},
        {QStringLiteral("SELECT NO, AD + ' ' AS AD, TUTAR FROM GRUP"), QStringLiteral("AD"), false},
    };
    for (const auto& c : cases) {
        // The limit of 1000 lies far above the number of groups, so nothing is cut off here.
        const QString values = writer.groupValuesStatement(c.select, c.field, 1000);
        // Only a plain AD column can use the index: KOD has none, and the expression AD + ' '
        // hides the column from it.
        EXPECT_EQ(data.db().readsBySeeks(values), c.seeks) << values.toStdString();
        const QString own = QStringLiteral("SELECT [%1], COUNT(*) FROM (%2) AS Q GROUP BY [%1] ORDER BY [%1]")
                                .arg(c.field, c.select.section(QStringLiteral(" ORDER BY"), 0, 0));
        const QueryResult got = data.db().execute(values);
        // This result has one key and a count but no sum, so only those two are compared.
        const std::vector<Group> expected = groupsOf(data.db().execute(own), 1);
        // Stops the test on a difference in size, because the loop below reads both results by the
        // same index.
        ASSERT_EQ(got.rows.size(), expected.size()) << values.toStdString();
        ASSERT_GT(expected.size(), 3u);
        // One flag is kept for each group, but only values that are not NULL are bound, since an
        // equality with a bound NULL matches no row. For NULL, a and b there would be three flags
        // and two bound values.
        QList<bool> isNull;
        QVariantList bound;
        for (size_t i = 0; i < expected.size(); ++i) {
            const QVariant v = got.rows[i].value(0);
            EXPECT_TRUE(sameKey(v, expected[i].key))
                << i << ": " << v.toString().toStdString() << " / " << expected[i].key.toString().toStdString();
            isNull.append(v.isNull());
            if (!v.isNull())
                bound.append(v);
        }
        // Each value counted on its own, as the GROUP BY counts it.
        const QueryResult counts = data.db().execute(writer.valueCountsStatement(c.select, c.field, isNull), bound);
        ASSERT_EQ(counts.rows.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // The first column is the value's place in the list, counted from 0, which ties each
            // count to its group.
            EXPECT_EQ(counts.rows[i].value(0).toInt(), int(i));
            EXPECT_EQ(counts.rows[i].value(1).toInt(), expected[i].count) << i;
        }
    }
    // At most so many values past NULL; none on the server, whose values cost a GROUP BY.
    EXPECT_EQ(data.db().execute(writer.groupValuesStatement(QStringLiteral("SELECT * FROM GRUP"), QStringLiteral("AD"), 3)).rows.size(), 4u);
    EXPECT_TRUE(PagedSql(true).groupValuesStatement(QStringLiteral("SELECT * FROM GRUP"), QStringLiteral("AD"), 3).isEmpty());
}

} // namespace VELMORA_TEST_FILE
