/*
 * Tests grouping through a whole GridView on a paged list of calls. Grouping runs a GROUP BY,
 * reads the list by the levels first and leaves the model with a flat list in which a group is
 * followed by its subgroups; the tests compare it with plain SQL. Two numberings must be told
 * apart: a group's index in groups(), which counts hidden groups too, and its view row, which
 * depends on what is expanded. Drops, keys and mouse moves are sent as events, and queued work is
 * run before the checks that need it.
 */
#include "core/data/TVelmoraDB.h"
#include "platform/IniFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/GroupByBox.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using test::StatementLog;

// 100,000 calls (extension 100 + n % 40, KONTUR n % 7) in a grid view read in pages.
class GridGroupingTest : public ::testing::Test {
protected:
    static constexpr int kRows = 100000;
    // SetUp runs after the object is built, so the override of a derived fixture counts there; in
    // the base constructor it would not.
    virtual int rows() const { return kRows; }

    void SetUp() override
    {
        test::createSantral(data.db(), rows());
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
        calls.setPaged(true);
        calls.open();
        view.resize(900, 600);
        view.setDataSet(&calls);
        QObject::connect(&view, &GridView::errorShown, [this](const QString& m) { errors.append(m); });
    }

    // Asks the table's header, not the column's own flag, because a grouped column is out of sight
    // while it is a level.
    bool hidden(const char* field) const
    {
        return view.table()->horizontalHeader()->isSectionHidden(view.columnIndex(field));
    }

    test::SqliteTestDatabase data;
    DataSet calls;
    GridView view;
    QStringList errors;
};

// The same with 5,000 calls, where the size does not matter.
class GridGroupingSmallTest : public GridGroupingTest {
protected:
    int rows() const override { return 5000; }
};

