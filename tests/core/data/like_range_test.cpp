#include "core/data/TVelmoraDB.h"
#include "core/data/TurkishCollation.h"
#include "support/SqliteTestDatabase.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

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

// A page of a list whose prefix range is wide is read by the order's index with the range as
// a filter; where the order has no index, or the range is narrow, by the range. Either way
// each page holds the rows our LIKE takes, in the list's order.
TEST_F(LikeRangeTest, APageOfAWideRangeIsReadInItsOrderAndHoldsTheSameRows)
{
    data.run({QStringLiteral("CREATE TABLE P (NO INT NOT NULL PRIMARY KEY, TARIH DATETIME NULL, AD NVARCHAR(20) NULL, "
                             "NOTE NVARCHAR(20) NULL)"),
              QStringLiteral("CREATE INDEX IX_P_AD ON P (AD)"), QStringLiteral("CREATE INDEX IX_P_TARIH_NO ON P (TARIH, NO)")});
    for (qsizetype i = 0; i < values.size(); ++i)
        data.db().executeStatement(QStringLiteral("INSERT INTO P (NO, TARIH, AD, NOTE) VALUES (?, ?, ?, ?)"),
                                   {int(i + 1), QDateTime(QDate(2026, 12, 1 + int(i % 5)), QTime()),
                                    values[i].isNull() ? QVariant() : QVariant(values[i]), QString::number(i % 3)});
    TVelmoraDB wide(QStringLiteral("Wide"));
    wide.setConnectionString(test::SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
    wide.open();
    wide.setPageByOrderRows(1); // every range with a row is wide here

    // The reference: our LIKE value by value, in the list's order, a page of three.
    const auto page = [this](const QString& pattern, bool byDate, int offset) {
        QList<int> rows = reference(pattern);
        std::sort(rows.begin(), rows.end(), [&](int a, int b) {
            const auto key = [&](int no) {
                return byDate ? std::make_pair((no - 1) % 5, no) : std::make_pair((no - 1) % 3, -no);
            };
            return key(a) > key(b);
        });
        return rows.mid(offset, 3);
    };
    struct Case {
        const char* pattern;
        bool byDate;   // ORDER BY TARIH DESC, NO DESC (indexed), else NOTE DESC, NO (not indexed)
        bool byOrder;  // read by the order's index on the connection that finds it wide
    };
    const Case cases[] = {
        {"i%", true, true},   {"I%", true, true},   {"ıs%", true, true},  {"İS%", true, true},   {"ç%", true, true},
        {"Ş%", true, true},   {"gü%", true, true},  {"5%", true, true},   {"12%", true, true},   {"ab%", true, true},
        {"zz%", true, false}, {"%an%", true, false}, {"i%", false, false}, {"5%", false, false},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const QString order = c.byDate ? QStringLiteral("TARIH DESC, [NO] DESC") : QStringLiteral("NOTE DESC, [NO]");
        for (int offset : {0, 3}) {
            const QString sql = QStringLiteral("SELECT * FROM P WHERE AD LIKE N'%1' ORDER BY %2 LIMIT 3 OFFSET %3")
                                    .arg(pattern, order)
                                    .arg(offset);
            const auto numbers = [&sql](TVelmoraDB& db) {
                QList<int> out;
                for (const auto& row : db.read(sql).rows)
                    out.append(row.front().toInt());
                return out;
            };
            const int before = wide.pagesReadByOrder();
            EXPECT_EQ(numbers(wide), page(pattern, c.byDate, offset)) << c.pattern << " " << offset;
            EXPECT_EQ(wide.pagesReadByOrder() > before, c.byOrder) << c.pattern;
            EXPECT_EQ(numbers(data.db()), page(pattern, c.byDate, offset)) << c.pattern << " " << offset;
        }
    }
    EXPECT_EQ(data.db().pagesReadByOrder(), 0); // its ranges are all narrow
}

// A range no index serves is read in the list's order already: the page is read as written,
// its range never counted (which would read the whole table).
TEST_F(LikeRangeTest, ARangeNoIndexServesIsReadAsWrittenInTheListsOrder)
{
    data.run({QStringLiteral("CREATE TABLE P (NO INT NOT NULL PRIMARY KEY, TARIH DATETIME NULL, AD NVARCHAR(20) NULL)"),
              QStringLiteral("CREATE INDEX IX_P_TARIH_NO ON P (TARIH, NO)")});
    for (qsizetype i = 0; i < values.size(); ++i)
        data.db().executeStatement(QStringLiteral("INSERT INTO P (NO, TARIH, AD) VALUES (?, ?, ?)"),
                                   {int(i + 1), QDateTime(QDate(2026, 12, 1 + int(i % 5)), QTime()),
                                    values[i].isNull() ? QVariant() : QVariant(values[i])});
    TVelmoraDB wide(QStringLiteral("Wide"));
    wide.setConnectionString(test::SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
    wide.open();
    wide.setPageByOrderRows(1);
    for (const char* pattern : {"i%", "5%"}) {
        QList<int> expected = reference(QString::fromUtf8(pattern));
        std::sort(expected.begin(), expected.end(), [](int a, int b) {
            return std::make_pair((a - 1) % 5, a) > std::make_pair((b - 1) % 5, b);
        });
        for (int offset : {0, 3}) {
            QList<int> shown;
            for (const auto& row : wide.read(QStringLiteral("SELECT * FROM P WHERE AD LIKE N'%1' ORDER BY TARIH DESC, "
                                                            "[NO] DESC LIMIT 3 OFFSET %2")
                                                 .arg(QString::fromUtf8(pattern))
                                                 .arg(offset))
                                      .rows)
                shown.append(row.front().toInt());
            EXPECT_EQ(shown, expected.mid(offset, 3)) << pattern << " " << offset;
        }
    }
    EXPECT_EQ(wide.pagesReadByOrder(), 0);
}

} // namespace
