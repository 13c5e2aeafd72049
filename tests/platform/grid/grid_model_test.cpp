/*
 * Checks what a grid view shows while a row is inserted into its dataset, then posted or
 * cancelled. Both tests open a DataSet over an SQLite table, attach a GridView and compare the
 * dataset's recNo, counted from 1, with the model's row and the table's current index, counted
 * from 0. A StatementLog observing the database tells whether anything was written. The first test
 * posts by leaving the row and then refreshes; the second cancels with Escape.
 */
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using test::StatementLog;

// Looks the column up by field name, so the tests do not depend on the order of columns.
QString cell(const GridView& view, int row, const QString& field)
{
    return view.model()->data(view.model()->index(row, view.columnIndex(field))).toString();
}

TEST(GridModelTest, AnInsertInAPagedListShowsWhereMadeAndKeepsItsPlaceUntilTheNextRead)
{
    constexpr int kRows = 100000;
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), kRows);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
    calls.setPaged(true);
    calls.open();
    GridView view;
    view.resize(900, 600);
    view.setDataSet(&calls);
    view.show();
    StatementLog log;
    data.db().addObserver(&log);

    // Record 50001 is row 50000. Its NO is kept because the new row takes this position and pushes
    // the old one to row 50001.
    calls.setRecNo(50001);
    const QString before = cell(view, 50000, "NO");
    calls.insert();
    QApplication::processEvents();
    GridModel& model = *view.model();
    ASSERT_EQ(model.insertingRow(), 50000);
    EXPECT_EQ(model.rowCount(), kRows + 1);
    EXPECT_EQ(view.table()->currentIndex().row(), 50000);
    EXPECT_EQ(cell(view, 50001, "NO"), before);

    // Typed values show at once and are written only by the post.
    ASSERT_TRUE(model.setData(model.index(50000, view.columnIndex("ICHAT")), "999"));
    // The list runs by TARIH descending, so this date belongs behind the others once the order is
    // applied again. With an invalid QTime, QDateTime uses midnight.
    ASSERT_TRUE(model.setData(model.index(50000, view.columnIndex("TARIH")), QDateTime(QDate(2020, 1, 1), QTime())));
    EXPECT_EQ(cell(view, 50000, "ICHAT"), "999");
    EXPECT_TRUE(log.writes().isEmpty());

    // Leaving the row posts it: one INSERT, and the row stays where it was made although its
    // date sorts it last.
    view.table()->setCurrentIndex(model.index(50001, 0));
    ASSERT_FALSE(calls.isInserting());
    // Asserted, since front() on an empty list is undefined.
    ASSERT_EQ(log.writes().size(), 1);
    EXPECT_TRUE(log.writes().front().startsWith("INSERT"));
    EXPECT_EQ(model.rowCount(), kRows + 1);
    EXPECT_EQ(model.insertingRow(), -1);
    EXPECT_EQ(cell(view, 50000, "ICHAT"), "999");
    EXPECT_EQ(cell(view, 50001, "NO"), before);
    EXPECT_EQ(calls.recNo(), 50002);
    // The test typed no NO, so it is read from the table by the ICHAT it did type.
    const QString number = data.text("SELECT NO FROM SANTRAL WHERE ICHAT = '999'");
    EXPECT_EQ(cell(view, 50000, "NO"), number);

    // Read again, it takes its place in the order.
    calls.refresh();
    EXPECT_EQ(cell(view, kRows, "NO"), number);
    // log is destroyed before view, calls and data, so it has to leave the database first.
    data.db().removeObserver(&log);
}

TEST(GridModelTest, AppendShowsTheRowAtTheEndAndCancelLeavesTheListAsItWas)
{
    struct Case {
        const char* name;
        bool paged;
        bool append;
        int at; // recNo before
    };
    const Case cases[] = {{"paged append", true, true, 7}, {"paged insert", true, false, 120},
                          {"insert", false, false, 3},     {"append", false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SqliteTestDatabase data;
        test::createSantral(data.db(), 300);
        DataSet calls;
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT * FROM SANTRAL ORDER BY NO");
        calls.setPaged(c.paged);
        calls.setPageSize(50, 3);
        calls.open();
        GridView view;
        view.setDataSet(&calls);
        StatementLog log;
        data.db().addObserver(&log);
        calls.setRecNo(c.at);
        QApplication::processEvents();
        QStringList shown;
        // Nine samples, rows 0 to 296, enough to notice rows that stay shifted after the cancel.
        for (int r = 0; r < 300; r += 37)
            shown.append(cell(view, r, "NO"));

        c.append ? calls.append() : calls.insert();
        // An appended row follows the last of the 300, at index 300; an inserted one takes the
        // current record's index, so recNo 120 gives row 119.
        const int expected = c.append ? 300 : c.at - 1;
        EXPECT_EQ(view.model()->insertingRow(), expected);
        EXPECT_EQ(view.model()->rowCount(), 301);
        EXPECT_EQ(view.table()->currentIndex().row(), expected);
        ASSERT_TRUE(view.model()->setData(view.model()->index(expected, view.columnIndex("ICHAT")), "555"));
        EXPECT_EQ(cell(view, expected, "ICHAT"), "555");

        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view.table(), &esc);
        QApplication::processEvents();
        EXPECT_FALSE(calls.isInserting());
        EXPECT_EQ(view.model()->insertingRow(), -1);
        EXPECT_EQ(view.model()->rowCount(), 300);
        // An append from recNo 7 moved the current row to 300; the cancel has to bring back recNo
        // 7 and row 6.
        EXPECT_EQ(calls.recNo(), c.at);
        EXPECT_EQ(view.table()->currentIndex().row(), c.at - 1);
        QStringList after;
        for (int r = 0; r < 300; r += 37)
            after.append(cell(view, r, "NO"));
        EXPECT_EQ(after, shown);
        EXPECT_TRUE(log.writes().isEmpty());
        data.db().removeObserver(&log);
    }
}

} // namespace
