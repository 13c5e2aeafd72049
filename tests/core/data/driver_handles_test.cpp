// What the connection reads through the SQLite driver's handle: the failure's own number,
// and a statement's time limit on the program's clock.

#include "core/data/DriverHandles.h"
#include "core/data/SqliteDeadline.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Clock.h"
#include "support/SqliteTestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Generates and counts 200000 rows without needing a table, which keeps the statement running long
// enough for a deadline to stop it.
const char* const kLongCount = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000) "
                               "SELECT COUNT(*) FROM c";

class DriverHandlesTest : public ::testing::Test {
protected:
    // Time moves only when a test calls advance(), so the real speed of the machine does not
    // matter. The clock is declared before scopedClock, which refers to it and must be destroyed
    // first.
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 30))};
    ScopedClock scopedClock{clock};
    SqliteTestDatabase data;
    QSqlDatabase db() { return data.db().database(); }
};

TEST_F(DriverHandlesTest, AFailureIsNamedByItsExtendedNumber)
{
    // The driver's handle is available only once the connection is open.
    data.db().ensureConnected();
    ASSERT_NE(sqliteHandle(db()), nullptr);
    QSqlQuery query(db());
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE K (ID INT PRIMARY KEY)")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO K VALUES (1)")));
    EXPECT_FALSE(query.exec(QStringLiteral("INSERT INTO K VALUES (1)")));
    // The plain constraint code is 19; the extended one adds the kind in the higher bits, 6 * 256
    // + 19 = 1555.
    EXPECT_EQ(nativeErrorCode(db(), query.lastError()), QStringLiteral("1555")); // the primary key
    EXPECT_TRUE(errorText(query.lastError()).contains(QStringLiteral("UNIQUE")));
    // A query on no statement has no server handle for a time-out.
    QSqlQuery idle(db());
    EXPECT_FALSE(setOdbcQueryTimeout(idle, 5));
}

TEST_F(DriverHandlesTest, TheDeadlineStopsAStatementOnlyOnceItsTimeHasPassed)
{
    data.db().ensureConnected();
    sqlite3* handle = sqliteHandle(db());
    {
        // The clock stands still, so no time passes against the 2 seconds and the count finishes.
        // Each deadline has its own block and ends before the next one is set on the same handle.
        const SqliteDeadline deadline(handle, 2);
        QSqlQuery query(db());
        EXPECT_TRUE(query.exec(QString::fromLatin1(kLongCount)));
        EXPECT_FALSE(deadline.passed());
    }
    {
        const SqliteDeadline deadline(handle, 2);
        // The clock moves after the deadline is set, and exactly 2000 ms already counts as passed.
        clock.advance(2000);
        QSqlQuery query(db());
        EXPECT_FALSE(query.exec(QString::fromLatin1(kLongCount)));
        EXPECT_TRUE(deadline.passed());
    }
    {
        const SqliteDeadline none(handle, 0);
        clock.advance(60000);
        QSqlQuery query(db());
        EXPECT_TRUE(query.exec(QString::fromLatin1(kLongCount))) << "no limit";
        EXPECT_FALSE(none.passed());
    }
}

} // namespace
} // namespace velmora::test
