/*
 * Drives a grid over a small SQLite database to check how a new row comes into being, is written
 * or is dropped. Input on the append row starts an insert in the DataSet, the model shows the
 * pending row after the last one, and the grid opens an editor in it. Edited values stay in the
 * pending row until the current row moves away, which posts it; Esc cancels it instead. The tests
 * therefore compare three places after each step: the state of the DataSet, the rows of the model
 * and what the database holds.
 */
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/AppendRow.h"
#include "platform/grid/ui/GridView.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using test::StatementLog;

// Sends the press alone, without a release, to the middle of the widget. sendEvent delivers it
// before returning, so its effect can be checked on the next line.
void click(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Keys that type nothing, such as Esc and the arrows, leave the text empty; for a character the
// text is what an editor would receive.
void key(QWidget* widget, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// Returns null when no editor is open, so callers assert on it before using it.
QLineEdit* openEditor(const GridView& view)
{
    // Closed editors linger hidden until deleted.
    for (QLineEdit* editor : view.table()->viewport()->findChildren<QLineEdit*>()) {
        if (!editor->isHidden())
            return editor;
    }
    return nullptr;
}

// All three are needed for the append row to appear: with either switch off or without a text it
// stays hidden.
void enableAppending(GridView& view)
{
    view.setInserting(true);
    view.setAppending(true);
    view.setNewRowText("Yeni Kayıt İçin Buraya Tıklayınız");
}

TEST(AppendRowTest, ShownOnlyWhileAppendingAndInsertingAreOnWithItsText)
{
    struct Case {
        bool inserting;
        bool appending;
        const char* text;
        bool shown;
    };
    // The last case parts two things: without a text the append row is hidden, but Down on the
    // last row still appends.
    const Case cases[] = {{true, true, "Yeni Kayıt İçin Buraya Tıklayınız", true},
                          {false, true, "Yeni Kayıt İçin Buraya Tıklayınız", false},
                          {true, false, "Yeni Kayıt İçin Buraya Tıklayınız", false},
                          {true, true, "", false}};
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 20);
    // One DataSet serves all cases, each with a grid of its own, so a case must not leave an
    // insert pending.
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT * FROM SANTRAL ORDER BY NO");
    calls.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inserting << c.appending << c.text);
        GridView view;
        view.setDataSet(&calls);
        view.setInserting(c.inserting);
        view.setAppending(c.appending);
        view.setNewRowText(QString::fromUtf8(c.text));
        // isHidden() tells whether the row itself was hidden. isVisible() would be false
        // throughout, as the view is never shown.
        EXPECT_EQ(!view.appendRow()->isHidden(), c.shown);
        EXPECT_EQ(view.appendRow()->text(), QString::fromUtf8(c.text));
        // Down on the last row appends exactly while inserting and appending are on.
        view.table()->setCurrentIndex(view.model()->index(19, 1));
        key(view.table(), Qt::Key_Down);
        // Of the 20 rows the last has index 19; Down there makes a 21st only if both switches are
        // on.
        EXPECT_EQ(calls.isInserting(), c.inserting && c.appending);
        EXPECT_EQ(view.model()->rowCount(), c.inserting && c.appending ? 21 : 20);
        // Drops the pending row, so that the next case starts with 20 rows again.
        calls.cancel();
        // With inserting off, asking for a row from code is refused as well, not just the
        // keyboard.
        if (!c.inserting) {
            EXPECT_FALSE(view.appendRowAndEdit());
        }
    }
}

