// A list read in batches over a real local file: the first rows at open, the rest from the
// event loop, stopped by a close or a new read.
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "support/Settle.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <set>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::settle;

// Keeps each reported range and failure in the order told, so a test can compare the whole
// sequence and not just a total.
class GrowthObserver : public DataSetObserver {
public:
    void rowsCounted(int from, int to) override { added.push_back({from, to}); }
    void readFailed(const QString& message) override { failures.append(message); }
    std::vector<std::pair<int, int>> added;
    QStringList failures;
};

// The list is prepared but left closed, so each test picks its own statement and opens it. The
// dataset is declared last and so is destroyed first, while the observer and the database it
// points to still exist.
class BatchReadTest : public ::testing::Test {
protected:
    static constexpr int kRows = 1000;

    void SetUp() override
    {
        test::createSantral(data.db(), kRows);
        calls.setConnection(&data.db());
        calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY NO"));
        // 100 rows come at open and then up to 300 at a time, so 1000 rows grow as 100, 400, 700,
        // 1000.
        calls.setReadInBatches(100, 300);
        calls.addObserver(&observer);
    }
    // Every NO the list holds, in order.
    std::vector<int> numbers() const
    {
        std::vector<int> out;
        const int no = calls.fieldByName(QStringLiteral("NO")).index();
        for (int row = 0; row < calls.recordCount(); ++row)
            out.push_back(calls.rowValue(row, no).toInt());
        return out;
    }

    test::SqliteTestDatabase data;
    GrowthObserver observer;
    DataSet calls;
};

// The order, the count and the distinct count are checked together: sorting alone would let a
// repeated row pass, and the count alone would not tell a repeat from a loss.
TEST_F(BatchReadTest, TheFirstRowsShowAtOpenAndTheRestFollowOnceEachInOrder)
{
    int progress = 0;
    calls.events.onFetchProgress = [&progress](DataSet&) { ++progress; };
    calls.open();
    EXPECT_EQ(calls.recordCount(), 100);
    EXPECT_TRUE(calls.fetching());
    EXPECT_EQ(calls.recNo(), 1);
    // A row written now is not one of this read's: the read is of one moment.
    data.run({QStringLiteral("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT, AKTARILDI) "
                             "VALUES ('20240101', '20240101', '999', '0', '00:01:00', 0, 0, 0)")});
    ASSERT_TRUE(settle([&] { return !calls.fetching(); }));
    const std::vector<int> got = numbers();
    ASSERT_EQ(int(got.size()), kRows);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), size_t(kRows));
    // Each pair is the count before and the count after a part. The 100 rows read at open are not
    // reported as growth, so the first pair starts at 100.
    EXPECT_EQ(observer.added, (std::vector<std::pair<int, int>>{{100, 400}, {400, 700}, {700, 1000}}));
    EXPECT_EQ(progress, 4); // three parts and the end
    EXPECT_TRUE(observer.failures.isEmpty());
}

TEST_F(BatchReadTest, ACloseOrANewReadStopsTheRowsStillComing)
{
    calls.open();
    calls.close();
    EXPECT_FALSE(calls.fetching());
    // Gives an event still queued by the closed read its chance to add rows, which would break the
    // zero expected next.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.recordCount(), 0);

    calls.open();
    // The statement changes while the second open is still fetching, so refresh has to drop that
    // read and begin another.
    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE NO <= 150 ORDER BY NO"));
    calls.refresh();
    ASSERT_TRUE(settle([&] { return !calls.fetching(); }));
    QCoreApplication::processEvents();
    const std::vector<int> got = numbers();
    ASSERT_EQ(got.size(), 150u);
    EXPECT_EQ(got.back(), 150);
    // The observer has watched since SetUp, so a single pair also shows that neither abandoned
    // read added a part. The last part is 50 rows, less than the 300 allowed.
    EXPECT_EQ(observer.added, (std::vector<std::pair<int, int>>{{100, 150}}));
}

TEST_F(BatchReadTest, FetchAllWaitsForTheRestAndAFewRowsEndAtOpen)
{
    calls.open();
    // Returns with all rows in the list, without the test running the event loop.
    calls.fetchAll();
    EXPECT_FALSE(calls.fetching());
    EXPECT_EQ(calls.recordCount(), kRows);
    calls.close();

    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE NO <= 100 ORDER BY NO"));
    calls.open();
    // The statement gives exactly the 100 rows of the first part, and the read still counts as
    // finished at once.
    EXPECT_FALSE(calls.fetching());
    EXPECT_EQ(calls.recordCount(), 100);
}

TEST_F(BatchReadTest, AStatementThatFailsFailsTheOpen)
{
    calls.setCommandText(QStringLiteral("SELECT * FROM [YOK_BOYLE]"));
    EXPECT_THROW(calls.open(), AppError);
    EXPECT_FALSE(calls.isActive());
    EXPECT_FALSE(calls.fetching());
}

TEST_F(BatchReadTest, WhatOnlyTheListsOwnConnectionCanRunIsReadWhole)
{
    // A temporary table lives on the connection that made it alone.
    QSqlQuery make(data.db().database());
    ASSERT_TRUE(make.exec(QStringLiteral("CREATE TEMP TABLE GECICI AS SELECT NO FROM SANTRAL WHERE NO <= 700")));
    calls.setCommandText(QStringLiteral("SELECT NO FROM GECICI ORDER BY NO"));
    calls.open();
    // 700 rows are more than the first part of 100, so a read in batches would still be fetching
    // here.
    EXPECT_FALSE(calls.fetching());
    EXPECT_EQ(calls.recordCount(), 700);
    EXPECT_TRUE(observer.failures.isEmpty());
}

} // namespace
