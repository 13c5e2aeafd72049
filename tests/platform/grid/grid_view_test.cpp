/*
 * Runs the whole grid view over SQLite tables: paging, editing, sorting, lookups, the navigator,
 * the value list, the filter box and column display. Each test builds its own database, dataset
 * and view, acts through the widgets or the model, and often compares the outcome with plain SQL.
 * Calling grab renders the view into a pixmap, so the painting code asks the model for the rows on
 * screen and page reads happen as they would for a user. Where rows or counts come from the
 * background, settle is given the condition to reach.
 */
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/RowNavigator.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/ValueListPopup.h"
#include "support/SantralRows.h"
#include "support/Settle.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QPainter>
#include <gtest/gtest.h>
#include <atomic>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using test::StatementLog;
using test::settle;

TEST(GridViewTest, AHundredThousandCallsShowPageByPageAndAnEditKeepsItsRow)
{
    constexpr int kRows = 100000;
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), kRows);
    // The dataset's last row is the first one in the reversed order. NO is named here as well
    // because rows with the same TARIH have to come in a fixed order, by NO in the same direction
    // as TARIH.
    const QString lastNo = data.text("SELECT NO FROM SANTRAL ORDER BY TARIH, NO LIMIT 1");
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
    calls.setPaged(true);
    StatementLog log;
    // The observer is added after the table is filled and lastNo is read, so the log holds only
    // what the dataset and the view send.
    data.db().addObserver(&log);

    GridView view;
    view.resize(900, 600);
    calls.open();
    view.setDataSet(&calls);
    view.show();
    QApplication::processEvents();
    view.grab();
    // One page and one count, whatever the number of rows. A third statement would mean that
    // opening, binding or painting reads something twice.
    EXPECT_EQ(log.statements.size(), 2) << log.statements.join("\n").toStdString();
    EXPECT_TRUE(log.statements.at(0).contains("LIMIT")) << log.statements.at(0).toStdString();
    EXPECT_TRUE(log.statements.at(1).startsWith("SELECT COUNT(*)")) << log.statements.at(1).toStdString();
    EXPECT_EQ(view.model()->rowCount(), kRows);
    EXPECT_EQ(view.navigatorText(), "Kayıt 1 / 100000");

    // Ctrl+End takes a Qt table to its last cell. Only the pages around the end are needed for
    // that, not the ones skipped over.
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(view.table(), &ctrlEnd);
    QApplication::processEvents();
    view.grab();
    EXPECT_EQ(calls.recNo(), kRows);
    EXPECT_EQ(view.model()->data(view.model()->index(kRows - 1, 0)).toString(), lastNo);
    // The point just above the lower edge of the viewport belongs to the last row, so the table
    // has really scrolled to the end.
    EXPECT_EQ(view.table()->rowAt(view.table()->viewport()->height() - 2), kRows - 1);

    // Row 60,000 gets the latest date: one UPDATE by its key, and it stays where it was.
    const int kontur = view.columnIndex("KONTUR");
    const int tarih = view.columnIndex("TARIH");
    const QString number = view.model()->data(view.model()->index(59999, 0)).toString();
    // The cell was read before this, so the page it needed doesn't count; from here on the log
    // belongs to the edits.
    log.statements.clear();
    ASSERT_TRUE(view.model()->setData(view.model()->index(59999, tarih), QDateTime(QDate(2030, 1, 1), QTime(0, 0))));
    ASSERT_TRUE(view.model()->setData(view.model()->index(59999, kontur), 9));
    QStringList updates = log.statements.filter(QRegularExpression("^UPDATE"));
    // Each setData posts its own change, so two cells of the same row give two statements.
    ASSERT_EQ(updates.size(), 2);
    EXPECT_TRUE(updates.front().contains("WHERE") && updates.front().contains("NO")) << updates.front().toStdString();
    // Read in TARIH descending again, the row would come first. Finding the same NO at index 59999
    // shows that an edit doesn't sort the loaded list anew under the user.
    EXPECT_EQ(view.model()->data(view.model()->index(59999, 0)).toString(), number);
    EXPECT_EQ(view.model()->data(view.model()->index(59999, kontur)).toString(), "9");
    EXPECT_EQ(data.text("SELECT KONTUR FROM SANTRAL WHERE NO = " + number), "9");
    // The log is declared after the database and so destroyed before it; it is taken off here so
    // that the database isn't left with a dangling observer.
    data.db().removeObserver(&log);
}

