/*
 * Checks the footer summaries of a grid without a window: a paged dataset, a column set that says
 * what to sum, and GridFooterSums, which reads the values and reports changes and errors through
 * two callbacks. The tests call refresh() and compare the values with SQL run directly on the
 * table. With background counting the values arrive later through the event loop, so those tests
 * let it run before they look.
 */
#include "platform/FormatSettings.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumnSet.h"
#include "platform/grid/GridFooterSums.h"
#include "support/SantralRows.h"
#include "support/Settle.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

using namespace velmora;
using test::settle;

namespace VELMORA_TEST_FILE {

// 1,000 calls read in pages of 50, sums of FIYAT and a count of NO in the footer.
class GridFooterSumsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::createSantral(data.db(), 1000);
        calls.setConnection(&data.db());
        calls.setCommandText("SELECT * FROM SANTRAL WHERE KONTUR > 0 ORDER BY TARIH DESC");
        calls.setPaged(true);
        calls.setPageSize(50, 3);
        calls.open();
        // The columns come from the open dataset's fields, so find() has something to find only
        // after this.
        columns.sync(calls);
        columns.find("FIYAT")->footerKind = SummaryKind::Sum;
        columns.find("FIYAT")->caption = "Fiyat";
        columns.find("NO")->footerKind = SummaryKind::Count;
        columns.find("NO")->caption = "Adet";
        sums.setDataSet(&calls);
    }

    double sql(const QString& aggregate)
    {
        return data.text("SELECT " + aggregate + " FROM SANTRAL WHERE KONTUR > 0").toDouble();
    }

    test::SqliteTestDatabase data;
    DataSet calls;
    GridColumnSet columns;
    int changes = 0;
    QStringList errors;
    // Declared last, so it goes first, while the columns, counter and error list its callbacks use
    // are still alive.
    GridFooterSums sums{columns, [this] { ++changes; }, [this](const QString& m) { errors.append(m); }};
};


TEST_F(GridFooterSumsTest, SumsEveryRowOfTheStatementAndShowsThemInTheColumnsFormat)
{
    columns.find("FIYAT")->footerFormat = "#,##0.00";
    sums.refresh();
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(sums.value("fiyat").toDouble(), sql("SUM(FIYAT)"));
    EXPECT_EQ(sums.value("NO").toInt(), int(sql("COUNT(*)")));
    EXPECT_EQ(sums.text("FIYAT"), formatNumber(sql("SUM(FIYAT)"), 2));
    EXPECT_EQ(sums.line(), QString("Adet: %1   Fiyat: %2").arg(int(sql("COUNT(*)"))).arg(sums.text("FIYAT")));
    EXPECT_TRUE(sums.text("ICHAT").isEmpty()) << "a column without a summary has no text";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridFooterSumsTest, AListThatCountsInTheBackgroundSumsThereAndChangesWhenTheyCome)
{
    calls.close();
    calls.setCountInBackground(true);
    calls.open();
    sums.refresh();
    EXPECT_FALSE(sums.value("FIYAT").isValid()) << "nothing waited for";
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(settle([this] { return sums.value("FIYAT").isValid(); }));
    // The first change came with the values still empty, the second with the sums.
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(sums.value("FIYAT").toDouble(), sql("SUM(FIYAT)"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridFooterSumsTest, AFailedReadIsToldAndLeavesNoValues)
{
    GridColumn missing;
    missing.fieldName = "YOK";
    missing.footerKind = SummaryKind::Sum;
    // The table has no field YOK, so the read fails as a whole and the good FIYAT sum is missing
    // with it.
    columns.all().push_back(missing);
    sums.refresh();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains("YOK")) << errors.front().toStdString();
    EXPECT_FALSE(sums.value("FIYAT").isValid());
    EXPECT_EQ(changes, 1);
}

TEST_F(GridFooterSumsTest, ADataSetLeftBehindNeverReachesTheSums)
{
    calls.close();
    calls.setCountInBackground(true);
    calls.open();
    sums.refresh();
    sums.setDataSet(nullptr);
    ASSERT_TRUE(settle([this] { return !calls.countPending(); }));
    // An answer may still be queued; it is let through here, so that it would show.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sums.value("FIYAT").isValid());
    EXPECT_EQ(changes, 1);
}

} // namespace VELMORA_TEST_FILE
