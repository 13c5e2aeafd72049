/*
 * Tests the cursor that keeps a table's current row and a dataset's current record together, with
 * no grid view around them. The fixture wires one direction by signal: a row change in the table's
 * selection goes to tableMoved. The other direction runs when a test moves the dataset and then
 * calls follow. Table rows start at 0 and record numbers at 1, so row 120 is record 121. Two
 * callbacks gather the moves and the error messages.
 */
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridRowCursor.h"
#include "platform/grid/ui/GridTable.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

using namespace velmora;

namespace VELMORA_TEST_FILE {

// A table over 200 calls read in pages, its current row kept with the dataset's by the cursor
// alone (no grid view around them).
class GridRowCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::createSantral(data.db(), 200);
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT * FROM SANTRAL ORDER BY NO");
        calls.setPaged(true);
        calls.setPageSize(50, 3);
        calls.open();
        for (int f = 0; f < calls.fieldCount(); ++f) {
            GridColumn c;
            c.fieldName = calls.field(f).fieldName();
            columns.push_back(c);
        }
        // setModel gives the table a new selection model, so it has to come before the connection
        // below.
        model = std::make_unique<GridModel>(calls, columns);
        table.setModel(model.get());
        table.resize(600, 400);
        cursor.setDataSet(&calls, model.get());
        QObject::connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged,
                         [this](const QModelIndex& current) { cursor.tableMoved(current); });
    }

    void choose(int row) { table.setCurrentIndex(model->index(row, 0)); }

    // Members are destroyed in reverse order: the cursor goes first, while the table, model,
    // dataset and database still exist.
    test::SqliteTestDatabase data;
    DataSet calls;
    std::vector<GridColumn> columns;
    std::unique_ptr<GridModel> model;
    GridTable::CellPainter painter;
    GridTable table{&painter};
    QObject context;
    int moves = 0;
    QStringList errors;
    GridRowCursor cursor{table, context, [this] { ++moves; }, [this](const QString& m) { errors.append(m); }};
};


TEST_F(GridRowCursorTest, TheTableAndTheDataSetMoveTogether)
{
    choose(120);
    EXPECT_EQ(calls.recNo(), 121);
    EXPECT_EQ(calls.fieldByName("NO").value().toInt(), data.text("SELECT NO FROM SANTRAL ORDER BY NO LIMIT 1 OFFSET 120").toInt());
    EXPECT_EQ(moves, 1);
    calls.setRecNo(7);
    cursor.follow();
    EXPECT_EQ(table.currentIndex().row(), 6);
    EXPECT_EQ(moves, 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridRowCursorTest, LeavingAnEditedRowPostsIt)
{
    choose(3);
    // The key is read before the move, as afterwards the current record is another one.
    const int no = calls.fieldByName("NO").value().toInt();
    calls.edit();
    calls.fieldByName("ARANANNO").setValue("05321234567");
    choose(10);
    EXPECT_FALSE(calls.isEditingOrInserting());
    EXPECT_EQ(calls.recNo(), 11);
    EXPECT_EQ(data.text(QString("SELECT ARANANNO FROM SANTRAL WHERE NO = %1").arg(no)), "05321234567");
}

TEST_F(GridRowCursorTest, ARefusedPostKeepsTheRowWithWhatWasTypedAndTheTableGoesBackToIt)
{
    // The exception stops the post. It must not escape from choose; its text arrives in errors
    // instead.
    calls.events.beforePost = [](DataSet&) { throw AppError("Numara eksik"); };
    choose(3);
    calls.edit();
    calls.fieldByName("ARANANNO").setValue("0532");
    choose(10);
    ASSERT_EQ(errors, QStringList{"Numara eksik"});
    EXPECT_TRUE(calls.isEditingOrInserting());
    EXPECT_EQ(calls.recNo(), 4);
    // The table's return to row 3 may be queued, so events run before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(table.currentIndex().row(), 3);
    EXPECT_EQ(calls.fieldByName("ARANANNO").value().toString(), "0532");
}

TEST_F(GridRowCursorTest, EscDropsOnlyARowBeingInserted)
{
    choose(5);
    // With no insert under way there is nothing to cancel, and the answer is false.
    EXPECT_FALSE(cursor.cancelInsert());
    ASSERT_TRUE(cursor.appendAndEdit());
    EXPECT_TRUE(calls.isInserting());
    EXPECT_EQ(table.currentIndex().row(), model->insertingRow());
    EXPECT_TRUE(cursor.cancelInsert());
    EXPECT_FALSE(calls.isInserting());
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace VELMORA_TEST_FILE
