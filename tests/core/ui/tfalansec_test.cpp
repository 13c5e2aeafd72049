/*
 * Drives a form with two lists, from which fields are chosen, by filling its widgets directly and
 * calling its click handlers, then reads back the lists, the buttons and the SQL text. Entries
 * carry a reference under Qt::UserRole, which survives a transfer between the lists but not a move
 * within one. The last two tests attach a Workbench on a test database; it supplies the query and
 * the table name and receives the finished statement.
 */
#include "core/ui/TFAlanSec.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

QList<int> selected(const QListWidget* list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

// The reference is 100 plus the index within this call, so a second call on the same list starts
// at 100 again: {"A"} and later {"B", "C"} give A 100, B 100 and C 101.
void fill(QListWidget* list, const QStringList& items)
{
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i]);
        item->setData(Qt::UserRole, 100 + i);
        list->addItem(item);
    }
}

TEST(TFAlanSec, IncludeMovesTheSelectedEntriesWithTheirReferences)
{
    TFAlanSec form;
    fill(form.SrcList, {"A", "B", "C", "D", "E"});
    form.SrcList->item(1)->setSelected(true);
    form.SrcList->item(3)->setSelected(true);
    // B and D move in list order, and D keeps its reference 103. The selection then lands on row
    // 1, the place B left, where C now stands.
    form.IncludeBtnClick();
    EXPECT_EQ(texts(form.DstList), QStringList({"B", "D"}));
    EXPECT_EQ(form.DstList->item(1)->data(Qt::UserRole).toInt(), 103);
    EXPECT_EQ(texts(form.SrcList), QStringList({"A", "C", "E"}));
    EXPECT_EQ(selected(form.SrcList), QList<int>({1})); // formerly the third
    EXPECT_TRUE(form.ExcludeBtn->isEnabled());

    form.SrcList->clearSelection();
    form.IncludeBtnClick(); // nothing selected: nothing moves, the first entry is selected
    EXPECT_EQ(form.DstList->count(), 2);
    EXPECT_EQ(selected(form.SrcList), QList<int>({0}));
}

TEST(TFAlanSec, ButtonsFollowTheListsAtTheirEnds)
{
    TFAlanSec form;
    EXPECT_FALSE(form.ExcludeBtn->isEnabled());
    EXPECT_FALSE(form.ExAllBtn->isEnabled());
    fill(form.SrcList, {"A"});
    form.SrcList->item(0)->setSelected(true);
    form.IncludeBtnClick(); // the last remaining entry
    EXPECT_FALSE(form.IncludeBtn->isEnabled());
    EXPECT_FALSE(form.IncAllBtn->isEnabled());
    EXPECT_TRUE(form.ExcludeBtn->isEnabled());
    EXPECT_TRUE(form.ExAllBtn->isEnabled());

    fill(form.SrcList, {"B", "C"});
    // Neither B nor C is selected, yet both move, and they are appended behind A, which was
    // transferred earlier.
    form.IncAllBtnClick();
    EXPECT_EQ(texts(form.DstList), QStringList({"A", "B", "C"}));
    form.ExcAllBtnClick();
    EXPECT_EQ(texts(form.SrcList), QStringList({"A", "B", "C"}));
    EXPECT_EQ(form.SrcList->item(2)->data(Qt::UserRole).toInt(), 101);
    EXPECT_TRUE(form.IncludeBtn->isEnabled());
    EXPECT_FALSE(form.ExAllBtn->isEnabled());
}

