/*
 * Checks how CounterProcedure hands out key numbers from the SAYACLAR table, first as generated
 * SQL text and then run on the test database. The tests that run it give SAYACLAR a row or leave
 * it without one, call nextId with a table and key field, and read the table back through
 * counters(). SIRANO holds the next number to hand out, so after a successful call it stands one
 * above the number returned.
 */
#include "TDDSetFixture.h"

#include "core/data/CounterProcedure.h"
#include "core/data/SqlDialect.h"
#include "platform/Errors.h"

using namespace velmora;
using test::TDDSetFixture;

class CounterProcedureTest : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE ODALAR (ODAID INT, ODANO NVARCHAR(10))"),
                  QStringLiteral("INSERT INTO ODALAR VALUES (41, 'a'), (7, 'b')")});
    }
    QStringList counters() { return rows("SELECT TABLENAME, SIRANO FROM SAYACLAR ORDER BY TABLENAME"); }
};

TEST_F(CounterProcedureTest, CallTextOnSqlServer)
{
    // The quote in O'DA is doubled so that the name stays inside one SQL literal.
    EXPECT_EQ(CounterProcedure::callText("O'DA", "ODAID"),
              "DECLARE @ID INT\rEXEC SPREADID2 'O''DA','ODAID', @ID OUTPUT\rSELECT @ID");
}

TEST(CounterProcedureText, NextCounterInEachDatabase)
{
    // Both texts return the number from before the increase: the server reads it from DELETED, the
    // other subtracts 1 from the new value. A NULL counts as 1, so it would return 1 and store 2.
    EXPECT_EQ(CounterProcedure::nextCounterText(SqlDialect(true)),
              "UPDATE SAYACLAR WITH (UPDLOCK, HOLDLOCK) SET SIRANO = ISNULL(SIRANO, 1) + 1 "
              "OUTPUT ISNULL(DELETED.SIRANO, 1) WHERE [TABLENAME] = ?");
    EXPECT_EQ(CounterProcedure::nextCounterText(SqlDialect(false)),
              "UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 1) + 1 WHERE TABLENAME = ? RETURNING SIRANO - 1");
}

TEST_F(CounterProcedureTest, ARowHandsOutItsNumberAndGoesUp)
{
    data.run({"INSERT INTO SAYACLAR VALUES ('ODALAR', 7)"});
    EXPECT_EQ(CounterProcedure::nextId(db(), "ODALAR", "ODAID"), 7);
    EXPECT_EQ(CounterProcedure::nextId(db(), "odalar", "ODAID"), 8) << "names compare as the server does";
    // Two calls from 7 return 7 and 8 and leave 9; the single row shows that the lower-case name
    // made no second counter.
    EXPECT_EQ(counters(), QStringList{"ODALAR|9"});
}

TEST_F(CounterProcedureTest, WithoutARowTheTablesLargestKeySeedsIt)
{
    // The keys are 41 and 7, so the largest plus one, 42, is handed out and 43 is stored.
    EXPECT_EQ(CounterProcedure::nextId(db(), "ODALAR", "ODAID"), 42);
    EXPECT_EQ(counters(), QStringList{"ODALAR|43"});
}

TEST_F(CounterProcedureTest, WithoutARowFieldOrTableTheCounterStartsAtOne)
{
    EXPECT_EQ(CounterProcedure::nextId(db(), "SERI", ""), 1);
    // A table that does not exist is no error here, while a missing field in an existing table
    // raises, as AFailureChangesNothingAndPassesOn shows.
    EXPECT_EQ(CounterProcedure::nextId(db(), "YOKTABLO", "ID"), 1);
    EXPECT_EQ(counters(), (QStringList{"SERI|2", "YOKTABLO|2"}));
    data.run({"DELETE FROM ODALAR"});
    EXPECT_EQ(CounterProcedure::nextId(db(), "ODALAR", "ODAID"), 1) << "an empty table counts as 0";
}

TEST_F(CounterProcedureTest, ANullNumberIsReplacedNotDoubled)
{
    data.run({"INSERT INTO SAYACLAR VALUES ('ODALAR', NULL)"});
    // The NULL row takes its seed from the largest key, 41, just as a missing row does.
    EXPECT_EQ(CounterProcedure::nextId(db(), "ODALAR", "ODAID"), 42);
    EXPECT_EQ(counters(), QStringList{"ODALAR|43"});
}

TEST_F(CounterProcedureTest, AFailureChangesNothingAndPassesOn)
{
    data.run({"INSERT INTO SAYACLAR VALUES ('X', NULL)"});
    db().StartTrans();
    data.run({"INSERT INTO ODALAR VALUES (1, 'kept')"});
    EXPECT_THROW(CounterProcedure::nextId(db(), "ODALAR", "YOKALAN"), AppError);
    EXPECT_TRUE(db().inTransaction()) << "the caller's transaction stays open";
    db().commitTransaction();
    // Two rows from SetUp plus the one inserted before the failure: the caller's own work is still
    // committed.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ODALAR"), QStringList{"3"});
    EXPECT_EQ(counters(), QStringList{"X|NULL"});
}
