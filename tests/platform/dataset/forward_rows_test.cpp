// Reading a paged list's rows forwards for an export: the rows the list shows, in its order,
// on a real SQLite file; rows held in memory, the row being edited and rows gone meanwhile as
// the list shows them; rows posted here read through the list itself.
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/ForwardRows.h"
#include "support/SqliteTestDatabase.h"

#include <QDate>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class ForwardRowsTest : public ::testing::Test {
protected:
    static constexpr int kRows = 60;

    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE K (ID INT PRIMARY KEY, GRUP NVARCHAR(10), TUTAR FLOAT, TARIH DATETIME)")});
        data.db().beginTransaction();
        for (int i = 1; i <= kRows; ++i)
            data.db().execute(QStringLiteral("INSERT INTO K VALUES (?, ?, ?, ?)"),
                              {i, QStringLiteral("G%1").arg(i % 4), (i % 9) * 1.5,
                               QDateTime(QDate(2024, 1, 1).addDays(i % 5), QTime(i % 24, 0))});
        data.db().commitTransaction();
    }
    void openPaged(DataSet& list, const QString& command)
    {
        list.setConnection(&data.db());
        list.setUpdateTableName(QStringLiteral("K"));
        list.setCommandText(command);
        list.setPaged(true);
        list.setPageSize(7, 2);
        list.open();
        ASSERT_TRUE(list.readsInPages());
    }
    // Every row read forwards, then every row as the list gives it, which must agree.
    static void expectRowsAsListed(DataSet& list, bool forward)
    {
        std::vector<QVector<QVariant>> read;
        {
            ForwardRows rows(list);
            EXPECT_EQ(rows.forward(), forward);
            for (int r = 0; r < list.recordCount(); ++r)
                read.push_back(rows.values(r));
        }
        ASSERT_EQ(int(read.size()), list.recordCount());
        for (int r = 0; r < list.recordCount(); ++r) {
            for (int f = 0; f < list.fieldCount(); ++f) {
                const QVariant listed = list.rowValue(r, f);
                EXPECT_EQ(read[size_t(r)].value(f), listed) << "row " << r << " field " << f;
                EXPECT_EQ(read[size_t(r)].value(f).typeId(), listed.typeId()) << "row " << r << " field " << f;
            }
        }
    }

    test::SqliteTestDatabase data;
};