// Plays a drag of a column title onto the box: first the enter event, which the box has to accept,
// then the drop. Both events point to the same mime data, which is held here until the end. A
// failed ASSERT leaves this function but not the test that called it.
void drop(GroupByBox* box, const QString& field, int x)
{
    std::unique_ptr<QMimeData> mime(GroupByBox::columnMime(field));
    QDragEnterEvent enter(QPoint(x, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(x, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
    // Run twice, so that what the first round queues is done as well.
    QApplication::processEvents();
    QApplication::processEvents();
}

TEST_F(GridGroupingTest, TwoLevelsCountAndSumAsGroupByAtEachLevel)
{
    // The kinds are set before groupBy(), because the groups are read with the summaries asked for
    // at that moment.
    view.column("NO")->groupKind = SummaryKind::Sum;
    view.column("FIYAT")->groupKind = SummaryKind::Average;
    view.column("FIYAT")->groupFooterKind = SummaryKind::Max;
    view.column("SAAT")->groupFooterKind = SummaryKind::Count;
    StatementLog log;
    data.db().addObserver(&log);
    view.groupBy({"ICHAT", "KONTUR"});
    data.db().removeObserver(&log);
    // One statement has to serve both levels, so the first level's average must come from more
    // than its seven subgroup averages; the loop below checks that.
    EXPECT_EQ(log.statements.filter("GROUP BY").size(), 1) << log.statements.join("\n").toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(hidden("ICHAT") && hidden("KONTUR"));

    // Summaries in the columns' order: NO, then FIYAT; footers SAAT, then FIYAT.
    const QString columns = "COUNT(*), SUM(NO), AVG(FIYAT), COUNT(*), MAX(FIYAT) FROM SANTRAL";
    // The expected values, one query for each level, with the aggregates in the order in which the
    // model keeps them.
    const QueryResult first = data.db().execute("SELECT ICHAT, " + columns + " GROUP BY ICHAT ORDER BY ICHAT");
    const QueryResult second =
        data.db().execute("SELECT ICHAT, KONTUR, " + columns + " GROUP BY ICHAT, KONTUR ORDER BY ICHAT, KONTUR");
    ASSERT_EQ(first.rows.size(), 40u);
    // 40 and 7 share no factor, so all 280 pairs occur; with the 40 first-level groups that makes
    // 320 entries.
    ASSERT_EQ(second.rows.size(), 280u);
    const auto& groups = view.model()->groups();
    ASSERT_EQ(groups.size(), 320u);
    size_t atFirst = 0, atSecond = 0;
    int total = 0;
    bool averagesOfAveragesDiffer = false;
    for (size_t g = 0; g < groups.size(); ++g) {
        const GridGroup& group = groups[g];
        // The groups stand as a parent, its subgroups, then the next parent, and both queries sort
        // the same way, so a running index into each result is enough.
        const QVector<QVariant>& sql = group.level == 0 ? first.rows[atFirst++] : second.rows[atSecond++];
        // A level 1 row starts with ICHAT and KONTUR, so its count is at 2, its NO sum at 3 and
        // its SAAT count at 5.
        const int at = group.level + 1; // the grouping values come first
        ASSERT_EQ(group.values.value(group.level).toString(), sql.value(group.level).toString()) << g;
        EXPECT_EQ(group.count, sql.value(at).toInt()) << g;
        EXPECT_EQ(group.summaries.value(0), sql.value(at + 1)) << g;
        EXPECT_NEAR(group.summaries.value(1).toDouble(), sql.value(at + 2).toDouble(), 1e-9) << g;
        EXPECT_EQ(group.footerSummaries.value(0).toInt(), sql.value(at + 3).toInt()) << g;
        EXPECT_DOUBLE_EQ(group.footerSummaries.value(1).toDouble(), sql.value(at + 4).toDouble()) << g;
        if (group.level == 0) {
            // Only the first level is added up; the subgroups hold the same calls again.
            total += group.count;
            // The plain mean of the seven subgroup averages. 2,500 calls do not divide by 7, so
            // the subgroups differ in size and this mean is off from the true average.
            double mean = 0;
            for (int child = int(g) + 1; child < group.end; ++child)
                mean += groups[size_t(child)].summaries.value(1).toDouble() / 7;
            averagesOfAveragesDiffer = averagesOfAveragesDiffer || std::abs(mean - group.summaries.value(1).toDouble()) > 1e-7;
        }
    }
    EXPECT_TRUE(averagesOfAveragesDiffer); // the fixture tells the two apart
    EXPECT_EQ(total, kRows);
    EXPECT_EQ(view.model()->rowCount(), 40);
    // 100,000 calls over 40 extensions give 2,500 for each.
    EXPECT_TRUE(view.model()->groupText(0).startsWith("ICHAT : 100 (2500)"))
        << view.model()->groupText(0).toStdString();
    EXPECT_EQ(view.model()->data(view.model()->index(0, view.model()->groupTextColumn()), GridModel::GroupLevelRole), 0);
    // The list is read ordered by both levels first.
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"ICHAT", false}, {"KONTUR", false}, {"TARIH", true}}));
}