// A list bound to a view paints its first page before its count is read, also after ">|"
// (the last row shown at once); the count then arrives right, in the rows and the navigator.
TEST(GridViewTest, AShownListIsCountedOnceItsFirstPageIsPainted)
{
    constexpr int kRows = 1000;
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), kRows);
    const int lastNo = data.text("SELECT NO FROM SANTRAL ORDER BY TARIH, NO LIMIT 1").toInt();
    const int firstNo = data.text("SELECT NO FROM SANTRAL ORDER BY TARIH DESC, NO DESC LIMIT 1").toInt();
    // Two runs, each with a new dataset and view: one stays on the first row, the other jumps to
    // the end while the count is still open.
    for (const bool jumpToEnd : {false, true}) {
        DataSet calls;
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
        calls.setPaged(true);
        calls.setPageSize(50, 4);
        calls.setCountInBackground(true);
        GridView view;
        view.resize(600, 400);
        // The view is bound before the dataset opens, so it is already there when the count would
        // start and the count can wait for its first paint. The columns are synced after opening,
        // once the fields are known.
        view.setDataSet(&calls);
        calls.open();
        view.syncColumns();
        EXPECT_TRUE(calls.countPending());
        // Until the count arrives the model knows only the first page, so it reports 50 rows and
        // not 1000.
        EXPECT_EQ(view.model()->rowCount(), 50);
        if (jumpToEnd) {
            // The last row has to be right at once, although its record number can't be known
            // before the rows are counted.
            calls.last();
            EXPECT_EQ(calls.fieldByName("NO").asInteger(), lastNo);
        }
        view.grab();
        // Still held when grab returns, so painting neither started the count nor waited for it.
        EXPECT_TRUE(calls.countHeld()) << "counted before the first page was painted";
        // After the jump two things are outstanding, the number of rows and the number of the
        // current record. The navigator needs both to show 1000 / 1000.
        ASSERT_TRUE(settle([&] { return !calls.countPending() && !calls.positionPending(); }));
        view.grab();
        EXPECT_EQ(view.model()->rowCount(), kRows);
        EXPECT_EQ(view.navigatorText(), jumpToEnd ? "Kayıt 1000 / 1000" : "Kayıt 1 / 1000");
        EXPECT_EQ(calls.fieldByName("NO").asInteger(), jumpToEnd ? lastNo : firstNo);
    }
}

TEST(GridViewTest, TitleClicksGiveTheOrderAndTheListIsReadInIt)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 300);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT * FROM SANTRAL ORDER BY TARIH DESC");
    calls.setPaged(true);
    calls.setPageSize(50);
    calls.open();
    GridView view;
    view.setDataSet(&calls);
    QList<QList<SortTerm>> orders;
    QObject::connect(&view, &GridView::sortChanged, [&](const QList<SortTerm>& o) { orders.append(o); });
    // The second argument says whether the column joins the present order or replaces it. ICHAT
    // starts a new order, KONTUR joins it ascending, KONTUR again turns to descending in its
    // place, and FIYAT without the flag drops both.
    view.titleClicked(view.columnIndex("ICHAT"), false);
    view.titleClicked(view.columnIndex("KONTUR"), true);
    view.titleClicked(view.columnIndex("KONTUR"), true);
    view.titleClicked(view.columnIndex("FIYAT"), false);
    const QList<QList<SortTerm>> expected{
        {{"ICHAT", false}},
        {{"ICHAT", false}, {"KONTUR", false}},
        {{"ICHAT", false}, {"KONTUR", true}},
        {{"FIYAT", false}},
    };
    EXPECT_EQ(orders, expected);
    EXPECT_EQ(calls.order(), expected.back());
    // The first row shown is compared too, as the order could be noted in the dataset without the
    // list being read again. Rows with equal FIYAT come by NO.
    EXPECT_EQ(view.model()->data(view.model()->index(0, view.columnIndex("NO"))).toString(),
              data.text("SELECT NO FROM SANTRAL ORDER BY FIYAT, NO LIMIT 1"));
    // The owner may take the order itself: the view then reads nothing.
    view.ownerSorts = true;
    // The signal still carries the new order for the owner to act on, while the dataset stays on
    // FIYAT.
    view.titleClicked(view.columnIndex("NO"), false);
    EXPECT_EQ(orders.back(), (QList<SortTerm>{{"NO", false}}));
    EXPECT_EQ(calls.order(), expected.back());
}

