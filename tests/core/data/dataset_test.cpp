/*
 * Drives a DataSet over a small ODA table in an SQLite test database and checks both the rows it
 * holds and the rows the table ends up with. The fixture sets the connection, update table and
 * command text but leaves the dataset closed, so a test can set hooks, cached updates or fields
 * before it opens. Changes go through insert, append or edit and then post, while column() reads
 * the table through the connection, past the dataset's own rows. Further tests cover a detail
 * dataset, the item model and the refusal of several statements in one command text.
 */
#include "support/RowsAsText.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE ODA (ODAID INT PRIMARY KEY, ODANO NVARCHAR(10), KAT INT, ACIK BIT)"),
                  QStringLiteral("INSERT INTO ODA VALUES (1, '101', 1, 1), (2, '102', 1, 0), (3, '201', 2, 1)")});
        rooms.setConnection(&data.db());
        rooms.setUpdateTableName(QStringLiteral("ODA"));
        rooms.setCommandText(QStringLiteral("SELECT * FROM ODA ORDER BY ODAID"));
    }

    QStringList column(const QString& sql) const
    {
        // The cast lets this const helper reach the connection, which it only uses to run the
        // query.
        return test::rowsAsText(const_cast<test::SqliteTestDatabase&>(data).db(), sql);
    }

    // Declared before rooms, so it is destroyed after it: rooms holds a pointer to this
    // connection.
    test::SqliteTestDatabase data;
    DataSet rooms;
};

TEST_F(DataSetTest, NavigatesWithBofEofBookmarksAndLocate)
{
    rooms.open();
    EXPECT_EQ(rooms.recordCount(), 3);
    EXPECT_TRUE(rooms.bof());
    EXPECT_EQ(rooms.fieldByName("ODANO").asString(), "101");
    EXPECT_EQ(rooms.fieldByName("ACIK").kind(), FieldKind::Boolean);
    EXPECT_TRUE(rooms.fieldByName("acik").asBoolean());
    rooms.next();
    const QByteArray second = rooms.bookmark();
    rooms.last();
    // last() already sets eof while the cursor stands on row 3, so a further next() has nowhere to
    // go and the record number stays 3.
    EXPECT_TRUE(rooms.eof());
    EXPECT_EQ(rooms.recNo(), 3);
    rooms.next();
    EXPECT_EQ(rooms.recNo(), 3);
    rooms.gotoBookmark(second);
    EXPECT_EQ(rooms.fieldByName("ODAID").asInteger(), 2);
    // The field names are joined by a semicolon and matched in order with the list of values.
    EXPECT_TRUE(rooms.locate("KAT;ODANO", {2, "201"}));
    EXPECT_EQ(rooms.recNo(), 3);
    // A search that finds nothing returns false and leaves the cursor where it was.
    EXPECT_FALSE(rooms.locate("ODANO", {"9"}));
    EXPECT_EQ(rooms.recNo(), 3);
    // Both 101 and 102 start with 10. The first is found although the cursor stood on row 3, so
    // the search does not just run forward from the current row.
    EXPECT_TRUE(rooms.locate("ODANO", {"10"}, LocatePartialKey));
    EXPECT_EQ(rooms.recNo(), 1);
}

TEST_F(DataSetTest, PostsInsertUpdateDeleteWithBoundValues)
{
    rooms.open();
    rooms.append();
    rooms.fieldByName("ODAID").setValue(4);
    // The quote would end a literal if the value were pasted into the SQL text; it must arrive in
    // the table unchanged.
    rooms.fieldByName("ODANO").setValue("O'1");
    rooms.post();
    rooms.first();
    rooms.edit();
    // During an edit the field keeps the value it had before, apart from the one being typed.
    EXPECT_EQ(rooms.fieldByName("ODANO").oldValue().toString(), "101");
    rooms.fieldByName("ODANO").setValue("101A");
    rooms.post();
    rooms.locate("ODAID", {2});
    rooms.deleteRecord();
    // Key 1 was edited, key 2 deleted and key 4 added, which leaves keys 1, 3 and 4 in this order.
    EXPECT_EQ(column("SELECT ODANO FROM ODA ORDER BY ODAID"), (QStringList{"101A", "201", "O'1"}));
    EXPECT_EQ(rooms.recordCount(), 3);
    EXPECT_EQ(rooms.fieldByName("ODAID").asInteger(), 3); // the row after the deleted one
}