TEST_F(GridGroupingTest, CollapsingALevelHidesItsSubtreeAndEditsKeepTheirRows)
{
    view.groupBy({"ICHAT", "KONTUR"});
    const auto& groups = view.model()->groups();
    // An index into groups(), not a view row: a first-level group takes 8 places, itself and 7
    // subgroups, so 102 is at 16 and its KONTUR 3 at 20.
    const int third = 2 * 8;  // the third first-level group (each has 7 subgroups)
    const int child = third + 4; // KONTUR 3 under it
    ASSERT_EQ(groups[size_t(third)].values.value(0).toString(), "102");
    view.expandGroup(third, true);
    view.expandGroup(child, true);
    const int count = groups[size_t(child)].count;
    GridModel& model = *view.model();
    EXPECT_EQ(model.rowCount(), 40 + 7 + count);
    const int firstRow = 3 + 3 + 1; // groups 100, 101, 102, its subgroups 0..3, then the rows
    const int ichat = calls.fieldByName("ICHAT").index();
    const int kontur = calls.fieldByName("KONTUR").index();
    // dataRow() and viewRow() must undo each other for all rows of the group, and the dataset rows
    // behind them must belong to it.
    for (int r = firstRow; r < firstRow + count; ++r) {
        const int row = model.dataRow(r);
        ASSERT_EQ(model.viewRow(row), r);
        ASSERT_EQ(calls.rowValue(row, ichat).toString(), "102") << r;
        ASSERT_EQ(calls.rowValue(row, kontur).toInt(), 3) << r;
    }
    EXPECT_EQ(model.groupAt(firstRow + count), child + 1);
    // KONTUR 4, 5 and 6 fill three rows, then comes 103 at index 24.
    EXPECT_EQ(model.groupAt(firstRow + count + 3), third + 8); // the next first-level group

    // Editing a row under the group: one UPDATE by key; the row stays where it was.
    const int target = firstRow + 10;
    const int price = view.columnIndex("FIYAT");
    // The call's number is kept, to find the same call after the edit both in the view and in the
    // table.
    const QString number = model.data(model.index(target, view.columnIndex("NO"))).toString();
    StatementLog log;
    data.db().addObserver(&log);
    ASSERT_TRUE(model.setData(model.index(target, price), 999.5));
    data.db().removeObserver(&log);
    const QStringList updates = log.statements.filter(QRegularExpression("^UPDATE"));
    ASSERT_EQ(updates.size(), 1) << log.statements.join("\n").toStdString();
    EXPECT_TRUE(updates.front().contains("WHERE") && updates.front().contains("NO")) << updates.front().toStdString();
    // Lets any refresh the edit has queued run, so a row that moved would be seen.
    QApplication::processEvents();
    EXPECT_EQ(model.data(model.index(target, view.columnIndex("NO"))).toString(), number);
    EXPECT_EQ(model.data(model.index(target, price), Qt::EditRole).toDouble(), 999.5);
    EXPECT_EQ(data.text("SELECT FIYAT FROM SANTRAL WHERE NO = " + number).toDouble(), 999.5);
    // recNo() counts from 1, dataRow() from 0.
    EXPECT_EQ(calls.recNo() - 1, model.dataRow(target));

    // Collapsing the first level hides the subtree; its rows map to its group row.
    const int hiddenRow = model.dataRow(target);
    view.expandGroup(third, false);
    EXPECT_EQ(model.rowCount(), 40);
    // A row that is out of sight maps to the row of its closed first-level group, here 102 in view
    // row 2.
    EXPECT_EQ(model.viewRow(hiddenRow), 2);
    EXPECT_EQ(model.groupAt(3), third + 8);
    view.expandGroup(third, true); // the subgroup opened before is open again
    EXPECT_EQ(model.rowCount(), 40 + 7 + count);
    EXPECT_EQ(model.viewRow(hiddenRow), target);
}

TEST_F(GridGroupingSmallTest, GroupFooterRowsComeAndGoWithTheSwitch)
{
    view.column("FIYAT")->groupFooterKind = SummaryKind::Sum;
    view.column("FIYAT")->groupFooterFormat = "#,##0.00";
    view.groupBy({"ICHAT"});
    GridModel& model = *view.model();
    EXPECT_EQ(model.rowCount(), 40);
    view.setShowGroupFooters(true);
    // Closed groups show their footer too: 40 groups and 40 footers.
    EXPECT_EQ(model.rowCount(), 80);
    view.expandGroup(0, true);
    const int count = model.groups()[0].count;
    ASSERT_EQ(model.rowCount(), 80 + count);
    // Group 0 is in row 0 and its calls in rows 1 to count, so its footer comes next.
    const int footer = 1 + count;
    EXPECT_EQ(model.footerAt(footer), 0);
    // A footer has no dataset row behind it, so it gives -1 and cannot be edited.
    EXPECT_EQ(model.dataRow(footer), -1);
    EXPECT_FALSE(model.flags(model.index(footer, 0)).testFlag(Qt::ItemIsEditable));
    const QString sum = data.text("SELECT SUM(FIYAT) FROM SANTRAL WHERE ICHAT = '100'");
    EXPECT_EQ(model.data(model.index(footer, view.columnIndex("FIYAT"))).toString(),
              GridModel::summaryText(calls, "FIYAT", SummaryKind::Sum, "#,##0.00", sum.toDouble()));
    EXPECT_TRUE(model.data(model.index(footer, view.columnIndex("FIYAT"))).toString().contains(','));
    EXPECT_TRUE(model.data(model.index(footer, view.columnIndex("NO"))).toString().isEmpty());
    EXPECT_EQ(model.groupAt(footer + 1), 1);
    view.setShowGroupFooters(false);
    EXPECT_EQ(model.rowCount(), 40 + count);
    EXPECT_EQ(model.footerAt(footer), -1);
    EXPECT_EQ(model.groupAt(footer), 1);
}

