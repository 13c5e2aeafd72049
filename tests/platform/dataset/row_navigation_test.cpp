// Moving over the visible rows: the ends, bookmarks that outlive a filter but not a delete,
// and moves that post a pending edit.

#include "support/SqliteTestDatabase.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The dataset is open on four rows from the start, with the cursor on the first. Cached updates
// are not turned on, so a post goes straight to the table, where the tests look for it.
class RowNavigationTest : public ::testing::Test {
protected:
    RowNavigationTest()
    {
        base.run({"CREATE TABLE KAT (NO INT PRIMARY KEY, ADI NVARCHAR(10))",
                  "INSERT INTO KAT VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd')"});
        floors.setConnection(&base.db());
        floors.setUpdateTableName(QStringLiteral("KAT"));
        floors.setCommandText(QStringLiteral("SELECT * FROM KAT ORDER BY NO"));
        floors.open();
    }

    // Must outlive the dataset, which holds a pointer to its connection; members are destroyed in
    // reverse order.
    test::SqliteTestDatabase base;
    DataSet floors;
};

TEST_F(RowNavigationTest, EachMoveEndsOnItsRowAndTellsWhetherItRanIntoAnEnd)
{
    // The flags tell of running into an end, not merely of standing on the end row. From record 1,
    // moveBy(2) ends on 3 with neither set, while moveBy(10) stops on 4 with eof. A record number
    // out of range moves nothing: from 2, asking for 9 leaves 2.
    const struct {
        const char* name;
        std::function<void(DataSet&)> move;
        int recNo;
        bool bof;
        bool eof;
    } cases[] = {
        {"first", [](DataSet& d) { d.first(); }, 1, true, false},
        {"next", [](DataSet& d) { d.next(); }, 2, false, false},
        {"last", [](DataSet& d) { d.last(); }, 4, false, true},
        {"next past the last", [](DataSet& d) { d.last(); d.next(); }, 4, false, true},
        {"prior before the first", [](DataSet& d) { d.first(); d.prior(); }, 1, true, false},
        {"by 2", [](DataSet& d) { d.first(); d.moveBy(2); }, 3, false, false},
        {"by 10, stopping at the end", [](DataSet& d) { d.first(); d.moveBy(10); }, 4, false, true},
        {"by -10, stopping at the start", [](DataSet& d) { d.last(); d.moveBy(-10); }, 1, true, false},
        {"to record 3", [](DataSet& d) { d.setRecNo(3); }, 3, false, false},
        {"to record 9: nowhere", [](DataSet& d) { d.setRecNo(2); d.setRecNo(9); }, 2, false, false},
    };
    for (const auto& c : cases) {
        // Puts each case on record 1, whatever the one before it did.
        floors.first();
        c.move(floors);
        EXPECT_EQ(floors.recNo(), c.recNo) << c.name;
        EXPECT_EQ(floors.bof(), c.bof) << c.name;
        EXPECT_EQ(floors.eof(), c.eof) << c.name;
    }
}

TEST_F(RowNavigationTest, ABookmarkOutlivesAFilterButNotItsRow)
{
    floors.setRecNo(3);
    const QByteArray third = floors.bookmark();
    // Hides the row numbered 2, leaving a, c and d. The bookmarked row c thus moves from record 3
    // to record 2, which shows that a bookmark names the row and not its position.
    floors.events.filterRecord = [](DataSet& d) { return d.fieldByName(QStringLiteral("NO")).asInteger() != 2; };
    floors.setFiltered(true);
    EXPECT_TRUE(floors.bookmarkValid(third));
    floors.gotoBookmark(third);
    EXPECT_EQ(floors.recNo(), 2);
    EXPECT_EQ(floors.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("c"));
    floors.deleteRecord();
    EXPECT_FALSE(floors.bookmarkValid(third));
    // Going to a deleted row raises; the cursor is not put on a neighbour instead.
    EXPECT_THROW(floors.gotoBookmark(third), AppError);
    // Bytes that never came from bookmark() are answered with false, without raising.
    EXPECT_FALSE(floors.bookmarkValid(QByteArray("kısa")));
    floors.insert();
    EXPECT_TRUE(floors.bookmark().isEmpty()) << "a row being inserted has none";
    floors.cancel();
}

TEST_F(RowNavigationTest, AMovePostsThePendingEditFirst)
{
    floors.edit();
    floors.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("A"));
    // The first row is posted before the cursor leaves it, so the next edit below is on the second
    // row.
    floors.next();
    EXPECT_TRUE(floors.isBrowsing());
    EXPECT_EQ(base.text(QStringLiteral("SELECT ADI FROM KAT WHERE NO = 1")), QStringLiteral("A"));
    floors.edit();
    floors.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("B"));
    // locate posts as well: the edit of row 2 must be in the table by the time the cursor stands
    // on d.
    EXPECT_TRUE(floors.locate(QStringLiteral("ADI"), {QStringLiteral("d")}));
    EXPECT_EQ(base.text(QStringLiteral("SELECT ADI FROM KAT WHERE NO = 2")), QStringLiteral("B"));
    // Two key fields need two values; a single one raises.
    EXPECT_THROW(floors.locate(QStringLiteral("ADI;NO"), {QStringLiteral("d")}), AppError);
    floors.close();
    // 0 is the record number of a closed dataset, on which a move raises.
    EXPECT_EQ(floors.recNo(), 0);
    EXPECT_THROW(floors.next(), AppError);
}

} // namespace
} // namespace velmora
