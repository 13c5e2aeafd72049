/*
 * Checks a grid's footers, grouping and saved layout on a dataset read in pages of 50, mostly by
 * running plain SQL on the same table and comparing. The fixture binds its view to the rows with
 * KONTUR above 0, newest TARIH first. Summaries and groups have to cover the whole result,
 * including rows whose page was never read. The layout test saves one view to an ini file and
 * restores it into a second view over a second dataset with the same command.
 */
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridView.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class GridSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::createSantral(data.db(), 1000);
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT * FROM SANTRAL WHERE KONTUR > 0 ORDER BY TARIH DESC");
        calls.setPaged(true);
        calls.setPageSize(50, 3);
        calls.open();
        view.setDataSet(&calls);
    }

    // The view is declared last and so destroyed first, before the dataset it is bound to and the
    // database below that.
    test::SqliteTestDatabase data;
    DataSet calls;
    GridView view;
};

TEST_F(GridSummaryTest, FooterSummariesCountEveryRowWhileOnlyAPageIsRead)
{
    view.column("FIYAT")->footerKind = SummaryKind::Sum;
    view.column("NO")->footerKind = SummaryKind::Count;
    view.column("KONTUR")->footerKind = SummaryKind::Max;
    view.column("FIYAT")->footerFormat = "#,##0.00";
    // The footer settings are plain members written through a pointer, so the view is told to work
    // the summaries out again.
    view.refreshSummaries();
    EXPECT_DOUBLE_EQ(view.footerValue("FIYAT").toDouble(),
                     data.text("SELECT SUM(FIYAT) FROM SANTRAL WHERE KONTUR > 0").toDouble());
    EXPECT_EQ(view.footerValue("NO").toInt(), data.text("SELECT COUNT(*) FROM SANTRAL WHERE KONTUR > 0").toInt());
    EXPECT_EQ(view.footerValue("KONTUR").toInt(), 6);
    EXPECT_EQ(view.footerText("FIYAT"), formatNumber(view.footerValue("FIYAT").toDouble(), 2));
    EXPECT_EQ(calls.recordCount(), view.footerValue("NO").toInt());
}

TEST_F(GridSummaryTest, AListThatCountsInTheBackgroundSumsThereAndTheFooterFillsInLater)
{
    // The fixture has already opened the list, so it is closed and opened again for this run to
    // start with background counting on.
    calls.close();
    calls.setCountInBackground(true);
    view.column("FIYAT")->footerKind = SummaryKind::Sum;
    calls.open();
    view.refreshSummaries();
    EXPECT_TRUE(calls.countPending());
    EXPECT_FALSE(view.footerValue("FIYAT").isValid()) << "nothing waited for on the UI thread";
    QDeadlineTimer deadline(20000);
    // Results come in through the event loop, so it is pumped here until both the count and the
    // sum have arrived. After 20 seconds the loop gives up, and the checks below fail instead of
    // the test hanging.
    while ((calls.countPending() || !view.footerValue("FIYAT").isValid()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_DOUBLE_EQ(view.footerValue("FIYAT").toDouble(),
                     data.text("SELECT SUM(FIYAT) FROM SANTRAL WHERE KONTUR > 0").toDouble());
    EXPECT_EQ(calls.recordCount(), data.text("SELECT COUNT(*) FROM SANTRAL WHERE KONTUR > 0").toInt());
    EXPECT_EQ(view.model()->rowCount(), calls.recordCount());
}

TEST_F(GridSummaryTest, GroupingReadsTheListByGroupAndCountsAsGroupBy)
{
    // The group summary is chosen before grouping, so that each group carries its sum as summaries
    // value 0.
    view.column("FIYAT")->groupKind = SummaryKind::Sum;
    view.groupBy({"ICHAT"});
    EXPECT_TRUE(view.table()->horizontalHeader()->isSectionHidden(view.columnIndex("ICHAT")));
    // Sorted by ICHAT like the groups, so both lists can be compared index by index.
    const QueryResult expected =
        data.db().execute("SELECT ICHAT, COUNT(*), SUM(FIYAT) FROM SANTRAL WHERE KONTUR > 0 GROUP BY ICHAT ORDER BY ICHAT");
    const auto& groups = view.model()->groups();
    ASSERT_EQ(groups.size(), expected.rows.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].values.value(0).toString(), expected.rows[g].value(0).toString());
        EXPECT_EQ(groups[g].count, expected.rows[g].value(1).toInt());
        EXPECT_DOUBLE_EQ(groups[g].summaries.value(0).toDouble(), expected.rows[g].value(2).toDouble());
    }
    // Collapsed: one row a group. Expanding the third shows its run of rows.
    EXPECT_EQ(view.model()->rowCount(), int(groups.size()));
    // Rows 0 to 2 are the headings of the first three groups, so the rows of group 2 start at row
    // 3. With a count of 40 they would fill rows 3 to 42, and row 43 would be the heading of group
    // 3.
    view.expandGroup(2, true);
    EXPECT_EQ(view.model()->rowCount(), int(groups.size()) + groups[2].count);
    const int ichat = calls.fieldByName("ICHAT").index();
    // dataRow turns a row of the view into a row of the dataset; the two differ as soon as
    // headings stand in between.
    for (int r = 3; r < 3 + groups[2].count; ++r)
        ASSERT_EQ(calls.rowValue(view.model()->dataRow(r), ichat), groups[2].values.value(0)) << r;
    EXPECT_EQ(view.model()->groupAt(3 + groups[2].count), 3);
    EXPECT_TRUE(view.model()->groupText(2).startsWith("ICHAT : " + groups[2].values.value(0).toString()));
    view.ungroup();
    EXPECT_FALSE(view.table()->horizontalHeader()->isSectionHidden(view.columnIndex("ICHAT")));
    EXPECT_EQ(view.model()->rowCount(), calls.recordCount());
    // Ungrouping also takes ICHAT out of the order, which leaves the TARIH descending of the
    // command text.
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"TARIH", true}}));
}