TEST(GridViewTest, AFailingPageIsShownOnceAndTheEmptyListShowsItsText)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 500);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT * FROM SANTRAL ORDER BY NO");
    calls.setPaged(true);
    calls.setPageSize(50, 2);
    calls.open();
    GridView view;
    view.resize(600, 400);
    view.setDataSet(&calls);
    QStringList errors;
    QObject::connect(&view, &GridView::errorShown, [&](const QString& m) { errors.append(m); });
    // The table goes away once the list is open, so the pages not read yet can only fail from here
    // on.
    data.run({"DROP TABLE SANTRAL"});
    view.table()->scrollToBottom();
    view.grab();
    // Row 250 lies on another page than the bottom rows, so painting it asks for one more failing
    // read. The user still gets a single message, and the row count stays at the 500 known before.
    view.table()->scrollTo(view.model()->index(250, 0));
    view.grab();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(view.model()->rowCount(), 500);
    // The same dataset is closed and pointed at an empty table while the view stays bound to it,
    // so the view has to follow the change of fields and rows.
    calls.close();
    calls.setPaged(false);
    data.run({"CREATE TABLE BOS (NO INT PRIMARY KEY)"});
    calls.setCommandText("SELECT * FROM BOS");
    calls.setUpdateTableName("BOS");
    calls.open();
    view.setEmptyText("Kayıt yok");
    EXPECT_EQ(view.model()->rowCount(), 0);
    view.grab(); // paints the text over the empty rows
}

TEST(GridViewTest, ALookupColumnEditsTheKeyOfTheChosenRow)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 10);
    data.run({"CREATE TABLE DAHILI (ICHAT NVARCHAR(10) PRIMARY KEY, ODANO NVARCHAR(10))",
              "INSERT INTO DAHILI VALUES ('100', '1000'), ('118', '1018')"});
    DataSet rooms;
    rooms.setConnection(&data.db());
    rooms.setCommandText("SELECT * FROM DAHILI");
    rooms.open();
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    // The command has no ODANO. Its value comes from the other dataset, so the fields are declared
    // by hand before opening.
    calls.setCommandText("SELECT NO, ICHAT FROM SANTRAL ORDER BY NO");
    calls.addField("NO", FieldKind::AutoInc);
    calls.addField("ICHAT", FieldKind::WideString, 10);
    DataField& room = calls.addField("ODANO", FieldKind::WideString, 10, FieldRole::Lookup);
    // For each call, its ICHAT is looked up in the ICHAT of DAHILI and ODANO of the row found is
    // shown. The first call has ICHAT 100, which gives 1000.
    room.lookupDataSet = &rooms;
    room.keyFields = "ICHAT";
    room.lookupKeyFields = "ICHAT";
    room.lookupResultField = "ODANO";
    calls.open();
    GridView view;
    view.setDataSet(&calls);
    const QModelIndex cell = view.model()->index(0, view.columnIndex("ODANO"));
    EXPECT_EQ(view.model()->data(cell).toString(), "1000");
    EXPECT_TRUE(view.model()->flags(cell) & Qt::ItemIsEditable);
    // The viewport is the editor's parent, yet the pointer owns it. It is declared after the view
    // and deleted first, and a Qt child takes itself off its parent when deleted, so nothing is
    // freed twice.
    std::unique_ptr<QWidget> editor(view.table()->itemDelegate()->createEditor(view.table()->viewport(), {}, cell));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText("1018"));
    // The way back runs the other way round: 1018 is found in DAHILI, its key 118 is written to
    // the call's ICHAT, and the lookup then shows 1018. The SQL below proves that the key was
    // stored, not the shown text.
    view.table()->itemDelegate()->setModelData(combo, view.model(), cell);
    EXPECT_EQ(view.model()->data(cell).toString(), "1018");
    EXPECT_EQ(data.text("SELECT ICHAT FROM SANTRAL WHERE NO = 1"), "118");
    // A text that no lookup row has can't be turned into a key, so the model refuses it and keeps
    // the reason in lastError.
    EXPECT_FALSE(view.model()->setData(cell, "9999"));
    EXPECT_EQ(view.model()->lastError(), "'9999' listede yok.");
}

