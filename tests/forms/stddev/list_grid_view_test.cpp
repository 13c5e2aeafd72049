/*
 * Drives the list grids with real Qt events: a row is started by a click, typed into, then posted
 * by moving to another row, refused by the database or dropped with Esc. Further tests use a view
 * without a form, to see it outlive its dataset and apply its switches. The form tests depend on
 * global rights and window settings that the fixture sets and puts back, and they run the event
 * loop before checking what a click or a row change led to.
 */
#include "core/data/TDDSet.h"
#include "core/rights/FormGlobals.h"
#include "support/UiTestSupport.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/grid/ui/AppendRow.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridView.h"
#include "support/CardForms.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FKartSatir;

class ListGridViewTest : public ::testing::Test {
protected:
    ListGridViewTest()
    {
        // These are globals that outlive the test, so they are set before a form is made and reset
        // in the destructor.
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        // Both lines belong to card A1 and fill grid rows 0 and 1, which is why the tests expect a
        // new row at index 2. NO numbers itself, so a line can be inserted without it.
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')",
                 "CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), "
                 "ACIKLAMA NVARCHAR(40))",
                 "INSERT INTO KARTSATIR (KODU) VALUES ('A1')", "INSERT INTO KARTSATIR (KODU) VALUES ('A1')"});
        {
            // Making a form once and destroying it leaves its FORMLAR row behind. The detail grid
            // test changes that row with an UPDATE, which would match nothing if the row did not
            // exist yet.
            FKartSatir made; // its settings row
        }
    }
    ~ListGridViewTest() override
    {
        // Fixed values are put back, not the ones found at the start.
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }

    static QLineEdit* openEditor(QTableView* table)
    {
        // Item views create their editors as children of the viewport. A closed editor can linger
        // there hidden until its deferred deletion, so the first one that is not hidden is the
        // open one.
        for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>()) {
            if (!editor->isHidden())
                return editor;
        }
        return nullptr;
    }

    test::FsdmTestEnvironment env;
};

TEST_F(ListGridViewTest, ADoubleClickInTheRecordGridAppendsARowReadyForTyping)
{
    FKartSatir form;
    form.show();
    form.RecordShow();
    ASSERT_TRUE(form.lines.isActive());
    QTableView* table = form.RDBD->table();
    // The click needs a point inside a cell that is really laid out, hence the form is shown first
    // and the rectangle checked.
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    ASSERT_TRUE(cell.isValid());
    // Qt delivers a double click as press, release and double click, so all three are sent. On the
    // release no button is held any more, so its button state is NoButton. The viewport is the
    // target because it is the widget that receives an item view's mouse events.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent click(type, cell.center(), table->viewport()->mapToGlobal(cell.center()), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &click);
    }
    QApplication::processEvents();
    ASSERT_TRUE(form.lines.isInserting());
    const GridModel* model = form.RDBD->gridView()->model();
    // Two stored lines occupy rows 0 and 1, so the row being inserted is 2.
    EXPECT_EQ(model->insertingRow(), 2);
    EXPECT_EQ(table->currentIndex().row(), 2);
    QLineEdit* editor = openEditor(table);
    ASSERT_NE(editor, nullptr) << "the new row's first column opens, not the clicked cell";
    editor->setText(QStringLiteral("Yeni satır"));
    // Leaving the row posts it; it stays last.
    table->setCurrentIndex(table->model()->index(0, 1));
    QApplication::processEvents();
    EXPECT_FALSE(form.lines.isInserting());
    // Two lines from the fixture plus the one just posted.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 3);
    EXPECT_EQ(model->data(model->index(2, form.RDBD->gridView()->columnIndex("KODU"))).toString(), "Yeni satır");
}