TEST(TFAlanSec, UpAndDownMoveTheFirstSelectedEntryWithoutItsReference)
{
    TFAlanSec form;
    fill(form.DstList, {"A", "B", "C", "D"});
    // The first entry cannot go up and the last cannot go down, so both clicks leave the order
    // unchanged.
    form.DstList->item(0)->setSelected(true);
    form.UpBtnClick();
    form.DstList->clearSelection();
    form.DstList->item(3)->setSelected(true);
    form.DownBtnClick();
    EXPECT_EQ(texts(form.DstList), QStringList({"A", "B", "C", "D"}));

    form.DstList->clearSelection();
    // B and D are both selected, but one click moves just the first of them: B changes places with
    // A, and D stays at row 3.
    form.DstList->item(1)->setSelected(true);
    form.DstList->item(3)->setSelected(true);
    form.UpBtnClick();
    EXPECT_EQ(texts(form.DstList), QStringList({"B", "A", "C", "D"}));
    // The moved entry arrives with its text alone. Code that relies on the reference must not
    // expect it after a reordering, though the selection does follow the entry.
    EXPECT_FALSE(form.DstList->item(0)->data(Qt::UserRole).isValid());
    EXPECT_TRUE(form.DstList->item(0)->isSelected());
    form.DstList->clearSelection();
    form.DstList->item(2)->setSelected(true);
    form.DownBtnClick();
    EXPECT_EQ(texts(form.DstList), QStringList({"B", "A", "D", "C"}));
}

// Plays the window behind the form: a query on the given connection, a table name the test may
// change, and a memo of two lines. The memo must not be empty, because replaceFirstSqlLine writes
// to index 0; the second line is there to show that the rest is kept.
class Workbench : public FieldChooserWorkbench {
public:
    explicit Workbench(TVelmoraDB* db) : q(db) {}
    TDDSet& query() override { return q; }
    QString tableText() const override { return table; }
    void replaceFirstSqlLine(const QString& statement) override { memo[0] = statement; }

    TDDSet q;
    QString table = QStringLiteral("ICHAT");
    QStringList memo{QStringLiteral("SELECT 1"), QStringLiteral("-- second line")};
};

TEST(TFAlanSec, WorkbenchGetsTheTableFieldsAndTheStatement)
{
    test::FsdmTestEnvironment env;
    env.run({"INSERT INTO ICHAT (KODU, YERI) VALUES ('101', 'ODA 1')"});
    env.db().open();
    Workbench bench(&env.db());
    TFAlanSec form;
    // The workbench is attached before show, because showing the form is what reads the fields. By
    // the time show returns, the query is closed again and the sort box offers as many entries as
    // the source list.
    form.setWorkbench(&bench);
    form.show();
    EXPECT_FALSE(bench.q.isActive());
    const QStringList fields = texts(form.SrcList);
    ASSERT_TRUE(fields.contains("KODU"));
    ASSERT_TRUE(fields.contains("YERI"));
    EXPECT_EQ(form.cbSiralama->count(), fields.size());

    form.DstList->addItem("A");
    form.DstList->addItem("B");
    // The blanks are part of the expected text: a field list is followed by two before FROM, and
    // the condition ends in one, to which the ORDER BY part adds its own.
    EXPECT_EQ(form.SelectStatement("T"), "SELECT A,B  FROM T WHERE 1=1 ");
    form.cbSiralama->setEditText("KODU");
    // The star takes the place of the field list although A and B are still in DstList.
    form.Hepsi->setChecked(true);
    EXPECT_EQ(form.SelectStatement("T"), "SELECT * FROM T WHERE 1=1  ORDER BY KODU");
    form.Hepsi->setChecked(false);
    form.DstList->clear();
    form.cbSiralama->setEditText(QString());
    EXPECT_EQ(form.SelectStatement("T"), "SELECT  FROM T WHERE 1=1 ");

    form.DstList->addItem("YERI");
    // OK builds the statement for the table named by the workbench, ICHAT, puts it into the first
    // memo line and sets the form's result.
    form.OKBtnClick();
    EXPECT_EQ(bench.memo, QStringList({"SELECT YERI  FROM ICHAT WHERE 1=1 ", "-- second line"}));
    EXPECT_EQ(form.result(), ModalResult::Ok);
}

TEST(TFAlanSec, UnknownTableLeavesTheListsEmpty)
{
    test::FsdmTestEnvironment env;
    env.db().open();
    Workbench bench(&env.db());
    // The failure must not leave show as an exception; the query ends up inactive and the source
    // list empty.
    bench.table = QStringLiteral("YOKTABLO");
    TFAlanSec form;
    form.setWorkbench(&bench);
    form.show(); // the error goes to the application's handler
    EXPECT_EQ(form.SrcList->count(), 0);
    EXPECT_FALSE(bench.q.isActive());
}

} // namespace
} // namespace velmora