TEST_F(GridGroupingSmallTest, TitlesDroppedIntoTheGroupBoxGroupAndReleasingShowsTheColumn)
{
    view.setShowGroupBox(true);
    view.show();
    GroupByBox* box = view.groupByBox();
    ASSERT_TRUE(box->isVisible());
    drop(box, "ICHAT", 2);
    EXPECT_EQ(view.groupedFields(), QStringList{"ICHAT"});
    EXPECT_TRUE(hidden("ICHAT"));
    EXPECT_EQ(box->fields(), QStringList{"ICHAT"});
    ASSERT_NE(box->button("ICHAT"), nullptr);
    // Left of the ICHAT button is the first level, right of it the second.
    const QRect button = box->button("ICHAT")->geometry();
    EXPECT_EQ(box->dropPosition(button.left() - 1), 0);
    EXPECT_EQ(box->dropPosition(button.right() + 1), 1);
    // Dropped left of ICHAT, KONTUR becomes the first level and the groups are read anew, with
    // KONTUR 0 at the front.
    drop(box, "KONTUR", button.left() - 1);
    EXPECT_EQ(view.groupedFields(), (QStringList{"KONTUR", "ICHAT"}));
    EXPECT_EQ(box->fields(), (QStringList{"KONTUR", "ICHAT"}));
    EXPECT_EQ(view.model()->groups().front().values.value(0).toInt(), 0);
    // A button dropped back at the end moves its level there.
    drop(box, "KONTUR", box->width() - 2);
    EXPECT_EQ(view.groupedFields(), (QStringList{"ICHAT", "KONTUR"}));
    // Something that is no column is refused.
    QMimeData text;
    // Plain text that spells a field name lacks the format columnMime() gives a title, so the
    // enter event is turned down.
    text.setText("ICHAT");
    QDragEnterEvent enter(QPoint(2, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_FALSE(enter.isAccepted());

    view.releaseGroupLevel("KONTUR");
    EXPECT_EQ(view.groupedFields(), QStringList{"ICHAT"});
    EXPECT_FALSE(hidden("KONTUR"));
    EXPECT_EQ(view.model()->groups().size(), 40u);
    // A column hidden before it was grouped is shown when all grouping is released.
    view.column("SURE")->visible = false;
    view.addGroupLevel("SURE", 1);
    EXPECT_EQ(view.groupedFields(), (QStringList{"ICHAT", "SURE"}));
    view.ungroup();
    EXPECT_TRUE(view.groupedFields().isEmpty());
    EXPECT_FALSE(hidden("ICHAT") || hidden("SURE"));
    EXPECT_TRUE(box->fields().isEmpty());
    EXPECT_EQ(view.model()->rowCount(), rows());
    // The levels are gone from the order and what was there before grouping is left.
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"TARIH", true}}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridGroupingSmallTest, AFailingGroupByLeavesTheViewAsItWasAndShowsItsErrorOnce)
{
    view.groupBy({"ICHAT"});
    view.expandGroup(1, true);
    // 40 group rows and the 125 calls of the open group 101; the count must be the same after the
    // failure.
    const int rows = view.model()->rowCount();
    const QString order = calls.commandText();
    QSqlQuery rename(data.db().database());
    ASSERT_TRUE(rename.exec("ALTER TABLE SANTRAL RENAME TO SANTRAL_ESKI")) << rename.lastError().text().toStdString();
    view.addGroupLevel("KONTUR", 1);
    // Run before the errors are counted, so a second message that comes late would be caught.
    QApplication::processEvents();
    ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors.front().contains("SANTRAL")) << errors.front().toStdString();
    EXPECT_EQ(view.groupedFields(), QStringList{"ICHAT"});
    EXPECT_FALSE(hidden("KONTUR"));
    EXPECT_EQ(view.model()->rowCount(), rows);
    EXPECT_EQ(view.model()->groups().size(), 40u);
    EXPECT_EQ(calls.commandText(), order);
    EXPECT_EQ(view.groupByBox()->fields(), QStringList{"ICHAT"});
}