TEST_F(ListGridViewTest, TheDetailGridsAppendRowFollowsItsInsertingSwitch)
{
    // DGIRIS is changed before the form is made, so each pass builds a new form that starts with
    // the new setting.
    for (const int editing : {1, 0}) {
        SCOPED_TRACE(editing);
        env.run({QStringLiteral("UPDATE FORMLAR SET DETAYTABLO='KARTSATIR', DETAYKEY='KODU', MASTERKEY='KODU', "
                                "DGIRIS=%1 WHERE FORMADI='FKART'")
                     .arg(editing)});
        FKartSatir form;
        form.show();
        form.action(QStringLiteral("ADetay"))->trigger();
        ASSERT_EQ(form.PC->currentWidget(), form.TSD);
        // Both lines carry KODU A1, the key of the only card, so the link from master to detail
        // finds two.
        ASSERT_EQ(form.tDetay->recordCount(), 2);
        GridView* detail = form.DBD->gridView();
        EXPECT_EQ(detail->appendRow()->text(), "Yeni Kayıt İçin Buraya Tıklayınız");
        // The append row must show exactly when DGIRIS is 1. isHidden() asks about the widget
        // itself, whatever the state of its parents.
        EXPECT_EQ(!detail->appendRow()->isHidden(), editing == 1);
        if (editing == 0)
            continue;

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), detail->appendRow()->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(detail->appendRow(), &press);
        ASSERT_TRUE(form.tDetay->isInserting());
        EXPECT_EQ(detail->model()->insertingRow(), 2);
        ASSERT_NE(openEditor(detail->table()), nullptr);
        // A post the database refuses is shown once; the row stays with what was typed.
        env.run({"CREATE TRIGGER SATIR_EKLEME BEFORE INSERT ON KARTSATIR BEGIN SELECT RAISE(ABORT, 'Satır eklenemez'); "
                 "END"});
        openEditor(detail->table())->setText(QStringLiteral("Not"));
        // Counted just before the row is left, so that the check for one more message catches both
        // a silent refusal and one reported twice.
        const qsizetype shown = env.prompter().shownTexts().size();
        detail->table()->setCurrentIndex(detail->model()->index(0, 1));
        QApplication::processEvents();
        ASSERT_EQ(env.prompter().shownTexts().size(), shown + 1);
        EXPECT_TRUE(env.prompter().shownTexts().last().contains(QStringLiteral("Satır eklenemez")))
            << env.prompter().shownTexts().join(u'|').toStdString();
        ASSERT_TRUE(form.tDetay->isInserting());
        // The column comes from the current index, since the editor opens in a column that the
        // test does not fix. The row must be 2 again although row 0 was asked for: a refused post
        // pulls the selection back.
        const QModelIndex typed = detail->model()->index(2, detail->table()->currentIndex().column());
        EXPECT_EQ(detail->table()->currentIndex().row(), 2);
        EXPECT_EQ(detail->model()->data(typed).toString(), "Not");
        // Esc drops it, before the form's Esc (Kapat) would leave the page; the next Esc leaves it.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(detail->table(), &esc);
        QApplication::processEvents();
        EXPECT_FALSE(form.tDetay->isInserting());
        EXPECT_EQ(form.PC->currentWidget(), form.TSD);
        EXPECT_EQ(detail->model()->rowCount(), 2);
        // Neither the refused post nor the dropped row may leave anything in the table.
        EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 2);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(detail->table(), &again);
        EXPECT_EQ(form.PC->currentWidget(), form.TSG);
    }
}

} // namespace
} // namespace velmora

namespace velmora {
namespace VELMORA_TEST_FILE {

// A form's own dataset member dies before the base form's data source and grid, which it
// had been linked to: they let go of it instead of reaching into freed memory later.
TEST_F(ListGridViewTest, ADataSetDestroyedFirstIsLetGoByItsSourceAndGrid)
{
    // The link and the view are declared before the dataset and outlive it, which is the order of
    // destruction under test.
    DataSourceLink link;
    ListGridView view;
    view.setDataSource(&link);
    auto rows = std::make_unique<TDDSet>();
    rows->setDB(&FSDM->DB);
    rows->setCommandText(QStringLiteral("SELECT * FROM KARTSATIR"));
    // The view was attached to the link before the link had a dataset, so the grid can learn of
    // the dataset only through the link.
    link.setDataSet(rows.get());
    rows->open();
    ASSERT_EQ(view.gridView()->dataSet(), rows.get());

    rows.reset();
    EXPECT_EQ(link.dataSet(), nullptr);
    EXPECT_EQ(view.gridView()->dataSet(), nullptr);
    // Showing the view and running the event loop makes it lay out and paint without a dataset,
    // where a leftover pointer would be used.
    view.show();
    QApplication::processEvents();
}

// Runs without the fixture: neither a database nor a form is needed for the switches.
TEST(ListGridViewSwitchesTest, SwitchesTurnAndApplyAtOnce)
{
    ListGridView view;
    GridColumn kodu;
    kodu.fieldName = QStringLiteral("KODU");
    // 0 is the first grouping level and -1 means not grouped.
    kodu.groupIndex = 0;
    view.gridView()->columns().push_back(kodu);
    view.gridView()->columnsChanged();

    // Written straight into the options, so the first toggle turns the filter row off and the
    // second turns it on. gridMode must be its opposite each time: filtering needs all the rows,
    // not only the visible ones.
    view.options().filterRowVisible = true;
    view.toggleFilterRow();
    EXPECT_FALSE(view.options().filterRowVisible);
    EXPECT_TRUE(view.options().gridMode) << "without the filter row only the visible rows are fetched";
    EXPECT_FALSE(view.gridView()->filterRow()->filterActive());
    view.toggleFilterRow();
    EXPECT_FALSE(view.options().gridMode);
    EXPECT_TRUE(view.gridView()->filterRow()->filterActive());

    // Compared with the value found, so the test does not depend on the default.
    const bool autoWidth = view.options().columnAutoWidth;
    view.toggleColumnAutoWidth();
    EXPECT_NE(view.options().columnAutoWidth, autoWidth);

    view.setGroupBox(true);
    // Showing the box leaves existing groups alone; only hiding it clears them.
    EXPECT_EQ(view.gridView()->columns().at(0).groupIndex, 0);
    view.setGroupBox(false);
    EXPECT_FALSE(view.options().groupBox);
    EXPECT_EQ(view.gridView()->columns().at(0).groupIndex, -1) << "hiding the box ungroups";
}

} // namespace
} // namespace velmora
