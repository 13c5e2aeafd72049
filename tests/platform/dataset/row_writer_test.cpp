// Row writes on a real SQLite file: the key that names a row, the columns an insert and an
// update write, held changes applied all or none, and a row read again by its key.

#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetCommand.h"
#include "platform/dataset/RowStore.h"
#include "platform/dataset/RowWriter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The writer is called directly here, without the dataset's own edit and post; the dataset only
// supplies the connection, the table name and the fields.
class RowWriterTest : public ::testing::Test {
protected:
    // KART has a key numbered by the database and a column that refuses NULL, for the failing
    // insert; SERBEST has no key at all.
    RowWriterTest()
    {
        base.run({"CREATE TABLE KART (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10) NOT NULL, ADI NVARCHAR(30), "
                  "NOTU NTEXT)",
                  "INSERT INTO KART (KODU, ADI) VALUES ('A', 'Ali'), ('B', 'Veli')",
                  "CREATE TABLE SERBEST (KODU NVARCHAR(10), ADI NVARCHAR(30), NOTU NTEXT)"});
    }

    void openOn(const QString& table)
    {
        set.setConnection(&base.db());
        set.setUpdateTableName(table);
        set.setCommandText(QStringLiteral("SELECT * FROM %1").arg(table));
        set.open();
    }

    // The dataset's row `at` as read, with the values given.
    DataRow rowAt(int at, const QVector<QVariant>& values = {})
    {
        DataRow row;
        row.values.resize(set.fieldCount());
        for (int f = 0; f < set.fieldCount(); ++f)
            row.values[f] = set.rowValue(at, f);
        row.original = row.values;
        // An invalid value means "as read", so a change to NULL cannot be asked for this way. The
        // original stays as read, and the writer finds the changed columns by comparing with it.
        for (int f = 0; f < values.size(); ++f)
            if (values.at(f).isValid())
                row.values[f] = values.at(f);
        return row;
    }

    QStringList rows(const QString& sql) { return test::rowsAsText(base.db(), sql); }

    test::SqliteTestDatabase base;
    DataSet set;
    // Keep this order: members are built as declared, the command from the dataset and the writer
    // from both.
    DataSetCommand command{set};
    RowWriter writer{set, command};
};

TEST_F(RowWriterTest, ARowIsNamedByTheTablesKeyElseByAllItsComparableValues)
{
    const struct {
        const char* table;
        QStringList keys;
    } cases[] = {
        {"KART", {"NO"}},
        {"SERBEST", {"KODU", "ADI"}}, // no key: the memo is no name for a row
    };
    for (const auto& c : cases) {
        set.close();
        // The writer remembers the keys it has found; without this the second table could be
        // answered with the first one's.
        writer.forgetKeys();
        openOn(QString::fromLatin1(c.table));
        EXPECT_EQ(writer.keyColumns(), c.keys) << c.table;
    }
    set.close();
    set.setUpdateTableName(QString());
    try {
        writer.keyColumns();
        // Reached only when nothing was raised; without it the test would pass in that case.
        ADD_FAILURE() << "a dataset without a table named a key";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("tablo adı bilinmiyor"))) << e.message().toStdString();
    }
}

TEST_F(RowWriterTest, AnInsertReadsBackItsNumberAndAnUpdateWritesOnlyWhatChanged)
{
    openOn(QStringLiteral("KART"));
    DataRow added;
    // NO is left NULL for the database to number. Rows 1 and 2 exist, so 3 must come back into the
    // row itself.
    added.values = {QVariant(), QStringLiteral("C"), QStringLiteral("Can"), QVariant()};
    writer.insert(added);
    EXPECT_EQ(added.values.at(0).toInt(), 3);
    // The row now counts as read, so a later update compares with what was inserted.
    EXPECT_EQ(added.original, added.values);

    // Another user changes the code; this one changes the name only.
    DataRow edited = rowAt(0, {QVariant(), QVariant(), QStringLiteral("Ali Rıza")});
    // The edited row still holds 'A' as its code. An update writing every column would put it back
    // over 'A2'; the code equals its original, so only the name is written.
    base.run({"UPDATE KART SET KODU = 'A2' WHERE NO = 1"});
    writer.update(edited);
    EXPECT_EQ(rows(QStringLiteral("SELECT NO, KODU, ADI FROM KART ORDER BY NO")),
              (QStringList{"1|A2|Ali Rıza", "2|B|Veli", "3|C|Can"}));

    writer.readAgain(edited);
    EXPECT_EQ(edited.values.at(1).toString(), QStringLiteral("A2"));
    EXPECT_EQ(edited.original.at(1).toString(), QStringLiteral("A2"));
    // Once the row is gone its key finds nothing, and reading it again raises instead of leaving
    // the old values in place.
    writer.remove(edited);
    EXPECT_THROW(writer.readAgain(edited), AppError);
}

TEST_F(RowWriterTest, HeldChangesAreWrittenAllOrNone)
{
    openOn(QStringLiteral("KART"));
    RowStore store;
    const auto all = [](const DataRow&) { return true; };
    std::vector<DataRow> read{rowAt(0), rowAt(1)};
    store.load(read, all);
    // Changes the name only; the original keeps 'Ali', so the update has a difference to write.
    store.at(0).values[2] = QStringLiteral("Ali Rıza");
    store.at(0).status = UpdateStatus::Modified;
    DataRow bad;
    bad.values = {QVariant(), QVariant(), QStringLiteral("kodsuz"), QVariant()}; // KODU NOT NULL
    // Sized to the four columns like the values, all NULL, as the row was never read.
    bad.original = QVector<QVariant>(4);
    bad.status = UpdateStatus::Inserted;
    store.insert(2, bad, all);
    // Row B is removed and held, so the store now has one update, one insert that must fail, and
    // one deletion.
    store.setCursor(1);
    store.removeCurrent(true, all);

    EXPECT_THROW(writer.applyHeld(store), AppError);
    // The failure must also end the transaction, or the next try would begin inside the old one.
    EXPECT_FALSE(base.db().inTransaction());
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, ADI FROM KART ORDER BY NO")), (QStringList{"A|Ali", "B|Veli"}));
    EXPECT_TRUE(store.changesHeld()) << "the changes wait for another try";

    // The visible rows are now Ali and the row without a code, so position 1 is the bad one. It
    // was made here, so taking it out leaves nothing to write for it.
    store.setCursor(1);
    store.removeCurrent(true, all); // the row without a code
    writer.applyHeld(store);
    EXPECT_FALSE(store.changesHeld());
    // The second try writes the two changes still held: the new name and the deletion of B.
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, ADI FROM KART ORDER BY NO")), (QStringList{"A|Ali Rıza"}));
}

} // namespace
} // namespace velmora