TEST_F(DataSetTest, AnUpdateOfARowChangedElsewhereRaises)
{
    rooms.open();
    // The row goes away behind the dataset's back, so the later update finds no row to change.
    // post() must raise rather than pass this over, and the dataset stays in edit state.
    data.run({QStringLiteral("DELETE FROM ODA WHERE ODAID=1")});
    rooms.edit();
    rooms.fieldByName("KAT").setValue(5);
    EXPECT_THROW(rooms.post(), AppError);
    EXPECT_TRUE(rooms.isEditing());
}

TEST_F(DataSetTest, HooksRunInThePlatformOrder)
{
    QStringList order;
    // The hooks refer to the local list, while rooms belongs to the fixture and outlives it. The
    // close() further down runs the close hooks while the list still exists.
    const auto log = [&order](const char* name) { return [&order, name](DataSet&) { order << name; }; };
    rooms.events.beforeOpen = log("beforeOpen");
    rooms.events.afterOpen = log("afterOpen");
    rooms.events.beforeInsert = log("beforeInsert");
    rooms.events.onNewRecord = log("onNewRecord");
    rooms.events.afterInsert = log("afterInsert");
    rooms.events.beforeScroll = log("beforeScroll");
    rooms.events.afterScroll = log("afterScroll");
    rooms.events.beforePost = log("beforePost");
    rooms.events.afterPost = log("afterPost");
    rooms.events.beforeEdit = log("beforeEdit");
    rooms.events.afterEdit = log("afterEdit");
    rooms.events.beforeCancel = log("beforeCancel");
    rooms.events.afterCancel = log("afterCancel");
    rooms.events.beforeDelete = log("beforeDelete");
    rooms.events.afterDelete = log("afterDelete");
    rooms.events.beforeClose = log("beforeClose");
    rooms.events.afterClose = log("afterClose");
    rooms.open();
    rooms.insert();
    rooms.fieldByName("ODAID").setValue(9);
    rooms.post();
    rooms.edit();
    rooms.cancel();
    rooms.deleteRecord();
    rooms.close();
    // Opening scrolls only afterwards, with no beforeScroll. An insert leaves the old row between
    // beforeInsert and onNewRecord, and a delete puts beforeScroll after beforeDelete. Posting and
    // cancelling an edit log no scroll at all.
    EXPECT_EQ(order, (QStringList{"beforeOpen", "afterOpen", "afterScroll", "beforeInsert", "beforeScroll",
                                  "onNewRecord", "afterInsert", "afterScroll", "beforePost", "afterPost", "beforeEdit",
                                  "afterEdit", "beforeCancel", "afterCancel", "beforeDelete", "beforeScroll",
                                  "afterDelete", "afterScroll", "beforeClose", "afterClose"}));
}

TEST_F(DataSetTest, AFailingBeforeHookLeavesTheDataSetAsItWas)
{
    rooms.open();
    rooms.events.beforeEdit = [](DataSet&) { throw SilentAbort(); };
    EXPECT_THROW(rooms.edit(), SilentAbort);
    EXPECT_TRUE(rooms.isBrowsing());
    // Unlike beforeEdit, this hook runs when the insert is already under way, so the dataset has
    // to take the new row back: it returns to browse state with 3 rows.
    rooms.events.onNewRecord = [](DataSet&) { throw AppError("yok"); };
    EXPECT_THROW(rooms.insert(), AppError);
    EXPECT_TRUE(rooms.isBrowsing());
    EXPECT_EQ(rooms.recordCount(), 3);
}

TEST_F(DataSetTest, CachedUpdatesWaitForApplyAndCanBeDropped)
{
    rooms.setCachedUpdates(true);
    rooms.open();
    rooms.edit();
    rooms.fieldByName("ODANO").setValue("X");
    rooms.post();
    rooms.last();
    rooms.deleteRecord();
    rooms.append();
    rooms.fieldByName("ODAID").setValue(7);
    rooms.post();
    EXPECT_TRUE(rooms.updatesPending());
    // An edit, a delete and an append have been posted, yet the table still holds its three first
    // rows.
    EXPECT_EQ(column("SELECT ODANO FROM ODA ORDER BY ODAID"), (QStringList{"101", "102", "201"}));
    // Dropping the changes restores all three kinds at once: the edited text, the deleted row and
    // the row count without the appended one.
    rooms.cancelUpdates();
    EXPECT_FALSE(rooms.updatesPending());
    EXPECT_EQ(rooms.recordCount(), 3);
    rooms.first();
    EXPECT_EQ(rooms.fieldByName("ODANO").asString(), "101");

    rooms.edit();
    rooms.fieldByName("ODANO").setValue("X");
    rooms.post();
    rooms.locate("ODAID", {3});
    rooms.deleteRecord();
    // Key 1 now reads X and key 3 is gone from the table, which leaves X and 102.
    rooms.applyUpdates();
    EXPECT_EQ(column("SELECT ODANO FROM ODA ORDER BY ODAID"), (QStringList{"X", "102"}));
}