TEST_F(GridGroupingSmallTest, ALayoutKeepsTheLevelsInOrderAndTheGroupFooters)
{
    test::TempProgramFolder folder;
    const QString path = folder.path() + "/Grid.ini";
    view.column("FIYAT")->groupFooterKind = SummaryKind::Average;
    view.column("FIYAT")->groupFooterFormat = "#,##0.000";
    view.column("NO")->groupKind = SummaryKind::Count;
    view.groupBy({"KONTUR", "ICHAT"}); // against the columns' order
    view.setShowGroupFooters(true);
    {
        // The block ends the writing IniFile before the layout is read back from disk.
        IniFile ini(path);
        GridLayoutStore::save(view, ini, "Çağrılar");
        ASSERT_TRUE(ini.save());
    }
    // A second dataset and view, so that nothing but the file can carry the levels and footers
    // over.
    DataSet other;
    other.setConnection(&data.db());
    other.setUpdateTableName("SANTRAL");
    other.setCommandText(calls.commandText());
    other.setPaged(true);
    other.open();
    GridView restored;
    restored.setDataSet(&other);
    GridLayoutStore::restore(restored, IniFile(path), "Çağrılar");
    EXPECT_EQ(restored.groupedFields(), (QStringList{"KONTUR", "ICHAT"}));
    EXPECT_EQ(restored.column("FIYAT")->groupFooterKind, SummaryKind::Average);
    EXPECT_EQ(restored.column("FIYAT")->groupFooterFormat, "#,##0.000");
    EXPECT_TRUE(restored.showGroupFooters());
    const auto& groups = restored.model()->groups();
    ASSERT_EQ(groups.size(), 7u + 280u);
    EXPECT_EQ(groups[0].values, (QVariantList{0}));
    // Index 1 is the first subgroup, KONTUR 0 with ICHAT 100; its values hold both levels.
    EXPECT_EQ(groups[1].values.value(1).toString(), "100");
    EXPECT_NEAR(groups[0].footerSummaries.value(0).toDouble(),
                data.text("SELECT AVG(FIYAT) FROM SANTRAL WHERE KONTUR = 0").toDouble(), 1e-9);
    EXPECT_EQ(groups[0].summaries.value(0).toInt(), data.text("SELECT COUNT(*) FROM SANTRAL WHERE KONTUR = 0").toInt());
    EXPECT_EQ(restored.model()->rowCount(), 14); // 7 groups and their footers
}

TEST_F(GridGroupingSmallTest, AListReadAgainIsGroupedAgainWithItsOpenGroupsOpen)
{
    view.groupBy({"ICHAT"});
    view.expandGroup(1, true);
    calls.close();
    // The new order still starts with ICHAT, which is the condition for grouping the list again.
    calls.setCommandText("SELECT * FROM [SANTRAL] WHERE KONTUR > 0 ORDER BY [ICHAT], [TARIH] DESC");
    StatementLog log;
    data.db().addObserver(&log);
    calls.open();
    QApplication::processEvents();
    data.db().removeObserver(&log);
    EXPECT_EQ(log.statements.filter("GROUP BY").size(), 1) << log.statements.join("\n").toStdString();
    const auto& groups = view.model()->groups();
    ASSERT_EQ(groups.size(), 40u);
    EXPECT_EQ(groups[1].count, data.text("SELECT COUNT(*) FROM SANTRAL WHERE KONTUR > 0 AND ICHAT = '101'").toInt());
    EXPECT_TRUE(groups[1].expanded);
    EXPECT_FALSE(groups[0].expanded);
    EXPECT_EQ(view.model()->rowCount(), 40 + groups[1].count);
    const int ichat = calls.fieldByName("ICHAT").index();
    // View rows 0 and 1 are the groups 100 and 101, so row 2 is the first call of the open group
    // 101.
    EXPECT_EQ(calls.rowValue(view.model()->dataRow(2), ichat).toString(), "101");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridGroupingSmallTest, SummariesStayUnderTheirColumnsWhenColumnsMove)
{
    view.column("NO")->groupKind = SummaryKind::Count;
    view.column("FIYAT")->groupKind = SummaryKind::Sum;
    view.groupBy({"ICHAT"});
    const QString before = view.model()->groupText(0);
    EXPECT_TRUE(before.contains("FIYAT: 1250") && before.contains("NO: 125")) << before.toStdString();
    // The columns now stand as FIYAT, NO, while the first values were read with NO ahead of FIYAT.
    // A value matched by its place alone would land under the wrong name.
    view.moveColumn("FIYAT", 0);
    const QString moved = view.model()->groupText(0);
    EXPECT_TRUE(moved.contains("FIYAT: 1250") && moved.contains("NO: 125")) << moved.toStdString();
    // A summary the groups were not read with shows nothing until they are read again.
    view.column("KONTUR")->groupKind = SummaryKind::Max;
    view.columnsChanged();
    EXPECT_FALSE(view.model()->groupText(0).contains("KONTUR")) << view.model()->groupText(0).toStdString();
}