TEST(AppendRowTest, AClickOrATypedKeyAppendsARowThatLeavingPostsAndEscDrops)
{
    // An empty table has no row to start from, and 300 rows are six pages of 50. In both the new
    // row must come after the last record, at index 0 or 300.
    for (const int rows : {0, 300}) {
        SCOPED_TRACE(rows);
        test::SqliteTestDatabase data;
        test::createSantral(data.db(), rows);
        DataSet calls;
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT NO, ICHAT, KONTUR FROM SANTRAL ORDER BY NO");
        calls.setPaged(true);
        calls.setPageSize(50, 3);
        calls.open();
        GridView view;
        view.resize(600, 400);
        view.setDataSet(&calls);
        enableAppending(view);
        view.show();
        // Watches from here on, so only statements caused by the steps below are counted.
        StatementLog log;
        data.db().addObserver(&log);
        const int ichat = view.columnIndex("ICHAT");

        // A typed key appends a row and goes into the first column that can be edited.
        key(view.appendRow(), Qt::Key_7, "7");
        ASSERT_TRUE(calls.isInserting());
        // Row indexes start at 0, so the count of existing rows is the index of the new one.
        EXPECT_EQ(view.model()->insertingRow(), rows);
        EXPECT_EQ(view.table()->currentIndex(), view.model()->index(rows, ichat));
        QLineEdit* editor = openEditor(view);
        ASSERT_NE(editor, nullptr);
        // The key that started the row is not lost: it is already in the editor.
        EXPECT_EQ(editor->text(), "7");
        editor->setText("701");
        // Hands the text to the model as the grid does when an editor is committed. This fills
        // only the pending row, hence no INSERT yet.
        view.table()->itemDelegate()->setModelData(editor, view.model(), view.table()->currentIndex());
        EXPECT_TRUE(log.inserts().isEmpty());

        // A click on the append row leaves the pending row, which is posted, and starts another.
        click(view.appendRow());
        ASSERT_EQ(log.inserts().size(), 1) << log.statements.join("\n").toStdString();
        EXPECT_EQ(data.text("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = '701'"), "1");
        // The posted row keeps its index; the next pending one follows it.
        EXPECT_EQ(view.model()->data(view.model()->index(rows, ichat)).toString(), "701");
        EXPECT_TRUE(calls.isInserting());
        EXPECT_EQ(view.model()->insertingRow(), rows + 1);
        // The row just posted and the new pending one: 302 when the table began with 300.
        EXPECT_EQ(view.model()->rowCount(), rows + 2);

        // Esc in its editor drops it; nothing more is written.
        ASSERT_NE(openEditor(view), nullptr);
        key(openEditor(view), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(calls.isInserting());
        EXPECT_EQ(view.model()->rowCount(), rows + 1);
        // The posted row counts without the query being opened again, and the dropped one does
        // not.
        EXPECT_EQ(calls.recordCount(), rows + 1);
        EXPECT_EQ(log.inserts().size(), 1);
        EXPECT_EQ(data.text("SELECT COUNT(*) FROM SANTRAL").toInt(), rows + 1);
        // The log is destroyed before the view, the DataSet and the database, which were declared
        // earlier, so it must not stay registered while they go.
        data.db().removeObserver(&log);
    }
}

TEST(AppendRowTest, APostTheDatabaseRefusesKeepsTheRowAndWhatWasTyped)
{
    struct Case {
        const char* name;
        const char* code;
        QVariant title; // ADI is NOT NULL
    };
    // One row breaks the primary key with a number already taken, the other has a free number but
    // a null ADI. Either way it is the database that refuses.
    const Case cases[] = {{"duplicate key", "101", QString("Deniz")}, {"NOT NULL", "300", QVariant()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SqliteTestDatabase data;
        data.run({"CREATE TABLE ODA (ODANO NVARCHAR(10) NOT NULL PRIMARY KEY, ADI NVARCHAR(30) NOT NULL, "
                  "KAT INT)",
                  "INSERT INTO ODA VALUES ('101', 'Bahçe', 1), ('102', 'Havuz', 1)"});
        DataSet rooms;
        rooms.setConnection(&data.db());
        rooms.setUpdateTableName("ODA");
        rooms.setCommandText("SELECT * FROM ODA ORDER BY ODANO");
        rooms.open();
        GridView view;
        view.setDataSet(&rooms);
        enableAppending(view);
        QStringList errors;
        // Collects the messages the grid shows, so the test can count them.
        QObject::connect(&view, &GridView::errorShown, [&errors](const QString& m) { errors.append(m); });
        ASSERT_TRUE(view.appendRowAndEdit());
        GridModel& model = *view.model();
        // Two rows exist, at 0 and 1, so the pending one is at 2.
        const int row = model.insertingRow();
        ASSERT_EQ(row, 2);
        // setData succeeds even with the taken number: keys are not checked until the row is
        // posted.
        ASSERT_TRUE(model.setData(model.index(row, view.columnIndex("ODANO")), c.code));
        ASSERT_TRUE(model.setData(model.index(row, view.columnIndex("ADI")), c.title));
        ASSERT_TRUE(model.setData(model.index(row, view.columnIndex("KAT")), 3));

        // Moving to another row is what triggers the post. As it fails, the current row must
        // return to the pending one instead of staying at 0.
        view.table()->setCurrentIndex(model.index(0, 0));
        QApplication::processEvents();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(rooms.isInserting());
        EXPECT_EQ(model.insertingRow(), row);
        EXPECT_EQ(view.table()->currentIndex().row(), row);
        // Both the refused value and the KAT beside it must survive.
        EXPECT_EQ(model.data(model.index(row, view.columnIndex("ODANO"))).toString(), c.code);
        EXPECT_EQ(model.data(model.index(row, view.columnIndex("KAT"))).toString(), "3");
        EXPECT_EQ(data.text("SELECT COUNT(*) FROM ODA"), "2");

        // Mended, the row is written and stays where it was made.
        ASSERT_TRUE(model.setData(model.index(row, view.columnIndex("ODANO")), "103"));
        ASSERT_TRUE(model.setData(model.index(row, view.columnIndex("ADI")), "Teras"));
        view.table()->setCurrentIndex(model.index(0, 0));
        QApplication::processEvents();
        // Still one: the second attempt succeeds and adds no message.
        EXPECT_EQ(errors.size(), 1);
        EXPECT_FALSE(rooms.isInserting());
        EXPECT_EQ(model.data(model.index(row, view.columnIndex("ADI"))).toString(), "Teras");
        // KAT was set only before the refusal, so the 3 in the table proves that the kept values
        // were written too.
        EXPECT_EQ(data.text("SELECT KAT FROM ODA WHERE ODANO = '103'"), "3");
    }
}

} // namespace