TEST_F(ForwardRowsTest, FilteredAndSortedListsAreReadInTheirOwnOrder)
{
    struct Case {
        const char* command;
        QList<SortTerm> order;
        int rows;
    };
    const Case cases[] = {
        {"SELECT * FROM K", {}, kRows},
        // Ties of TUTAR stand in the key's order, as the pages read them.
        {"SELECT * FROM K WHERE GRUP <> 'G1' ORDER BY TUTAR DESC", {}, 45},
        {"SELECT ID, TARIH, GRUP FROM K WHERE ID > 5", {{QStringLiteral("GRUP")}, {QStringLiteral("TARIH"), true}}, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DataSet list;
        openPaged(list, QString::fromLatin1(c.command));
        if (!c.order.isEmpty())
            list.setOrder(c.order);
        ASSERT_EQ(list.recordCount(), c.rows);
        expectRowsAsListed(list, true);
    }
}

TEST_F(ForwardRowsTest, CalculatedFieldsAreFilledAsAPagesRowsAre)
{
    DataSet list;
    list.addField(QStringLiteral("ID"), FieldKind::Integer);
    list.addField(QStringLiteral("TUTAR"), FieldKind::Float);
    list.addField(QStringLiteral("KDVLI"), FieldKind::Float, 0, FieldRole::Calculated);
    list.events.onCalcFields = [](DataSet& d) {
        d.fieldByName(QStringLiteral("KDVLI")).setValue(d.fieldByName(QStringLiteral("TUTAR")).asFloat() * 1.2);
    };
    openPaged(list, QStringLiteral("SELECT ID, TUTAR FROM K ORDER BY TUTAR"));
    ForwardRows rows(list);
    ASSERT_TRUE(rows.forward());
    for (int r = 0; r < list.recordCount(); ++r)
        EXPECT_DOUBLE_EQ(rows.values(r).value(2).toDouble(), rows.values(r).value(1).toDouble() * 1.2) << r;
}

// The first page stays in memory as the list read it, while a page not read yet shows the
// database as it is now; the row being edited shows its pending value; rows deleted meanwhile
// leave empty rows where the list counted them.
TEST_F(ForwardRowsTest, RowsHeldEditedOrGoneShowAsTheListShowsThem)
{
    DataSet list;
    openPaged(list, QStringLiteral("SELECT * FROM K ORDER BY ID"));
    list.setRecNo(3);
    list.edit();
    list.fieldByName(QStringLiteral("GRUP")).setValue(QStringLiteral("Düzenlenen"));
    data.run({QStringLiteral("UPDATE K SET GRUP = 'Yeni' WHERE ID IN (1, 30)"),
              QStringLiteral("DELETE FROM K WHERE ID > 57")});
    ForwardRows rows(list);
    ASSERT_TRUE(rows.forward());
    EXPECT_EQ(rows.values(0).value(1).toString(), QStringLiteral("G1")); // held in memory
    EXPECT_EQ(rows.values(2).value(1).toString(), QStringLiteral("Düzenlenen"));
    EXPECT_EQ(rows.values(29).value(1).toString(), QStringLiteral("Yeni"));
    EXPECT_EQ(rows.values(57).value(0), QVariant());
    EXPECT_EQ(rows.values(59).value(0), QVariant());
    EXPECT_EQ(rows.values(kRows).value(0), QVariant()); // past the rows
    EXPECT_EQ(rows.values(10).value(0).toInt(), 11) << "an earlier row is the list's own";
    expectRowsAsListed(list, true);
}

// A row posted here keeps the place the list gave it until the next read, where the database
// orders it elsewhere: such a list is read through itself.
TEST_F(ForwardRowsTest, AListWithRowsPostedHereIsReadThroughItself)
{
    DataSet list;
    openPaged(list, QStringLiteral("SELECT * FROM K ORDER BY TUTAR"));
    list.setRecNo(2);
    list.insert();
    list.fieldByName(QStringLiteral("ID")).setValue(100);
    list.fieldByName(QStringLiteral("TUTAR")).setValue(999.0);
    list.post();
    ASSERT_EQ(list.rowValue(1, 0).toInt(), 100);
    expectRowsAsListed(list, false);
}

// Every kind of value the file stores, read forwards as the list reads it, type and all:
// NULLs between equal dates, a date met again after another, empty text, truths, binary,
// characters a UTF-8 decoder replaces.
TEST_F(ForwardRowsTest, EveryStoredKindIsReadAsTheListReadsIt)
{
    data.run({QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY, ADI NVARCHAR(20), TUTAR FLOAT, ADET BIGINT, "
                             "VAR BIT, TARIH DATETIME, GUN DATE, SAAT TIME, RESIM VARBINARY(16))")});
    const QVariant null;
    const QDateTime first(QDate(2024, 2, 29), QTime(10, 30));
    const QDateTime second(QDate(2024, 3, 1), QTime(0, 0));
    // The first page is the list's own; the rows after it come from the forward statement.
    const QVariantList rows[] = {
        {1, QStringLiteral("a"), 1.0, 1, true, second, QDate(2024, 3, 1), QTime(1, 0), null},
        {2, QStringLiteral("b"), 2.0, 2, false, second, QDate(2024, 3, 1), QTime(1, 0), null},
        {3, QStringLiteral("Şükrü"), 1.5, qint64(1) << 40, true, first, QDate(2024, 2, 29), QTime(8, 0), QByteArray("\x00\x01", 2)},
        {4, QString(""), -0.0, 0, false, null, null, null, null},
        {5, null, null, null, null, first, QDate(2024, 2, 29), QTime(8, 0), QByteArray()},
        {6, QStringLiteral("<&>"), 1e21, -1, true, second, QDate(2024, 3, 1), QTime(23, 59, 59), QByteArray("x")},
        {7, QStringLiteral("  "), 0.1 + 0.2, 7, null, first, QDate(2024, 2, 29), QTime(8, 0), null},
        // What a UTF-8 decoder and the file's own UTF-16 reading may give differently.
        {8, QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFD) + QStringLiteral("\U0001F600"), 1.0, 1, true, first,
         QDate(2024, 2, 29), QTime(8, 0), null},
        {9, QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00) + QChar(0xFFFF), 1.0, 1, true, first,
         QDate(2024, 2, 29), QTime(8, 0), null},
    };
    data.db().beginTransaction();
    for (const QVariantList& row : rows)
        data.db().execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), row);
    data.db().commitTransaction();
    DataSet list;
    list.setConnection(&data.db());
    list.setUpdateTableName(QStringLiteral("T"));
    list.setCommandText(QStringLiteral("SELECT * FROM T"));
    list.setPaged(true);
    list.setPageSize(2, 1);
    list.open();
    ASSERT_TRUE(list.readsInPages());
    ASSERT_EQ(list.recordCount(), 9);
    expectRowsAsListed(list, true);
}

} // namespace VELMORA_TEST_FILE