TEST_F(GridGroupingSmallTest, KeysOpenAndCloseTheCurrentGroupRow)
{
    view.groupBy({"ICHAT", "KONTUR"});
    GridModel& model = *view.model();
    // View row 1 is extension 101, whose index in groups() is 8.
    view.table()->setCurrentIndex(model.index(1, model.groupTextColumn()));
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(view.table(), &press);
    };
    key(Qt::Key_Right);
    EXPECT_TRUE(model.groups()[8].expanded);
    EXPECT_EQ(model.rowCount(), 40 + 7);
    // Opening keeps the current row where it is, so the next Down lands on the first subgroup,
    // index 9.
    EXPECT_EQ(view.table()->currentIndex().row(), 1);
    key(Qt::Key_Down);
    key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(model.groups()[9].expanded);
    EXPECT_EQ(model.rowCount(), 40 + 7 + model.groups()[9].count);
    key(Qt::Key_Down); // a data row: Left is the table's own
    key(Qt::Key_Left);
    EXPECT_TRUE(model.groups()[9].expanded);
    view.table()->setCurrentIndex(model.index(1, model.groupTextColumn()));
    // Return closes the group because it was open; its subgroups and their calls go out of view
    // with it, leaving 40 rows.
    key(Qt::Key_Return);
    EXPECT_FALSE(model.groups()[8].expanded);
    EXPECT_EQ(model.rowCount(), 40);
}

TEST_F(GridGroupingSmallTest, AButtonDraggedOutOfTheBoxReleasesItsLevel)
{
    view.setShowGroupBox(true);
    view.show();
    view.groupBy({"ICHAT", "KONTUR"});
    QApplication::processEvents();
    // Sends the event straight to the widget, with local and global positions that match. The left
    // button is the one named in the event, and buttons says what is held down.
    const auto mouse = [](QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // A title dragged up out of the titles and dropped nowhere changes nothing, nor sorts.
    QHeaderView* header = view.table()->horizontalHeader();
    // Five pixels into the FIYAT title, in the coordinates of the header's viewport, which is the
    // widget that gets the mouse events.
    const QPoint title(header->sectionViewportPosition(view.columnIndex("FIYAT")) + 5, 5);
    mouse(header->viewport(), QEvent::MouseButtonPress, title, Qt::LeftButton);
    mouse(header->viewport(), QEvent::MouseMove, title + QPoint(0, -30), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view.groupedFields(), (QStringList{"ICHAT", "KONTUR"}));
    EXPECT_TRUE(view.sortOrder().isEmpty());
    // The offscreen platform drops every drag on nothing: the level goes.
    QToolButton* button = view.groupByBox()->button("KONTUR");
    ASSERT_NE(button, nullptr);
    mouse(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton);
    // Far enough from the press to count as a drag and not a click.
    mouse(button, QEvent::MouseMove, button->rect().center() + QPoint(30, 40), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view.groupedFields(), QStringList{"ICHAT"});
    EXPECT_FALSE(hidden("KONTUR"));
    EXPECT_EQ(view.groupByBox()->fields(), QStringList{"ICHAT"});
}

TEST_F(GridGroupingSmallTest, AListReadInAnotherOrderShowsUngroupedNotWrongGroups)
{
    view.groupBy({"ICHAT"});
    calls.close();
    calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY [TARIH] DESC");
    calls.open();
    QApplication::processEvents();
    // By TARIH alone the calls of one extension lie scattered, so no group could stand for a run
    // of rows and plain rows are shown. The level itself is remembered: the list below is grouped
    // again without a new groupBy().
    EXPECT_FALSE(view.model()->isGrouped());
    EXPECT_EQ(view.model()->rowCount(), rows());
    // Read by the groups again, the list is grouped again.
    calls.close();
    calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY [ICHAT], [TARIH] DESC");
    calls.open();
    QApplication::processEvents();
    EXPECT_EQ(view.model()->groups().size(), 40u);
}

} // namespace
