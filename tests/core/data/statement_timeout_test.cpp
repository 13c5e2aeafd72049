// A dataset's command time-out on the local file: a statement that runs past it stops with
// the time-out error, and the limit holds for that statement alone.
#include "core/data/StatementTimeout.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::SqliteTestDatabase;

// Ten rows joined with themselves eight times: 10^8 rows to count, far longer than a test
// may wait, so only the time-out ends it.
const QString kLongCount = QStringLiteral(
    "SELECT COUNT(*) AS N FROM T A, T B, T C, T D, T E, T F, T G, T H WHERE A.ID + H.ID >= 0");

class StatementTimeoutTest : public ::testing::Test {
protected:
    StatementTimeoutTest()
    {
        data.run({QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY)")});
        for (int i = 1; i <= 10; ++i)
            data.run({QStringLiteral("INSERT INTO T VALUES (%1)").arg(i)});
        // Every look at the clock moves it 200 ms on.
        clock.setAutoAdvance(200);
    }

    SqliteTestDatabase data;
    ManualClock clock;
    ScopedClock scoped{clock};
};

TEST_F(StatementTimeoutTest, OpenPastItsTimeoutStopsWithTheTimeoutError)
{
    TDDSet q(&data.db());
    q.setCommandText(kLongCount);
    try {
        OpenWithTimeout(q, 1);
        FAIL() << "the statement ran to its end";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), StatementTimeoutMessage(1));
    }
    EXPECT_FALSE(q.isActive());

    // The connection stays usable, and a short statement within the limit runs.
    q.setCommandText(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
    OpenWithTimeout(q, 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).value().toInt(), 10);
}

TEST_F(StatementTimeoutTest, TheLimitHoldsForOneStatementOnly)
{
    SetNextStatementTimeout(data.db(), 1);
    EXPECT_THROW(data.db().execute(kLongCount), AppError);
    // No limit now: the clock runs on, yet a statement of many steps finishes.
    const QueryResult result = data.db().execute(
        QStringLiteral("SELECT COUNT(*) FROM T A, T B, T C, T D WHERE A.ID + D.ID >= 0"));
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows.front().at(0).toInt(), 10000);
}

} // namespace