TEST_F(DataSetTest, DetailFollowsItsMaster)
{
    data.run({QStringLiteral("CREATE TABLE YATAK (YATAKID INT PRIMARY KEY, ODAID INT, ADI NVARCHAR(10))"),
              QStringLiteral("INSERT INTO YATAK VALUES (1, 1, 'a'), (2, 1, 'b'), (3, 3, 'c')")});
    DataSet beds;
    beds.setConnection(&data.db());
    // The parameter has the name of a field in the master, and its value comes from the master's
    // current row.
    beds.setCommandText(QStringLiteral("SELECT * FROM YATAK WHERE ODAID = :ODAID ORDER BY YATAKID"));
    beds.setMaster(&rooms);
    rooms.open();
    beds.open();
    // Room 1 has beds a and b, room 2 has none and room 3 has only c. The detail reloads on each
    // move of the master without being opened again.
    EXPECT_EQ(beds.recordCount(), 2);
    rooms.next();
    EXPECT_EQ(beds.recordCount(), 0);
    rooms.next();
    EXPECT_EQ(beds.recordCount(), 1);
    EXPECT_EQ(beds.fieldByName("ADI").asString(), "c");
    // The master still stands on room 3, so the two beds found after the refresh can only come
    // from the value 1 set here.
    beds.setParam("ODAID", 1); // an explicit value wins over the master's
    beds.refresh();
    EXPECT_EQ(beds.recordCount(), 2);
}

TEST_F(DataSetTest, PersistentFieldsBindByNameAndAMissingColumnFailsTheOpen)
{
    rooms.addField("ODANO", FieldKind::WideString, 10);
    // A calculated field has no column behind it and must not fail the open.
    rooms.addField("HESAP", FieldKind::Integer, 0, FieldRole::Calculated);
    rooms.open();
    // Only the two added fields exist; the other columns of the SELECT get no field of their own.
    EXPECT_EQ(rooms.fieldCount(), 2);
    rooms.fieldByName("HESAP").setValue(5); // calculated fields take values in browse state
    EXPECT_EQ(rooms.fieldByName("HESAP").asInteger(), 5);
    rooms.close();
    // An ordinary field needs a column of its name in the result, so this one stops the open and
    // leaves the dataset inactive.
    rooms.addField("YOKALAN", FieldKind::Integer);
    EXPECT_THROW(rooms.open(), AppError);
    EXPECT_FALSE(rooms.isActive());
}

TEST_F(DataSetTest, ModelShowsRowsAndEditsThroughTheDataSet)
{
    rooms.open();
    DataSetModel model(rooms);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "ODANO");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "201");
    // Setting a cell edits and posts in one step, so the table holds the new text right away.
    EXPECT_TRUE(model.setData(model.index(1, 1), "102B"));
    EXPECT_EQ(column("SELECT ODANO FROM ODA WHERE ODAID=2"), QStringList{"102B"});
    // The text is no number for the integer column KAT. The model reports this by its return value
    // and lastError(), and the dataset is back in browse state, not left in a half-done edit.
    EXPECT_FALSE(model.setData(model.index(1, 2), "kat"));
    EXPECT_FALSE(model.lastError().isEmpty());
    EXPECT_TRUE(rooms.isBrowsing());
    rooms.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataSetTest, AnOpeningRunsOneStatementAndRefusesABatch)
{
    for (const bool paged : {false, true}) {
        // The second text has no semicolon between its statements, so looking for a separator
        // alone would not find the DELETE.
        for (const char* text : {"SELECT * FROM ODA; DELETE FROM ODA", "SELECT * FROM ODA DELETE FROM ODA"}) {
            DataSet list;
            list.setConnection(&data.db());
            list.setUpdateTableName(QStringLiteral("ODA"));
            list.setPaged(paged);
            list.setCommandText(QString::fromUtf8(text));
            try {
                list.open();
                ADD_FAILURE() << text << " opened";
            } catch (const AppError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("birden çok komut"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("DELETE FROM ODA"))) << e.message().toStdString();
            }
            EXPECT_FALSE(list.isActive());
            // Three rows left prove that the DELETE did not run before the refusal.
            EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM ODA")), QStringList{"3"}) << text << paged;
        }
    }
    // A closing semicolon starts no second statement, so this text opens as usual.
    rooms.setCommandText(QStringLiteral("SELECT * FROM ODA;"));
    rooms.open();
    EXPECT_EQ(rooms.recordCount(), 3);
}

} // namespace
