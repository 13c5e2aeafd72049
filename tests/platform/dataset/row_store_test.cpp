// The row store: the visible rows a filter leaves, posted rows placed where they were made,
// removed rows kept apart while changes are held, and those changes cancelled or accepted.

#include "platform/dataset/RowStore.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Rows of ids 1..n whose one value is the id; a filter that hides even ids.
class RowStoreTest : public ::testing::Test {
protected:
    // Ids come from the store itself, so they run from 1 only when the store is new.
    void load(int rows)
    {
        std::vector<DataRow> read;
        for (int i = 0; i < rows; ++i)
            read.push_back(row(store.newId()));
        store.load(std::move(read), visible);
    }

    // The values also become the original, so the row counts as just read until a test changes its
    // values or status.
    static DataRow row(quint64 id, UpdateStatus status = UpdateStatus::Unmodified)
    {
        DataRow r;
        r.id = id;
        r.values = {qlonglong(id)};
        r.original = r.values;
        r.status = status;
        return r;
    }

    QList<quint64> shown()
    {
        QList<quint64> ids;
        for (int v = 0; v < store.count(); ++v)
            ids << store.at(v).id;
        return ids;
    }

    RowStore store;
    bool hideEven = false;
    // Reads hideEven at every call, so a test may flip it after loading and then call refilter to
    // bring the view in line.
    RowStore::Visible visible = [this](const DataRow& r) { return !hideEven || r.id % 2 != 0; };
};

TEST_F(RowStoreTest, APostedRowShowsWhereItWasMadeOrLastWhenTheFilterHidesIt)
{
    // `at` and `position` count visible rows. With even ids hidden, 1 and 3 show, and position 1
    // puts 11 between them. Row 12 is itself hidden, so insert returns 1, the last visible
    // position, for the cursor to stand on.
    const struct {
        const char* name;
        bool filtered;
        int at;
        quint64 id;
        int position;
        QList<quint64> shown;
    } cases[] = {
        {"before the second row", false, 1, 11, 1, {1, 11, 2, 3, 4}},
        {"appended", false, 4, 11, 4, {1, 2, 3, 4, 11}},
        {"before the second visible row", true, 1, 11, 1, {1, 11, 3}},
        {"hidden by the filter", true, 0, 12, 1, {1, 3}},
    };
    for (const auto& c : cases) {
        // A new store numbers its rows from 1 again, as the expected ids need.
        store = RowStore();
        hideEven = c.filtered;
        load(4);
        EXPECT_EQ(store.insert(c.at, row(c.id, UpdateStatus::Inserted), visible), c.position) << c.name;
        EXPECT_EQ(shown(), c.shown) << c.name;
    }
}

TEST_F(RowStoreTest, ARemovedRowIsHeldUntilTheChangesAreAppliedOrCancelled)
{
    load(3);
    store.setCursor(2);
    store.insert(3, row(store.newId(), UpdateStatus::Inserted), visible); // id 4, appended
    // Only the values change; the original keeps 1, which the cancel below needs to bring it back.
    store.at(0).values = {qlonglong(100)};
    store.at(0).status = UpdateStatus::Modified;
    EXPECT_TRUE(store.changesHeld());

    // Position 3 is the appended row, the last of four.
    store.setCursor(3);
    store.removeCurrent(true, visible); // a row made here: nothing to delete in the table
    EXPECT_TRUE(store.deleted().empty());
    EXPECT_EQ(store.cursor(), 2) << "the cursor stays at the last row";
    store.setCursor(1);
    // The cursor is on id 2, a row that was read, so it must be kept as a deletion still to be
    // made in the table.
    store.removeCurrent(true, visible);
    ASSERT_EQ(store.deleted().size(), 1u);
    EXPECT_EQ(store.deleted().front().status, UpdateStatus::Deleted);
    EXPECT_EQ(shown(), (QList<quint64>{1, 3}));
    EXPECT_EQ(store.find(2), -1);
    // find answers with a visible position, not an id: with 2 gone, id 3 has moved up to 1.
    EXPECT_EQ(store.find(3), 1);

    // Undoes all three kinds of change: the modified value, the removed row and the row made here.
    store.cancelChanges(visible);
    EXPECT_FALSE(store.changesHeld());
    EXPECT_EQ(shown(), (QList<quint64>{1, 3, 2})) << "a deleted row comes back after the rows kept";
    EXPECT_EQ(store.at(0).values.value(0).toLongLong(), 1) << "its value as read";

    store.at(1).values = {qlonglong(30)};
    store.at(1).status = UpdateStatus::Modified;
    store.setCursor(0);
    // Removes id 1, so the changed row, id 3, moves from position 1 to 0, where it is checked
    // after accepting.
    store.removeCurrent(true, visible);
    store.acceptChanges();
    EXPECT_FALSE(store.changesHeld());
    EXPECT_EQ(store.at(0).original.value(0).toLongLong(), 30) << "accepted as read";
}

TEST_F(RowStoreTest, TheFilterDecidesTheViewAndTheRowsFoundInIt)
{
    load(5);
    hideEven = true;
    store.refilter(visible);
    EXPECT_EQ(shown(), (QList<quint64>{1, 3, 5}));
    EXPECT_EQ(store.find(4), -1);
    // Searches the visible rows only: 2 would be the first value above 1, but it is hidden, so 3
    // is found.
    const DataRow* found = store.findVisible([](const DataRow& r) { return r.values.value(0).toLongLong() > 1; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 3u);
    // Three rows show, at positions 0 to 2, so 3 is one past the last; current() then gives null
    // and callers must check for it.
    store.setCursor(3);
    EXPECT_EQ(store.current(), nullptr) << "past the visible rows";
    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_FALSE(store.paged());
}

} // namespace
} // namespace velmora
