// Editing: where a new row shows, where the cursor goes after a post or delete, the changes
// held with cached updates, and values written as read.

#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Every test starts from table KAT with three rows and a dataset set up but not yet open, since
// one test must turn cached updates on first and another rewrites the table before each opening.
class RowEditingTest : public ::testing::Test {
protected:
    RowEditingTest()
    {
        base.run({"CREATE TABLE KAT (NO INT PRIMARY KEY, ADI NVARCHAR(10))",
                  "INSERT INTO KAT VALUES (1, 'a'), (2, 'b'), (3, 'c')"});
        floors.setConnection(&base.db());
        floors.setUpdateTableName(QStringLiteral("KAT"));
        floors.setCommandText(QStringLiteral("SELECT * FROM KAT ORDER BY NO"));
    }

    QStringList shown()
    {
        QStringList names;
        // Walks by index, not with next(), so the cursor checks made afterwards still see where
        // the post left it. Column 1 is ADI, as SELECT * gives NO first.
        for (int r = 0; r < floors.recordCount(); ++r)
            names << floors.rowValue(r, 1).toString();
        return names;
    }

    // Declared before the dataset, so it is destroyed after it: floors holds a pointer to this
    // database's connection.
    test::SqliteTestDatabase base;
    DataSet floors;
};

TEST_F(RowEditingTest, ANewRowShowsWhereItWasMadeAndStaysCurrent)
{
    // insertPosition counts from 0 and recNo from 1: inserting at record 2 gives position 1 and,
    // once posted, record 2 again. Appending to three rows gives position 3, then record 4.
    const struct {
        const char* name;
        int from; // recNo before; 0 for an empty list
        bool append;
        int insertPosition;
        QStringList shown;
        int recNo;
    } cases[] = {
        {"inserted at the second row", 2, false, 1, {"a", "x", "b", "c"}, 2},
        {"appended", 2, true, 3, {"a", "b", "c", "x"}, 4},
        {"inserted into an empty list", 0, false, 0, {"x"}, 1},
    };
    for (const auto& c : cases) {
        // Clears the row numbered 9 that the case before has posted; it would break the primary
        // key on the next post.
        base.run({"DELETE FROM KAT"});
        if (c.from > 0)
            base.run({"INSERT INTO KAT VALUES (1, 'a'), (2, 'b'), (3, 'c')"});
        floors.close();
        floors.open();
        floors.setRecNo(c.from);
        c.append ? floors.append() : floors.insert();
        EXPECT_EQ(floors.insertPosition(), c.insertPosition) << c.name;
        // By the query's ORDER BY, 9 would come last. The row is still expected second in the
        // first case, so a post must not sort or read the list again.
        floors.fieldByName(QStringLiteral("NO")).setValue(9);
        floors.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("x"));
        floors.post();
        // -1 tells that no row is being inserted any more.
        EXPECT_EQ(floors.insertPosition(), -1) << c.name;
        EXPECT_EQ(shown(), c.shown) << c.name;
        EXPECT_EQ(floors.recNo(), c.recNo) << c.name;
        EXPECT_FALSE(floors.bof() || floors.eof()) << c.name;
    }
}

TEST_F(RowEditingTest, DeletingTheLastRowLeavesTheCursorOnTheNewLast)
{
    floors.open();
    floors.last();
    floors.edit(); // a pending edit goes with the row
    floors.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("z"));
    floors.deleteRecord();
    // Record 3 of 3 is gone, so the cursor steps back to 2 and not past the end.
    EXPECT_EQ(floors.recNo(), 2);
    EXPECT_TRUE(floors.isBrowsing());
    EXPECT_EQ(test::rowsAsText(base.db(), QStringLiteral("SELECT ADI FROM KAT ORDER BY NO")), (QStringList{"a", "b"}));
    floors.deleteRecord();
    floors.deleteRecord();
    EXPECT_TRUE(floors.isEmpty());
    EXPECT_TRUE(floors.bof() && floors.eof());
    // With no row left there is nothing to delete, and the call raises instead of passing
    // silently.
    EXPECT_THROW(floors.deleteRecord(), AppError);
    floors.insert();
    floors.deleteRecord(); // a row being inserted is only cancelled
    EXPECT_TRUE(floors.isBrowsing());
}

TEST_F(RowEditingTest, HeldChangesWaitAndValuesWrittenElsewhereAreTakenAsRead)
{
    floors.setCachedUpdates(true);
    floors.open();
    floors.edit();
    floors.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("A"));
    floors.post();
    EXPECT_EQ(floors.updateStatus(), UpdateStatus::Modified);
    // Leaving cached mode with a change still held raises, so the change cannot be lost unnoticed.
    EXPECT_THROW(floors.setCachedUpdates(false), AppError);
    // The owner wrote it with its own statement.
    base.run({"UPDATE KAT SET ADI = 'A' WHERE NO = 1"});
    floors.acceptUpdates();
    EXPECT_FALSE(floors.updatesPending());
    // Accepting makes the posted value the old one: it was 'a' as read and is 'A' now.
    EXPECT_EQ(floors.fieldByName(QStringLiteral("ADI")).oldValue().toString(), QStringLiteral("A"));

    floors.next();
    floors.setReadValue(1, QStringLiteral("B"));
    EXPECT_FALSE(floors.updatesPending()) << "a value as read is no change";
    floors.edit();
    // A value as read cannot be put into a row that is being edited.
    EXPECT_THROW(floors.setReadValue(1, QStringLiteral("C")), AppError);
    floors.cancel();
    floors.setCachedUpdates(false);
    // Reading again brings 'b' back for the second row, because 'B' was set in memory only. 'A'
    // stays, as the statement above wrote it to the table.
    floors.refresh();
    EXPECT_EQ(shown(), (QStringList{"A", "b", "c"}));
}

} // namespace
} // namespace velmora