TEST(GridViewTest, NavigatorValueListAndFilterBoxWorkOnTheList)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 300);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
    calls.setPaged(true);
    calls.setPageSize(50, 3);
    calls.open();
    GridView view;
    view.setDataSet(&calls);
    // Keeps a copy of each filter the view announces, so the last one can be checked after every
    // step.
    std::vector<FilterCriteria> handed;
    QObject::connect(&view, &GridView::filterChanged, [&handed](const FilterCriteria& c) { handed.push_back(c); });

    // Navigator: its buttons move the list and its info follows the format asked for.
    view.navigator()->setButtonsVisible(true);
    // The two spaces after the slash are part of the format and have to come out unchanged.
    view.navigator()->setInfoFormat("[RecordIndex] /  [RecordCount]");
    EXPECT_EQ(view.navigatorText(), "1 /  300");
    // On the first record there is nowhere to go back to, so the button is off; the same holds for
    // Next on the last record.
    EXPECT_FALSE(view.navigator()->button(RowNavigator::Step::Prior)->isEnabled());
    view.navigator()->button(RowNavigator::Step::Last)->click();
    EXPECT_EQ(calls.recNo(), 300);
    EXPECT_EQ(view.navigatorText(), "300 /  300");
    EXPECT_FALSE(view.navigator()->button(RowNavigator::Step::Next)->isEnabled());
    view.navigator()->button(RowNavigator::Step::Prior)->click();
    EXPECT_EQ(calls.recNo(), 299);
    view.navigator()->button(RowNavigator::Step::First)->click();
    EXPECT_EQ(calls.recNo(), 1);

    // Value list: every value of the column over all rows, as GROUP BY gives them.
    ValueListPopup* popup = view.showValueList(view.columnIndex("ICHAT"));
    ASSERT_NE(popup, nullptr);
    const QueryResult rooms = data.db().execute("SELECT ICHAT FROM SANTRAL GROUP BY ICHAT ORDER BY ICHAT");
    ASSERT_EQ(popup->list()->count(), int(rooms.rows.size()));
    // The popup lists the values in the order of the query above, so item 3 is row 3 of rooms.
    for (int i : {0, 3})
        popup->list()->item(i)->setCheckState(Qt::Checked);
    popup->findChild<QPushButton*>("btnOk")->click();
    ASSERT_FALSE(handed.empty());
    // The ticked values form a group of their own at the end of the root, joined by Or with one
    // equals criterion each. The reference points into handed, so it mustn't be used after the
    // next filter change, which may move the elements.
    const FilterCriteriaList& ticked = handed.back().root.items.back().list;
    EXPECT_EQ(ticked.op, FilterListOperator::Or);
    ASSERT_EQ(ticked.items.size(), 2u);
    EXPECT_EQ(ticked.items[0].criterion.operatorText, "=");
    EXPECT_EQ(ticked.items[1].criterion.value.toString(), rooms.rows[3].value(0).toString());
    // Opened again, the ticked values come ticked.
    popup = view.showValueList(view.columnIndex("ICHAT"));
    EXPECT_EQ(popup->tickedValues().size(), 2);
    popup->close();
    // There is no column -1, so no popup is made.
    EXPECT_EQ(view.showValueList(-1), nullptr);

    // Filter box: the filter as text, switched off and on, cleared.
    FilterBox* box = view.filterBox();
    // The view is never shown in this test, so isVisible would be false either way; isHidden tells
    // the box's own state.
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->text().contains(rooms.rows[3].value(0).toString())) << box->text().toStdString();
    // Switching off keeps the criteria and only marks the filter inactive, which is why it can be
    // switched on again. Clearing empties it, and the box then hides.
    box->activeBox()->setChecked(false);
    EXPECT_FALSE(handed.back().active);
    box->activeBox()->setChecked(true);
    EXPECT_TRUE(handed.back().active);
    box->clearButton()->click();
    EXPECT_TRUE(handed.back().isEmpty());
    EXPECT_TRUE(box->isHidden());
}

TEST(GridViewTest, TheNavigatorCountsTheRowsThatComeFromTheBackground)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 1000);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setCommandText("SELECT * FROM [SANTRAL] WHERE ICHAT <> '101' ORDER BY TARIH DESC");
    // The first 50 rows are there when open returns; the rest follow from the background.
    calls.setReadInBatches(50, 100);
    GridView view;
    calls.open();
    view.setDataSet(&calls);
    // What the navigator shows.
    const auto* shown = view.navigator()->findChild<QLabel*>("lblInfo");
    EXPECT_EQ(shown->text(), "Kayıt 1 / 50");
    ASSERT_TRUE(test::settle([&] { return !calls.fetching(); }));
    const QString counted = data.text("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT <> '101'");
    EXPECT_EQ(shown->text(), "Kayıt 1 / " + counted);
}