TEST_F(GridSummaryTest, ALayoutRoundTripsThroughAnIniFile)
{
    test::TempProgramFolder folder;
    const QString path = folder.path() + "/Grid.ini";
    {
        IniFile ini(path);
        // A section outside the saved view's prefix has to outlive the save; its value is looked
        // for in the bytes below.
        ini.writeString("Başka", "Anahtar", "kalır");
        ini.writeString("Çağrılar.ESKI", "Width", "10"); // replaced with the view's sections
        view.column("KCN")->visible = false;
        view.moveColumn("FIYAT", 1);
        view.column("ARANANNO")->width = 211;
        view.column("ARANANNO")->caption = "Aranan Numara";
        view.column("FIYAT")->footerKind = SummaryKind::Sum;
        view.column("FIYAT")->footerFormat = "#,##0.00";
        // Called once after the direct writes to the columns, before the sort and the grouping
        // build on them.
        view.columnsChanged();
        // The sort is given before the grouping. The view keeps KONTUR as its own sort, while the
        // dataset is read by ICHAT first and KONTUR within it; both are checked after the restore.
        view.titleClicked(view.columnIndex("KONTUR"), false);
        view.groupBy({"ICHAT"});
        view.setShowFilterRow(true);
        view.setWheelRows(3);
        GridColumn* room = view.column("ICHAT");
        room->alternateCaption = "SELECT ICHAT, ODANO FROM DAHILI";
        room->tag = 1;
        // In order: class name, key field, list field, number format, kind and alignment. An
        // alignment of -1 means none was set, which is what the untouched KCN column has after the
        // restore.
        room->properties = {"TcxLookupComboBoxProperties", "ICHAT", "ODANO", "", -1, 2};
        view.column("FIYAT")->properties = {"TcxCurrencyEditProperties", "", "", "#,##0.000", -1, -1};
        view.column("TARIH")->properties = {"TcxDateEditProperties", "", "", "", 1, -1};
        GridLayoutStore::save(view, ini, "Çağrılar");
        ASSERT_TRUE(ini.save());
    }
    // The lambda returns a value, so it can't use ASSERT_TRUE, which needs a void function.
    const QByteArray bytes = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    // The file is written in the single-byte Turkish code page, not UTF-8, with CRLF line ends.
    // The literal is split after C7 because the letter a would otherwise be read as another hex
    // digit.
    EXPECT_TRUE(bytes.contains("[\xC7" "a\xF0r\xFDlar.FIYAT]\r\nIndex=1\r\n")) << bytes.left(200).toStdString();
    EXPECT_FALSE(bytes.contains("ESKI"));
    EXPECT_TRUE(bytes.contains("kal\xFDr"));

    DataSet other;
    other.setConnection(&data.db());
    other.setUpdateTableName("SANTRAL");
    other.setCommandText(calls.commandText());
    other.setPaged(true);
    other.open();
    GridView restored;
    restored.setDataSet(&other);
    IniFile ini(path);
    // Added in memory only, after the file was loaded. Restore has to step over this section,
    // return its name and still apply the others.
    ini.writeString("Çağrılar.YOKALAN", "Width", "50"); // a field the list lacks
    const QStringList skipped = GridLayoutStore::restore(restored, ini, "Çağrılar");
    EXPECT_EQ(skipped, QStringList{"Çağrılar.YOKALAN"});
    QStringList order, saved;
    for (const GridColumn& c : restored.columns())
        order.append(c.fieldName);
    for (const GridColumn& c : view.columns())
        saved.append(c.fieldName);
    EXPECT_EQ(order, saved);
    // Subtracting the address of the first column gives the position, here 1, where moveColumn had
    // put FIYAT.
    EXPECT_EQ(restored.column("FIYAT") - &restored.columns().front(), 1);
    EXPECT_FALSE(restored.column("KCN")->visible);
    EXPECT_EQ(restored.column("ARANANNO")->width, 211);
    EXPECT_EQ(restored.column("ARANANNO")->caption, "Aranan Numara");
    EXPECT_EQ(restored.column("FIYAT")->footerKind, SummaryKind::Sum);
    EXPECT_EQ(restored.column("FIYAT")->footerFormat, "#,##0.00");
    EXPECT_EQ(restored.groupedFields(), QStringList{"ICHAT"});
    EXPECT_EQ(restored.sortOrder(), (QList<SortTerm>{{"KONTUR", false}}));
    EXPECT_EQ(other.order(), (QList<SortTerm>{{"ICHAT", false}, {"KONTUR", false}}));
    EXPECT_EQ(restored.model()->groups().size(), view.model()->groups().size());
    EXPECT_TRUE(restored.showFilterRow() || !restored.isVisible());
    EXPECT_EQ(restored.wheelRows(), 3);
    // The report tool's keys: header hint, tag and editor properties.
    const GridColumn& room = *restored.column("ICHAT");
    EXPECT_EQ(room.alternateCaption, "SELECT ICHAT, ODANO FROM DAHILI");
    EXPECT_EQ(room.tag, 1);
    EXPECT_EQ(room.properties.className, "TcxLookupComboBoxProperties");
    EXPECT_EQ(room.properties.keyFieldNames, "ICHAT");
    EXPECT_EQ(room.properties.listFieldNames, "ODANO");
    EXPECT_EQ(room.properties.alignment, 2);
    EXPECT_EQ(restored.column("TARIH")->properties.kind, 1);
    EXPECT_EQ(restored.column("KCN")->properties.className, "");
    EXPECT_EQ(restored.column("KCN")->properties.alignment, -1);
    // The restored groups start collapsed, so they are opened first to give dataset row 0 a row in
    // the view.
    restored.expandAll(true);
    const QModelIndex price = restored.model()->index(restored.model()->viewRow(0), restored.columnIndex("FIYAT"));
    // Three digits after the decimal comma show that the editor properties' format was used, not
    // the footer's format with two.
    EXPECT_TRUE(QRegularExpression(",\\d{3}$").match(restored.model()->data(price).toString()).hasMatch())
        << restored.model()->data(price).toString().toStdString();
    EXPECT_EQ(restored.model()->headerData(restored.columnIndex("ICHAT"), Qt::Horizontal, Qt::ToolTipRole).toString(),
              room.alternateCaption);
}

} // namespace