TEST(GridViewTest, TheViewsDateFormatShowsDateColumnsWithoutAFormatOfTheirOwn)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 5);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setCommandText("SELECT NO, TARIH, SAAT FROM SANTRAL ORDER BY NO");
    calls.addField("NO", FieldKind::AutoInc);
    calls.addField("TARIH", FieldKind::DateTime);
    calls.addField("SAAT", FieldKind::DateTime).setDisplayFormat("hh:nn");
    calls.open();
    GridView view;
    view.setDataSet(&calls);
    // The model is const here, so the checks can only read. Row 3 is the call with NO 4, as the
    // last check shows.
    const GridModel& model = *view.model();
    const QModelIndex tarih = model.index(3, view.columnIndex("TARIH"));
    const QModelIndex saat = model.index(3, view.columnIndex("SAAT"));
    EXPECT_EQ(model.data(tarih).toString(), formatDateTime(QDateTime(QDate(2026, 11, 30), QTime(23, 57))));
    // In these formats mm is the month and nn the minutes. TARIH has no format of its own and
    // changes from the default to 30.11.2026; SAAT keeps its hh:nn.
    view.setDateFormat("dd.mm.yyyy");
    EXPECT_EQ(model.data(tarih).toString(), "30.11.2026");
    EXPECT_EQ(model.data(saat).toString(), "23:57") << "a field's own format stays";
    EXPECT_EQ(model.data(model.index(3, view.columnIndex("NO"))).toString(), "4");
}

TEST(GridViewTest, ColumnsShowTheirFieldsLabelVisibilityFormatAndAlignment)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 30);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setUpdateTableName("SANTRAL");
    calls.setCommandText("SELECT NO, ICHAT, ARANANNO, FIYAT FROM SANTRAL ORDER BY NO");
    // Label, visibility, format and alignment are set on the fields, not on the columns; the view
    // has to take them over when it is bound.
    calls.addField("NO", FieldKind::AutoInc).setVisible(false);
    calls.addField("ICHAT", FieldKind::WideString, 10).setDisplayLabel("Dahili");
    calls.addField("ARANANNO", FieldKind::WideString, 30).setAlignment(int(Qt::AlignHCenter | Qt::AlignVCenter));
    calls.addField("FIYAT", FieldKind::Float).setDisplayFormat("#,##0.00");
    calls.addField("UCRET", FieldKind::Float, 0, FieldRole::Calculated);
    // UCRET isn't in the command and is filled by this handler as twice FIYAT. In row 3 FIYAT is
    // 1.5, shown as 1,50, and UCRET is 3.
    calls.events.onCalcFields = [](DataSet& d) { d.fieldByName("UCRET").setValue(d.fieldByName("FIYAT").asFloat() * 2); };
    calls.open();
    GridView view;
    view.resize(700, 400);
    int painted = 0;
    // Set before the view is bound and shown, so no paint is missed. The hook is asked about other
    // columns too, hence the test on the index; only ICHAT cells are counted.
    view.cellPainter = [&painted, &view](QPainter*, const QStyleOptionViewItem&, const QModelIndex& index) {
        painted += index.column() == view.columnIndex("ICHAT") ? 1 : 0;
        return index.column() == view.columnIndex("ICHAT");
    };
    view.setDataSet(&calls);
    view.show();
    const GridModel& model = *view.model();
    // A field that isn't visible still has a column and an index; only its header section is
    // hidden.
    EXPECT_TRUE(view.table()->horizontalHeader()->isSectionHidden(view.columnIndex("NO")));
    EXPECT_EQ(model.headerData(view.columnIndex("ICHAT"), Qt::Horizontal).toString(), "Dahili");
    EXPECT_EQ(model.data(model.index(3, view.columnIndex("FIYAT"))).toString(), "1,50");
    EXPECT_EQ(model.data(model.index(3, view.columnIndex("UCRET"))).toDouble(), 3.0);
    EXPECT_EQ(model.data(model.index(0, view.columnIndex("ARANANNO")), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignHCenter | Qt::AlignVCenter));
    // FIYAT was given no alignment, so as a number it goes to the right.
    EXPECT_EQ(model.data(model.index(0, view.columnIndex("FIYAT")), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_TRUE(model.data(model.index(0, view.columnIndex("UCRET")), Qt::BackgroundRole).isValid())
        << "a calculated column has its own colour";
    view.grab();
    EXPECT_GT(painted, 0) << "the painting hook sees the cells it paints";

    // Best fit: as wide as the widest text on screen; auto width shares the view's width.
    view.bestFit("ARANANNO");
    const int fitted = view.column("ARANANNO")->width;
    // At least the width of the number, since a cell may add margins around its text. The width is
    // kept in the column and set on the header, and the two have to agree.
    EXPECT_GE(fitted, view.table()->fontMetrics().horizontalAdvance("02125550000"));
    EXPECT_EQ(view.table()->horizontalHeader()->sectionSize(view.columnIndex("ARANANNO")), fitted);
    view.setAutoWidth(true);
    EXPECT_EQ(view.table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

} // namespace
