/*
 * Checks the date-time literal, the helpers that open or execute a query on a given or default
 * connection, and the prompt for a connection string. The literal is compared as text and then
 * used against a stored row. The query tests share a small room table in a SQLite database; with
 * no connection passed, the helpers get theirs from the provider that a test installs.
 */
#include "core/data/DefaultConnection.h"
#include "core/data/SqlDialect.h"
#include "core/data/TDDSet.h"
#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/QueryUtilities.h"
#include "support/ScriptedPrompter.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(SQLDateTime, WritesALiteralEachDatabaseReadsAlike)
{
    // Seconds are the finest part written. The 999 milliseconds are cut off, not rounded,
    // otherwise the last case would move into the next year.
    const struct {
        QDateTime value;
        const char* literal;
    } cases[] = {
        {QDateTime(QDate(2015, 11, 17), QTime(14, 5, 9)), "'2015-11-17T14:05:09'"},
        {QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0)), "'2024-01-02T00:00:00'"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)), "'2024-12-31T23:59:59'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SQLDateTime(c.value), QString::fromLatin1(c.literal)) << c.value.toString().toStdString();
}

TEST(SQLDateTime, DoesNotDependOnTheWindowsFormats)
{
    // The server reads 'mm.dd.yyyy' by its date language; the literal must not follow ours.
    const QDateTime value(QDate(2015, 11, 17), QTime(14, 5, 9));
    // T-SQL whatever the settings file names: the local file's translator reads this form.
    const bool saved = IsSqlServer;
    // The switch is global, so its old value is put back after the loop; EXPECT_EQ does not leave
    // the test early, so that line is reached.
    for (const bool setting : {true, false}) {
        IsSqlServer = setting;
        EXPECT_EQ(SQLDateTime(value), QStringLiteral("'2015-11-17T14:05:09'"));
    }
    IsSqlServer = saved;
}

TEST(SQLDateTime, TheLocalFileFindsTheRowOfItsLiteral)
{
    test::SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE OLAY (ZAMAN DATETIME)"),
              QStringLiteral("INSERT INTO OLAY VALUES ('2015-11-17 14:05:09')")});
    // The row was inserted with a blank between day and time, the literal has a T. As plain text
    // they differ, so a count of 1 needs the two forms to be reconciled.
    const QString literal = SQLDateTime(QDateTime(QDate(2015, 11, 17), QTime(14, 5, 9)));
    EXPECT_EQ(data.text(QStringLiteral("SELECT COUNT(*) FROM OLAY WHERE ZAMAN = ") + literal), QStringLiteral("1"));
}

class NewQueryTest : public ::testing::Test {
protected:
    NewQueryTest()
    {
        data.run({QStringLiteral("CREATE TABLE ODA (NO NVARCHAR(5), KAT INT)"),
                  QStringLiteral("INSERT INTO ODA VALUES ('101', 1)"), QStringLiteral("INSERT INTO ODA VALUES ('102', 1)")});
    }
    // The provider captures this fixture. It is removed before the database member is destroyed,
    // so a later call cannot reach a dead object.
    ~NewQueryTest() override { setDefaultConnectionProvider(nullptr); }

    test::SqliteTestDatabase data;
};

TEST_F(NewQueryTest, OpensAQueryTheCallerOwns)
{
    std::unique_ptr<TDDSet> query = OpenNewQuery(QStringLiteral("SELECT NO FROM ODA ORDER BY NO"), &data.db());
    ASSERT_TRUE(query->isActive());
    EXPECT_EQ(query->recordCount(), 2);
    EXPECT_EQ(query->fieldByName(QStringLiteral("NO")).asString(), QStringLiteral("101"));
}

TEST_F(NewQueryTest, UsesTheMainConnectionAndOpensIt)
{
    // Closed on purpose: connected() below then proves that the helper opened it. The 2 returned
    // by the update is the number of rows changed.
    data.db().close();
    setDefaultConnectionProvider([this] { return &data.db(); });
    EXPECT_EQ(ExecNewQuery(QStringLiteral("UPDATE ODA SET KAT = 2"), nullptr), 2);
    EXPECT_TRUE(data.db().connected());
    EXPECT_EQ(OpenNewQuery(QStringLiteral("SELECT * FROM ODA WHERE KAT = 2"))->recordCount(), 2);
}

TEST_F(NewQueryTest, ErrorsReachTheCaller)
{
    EXPECT_ANY_THROW(OpenNewQuery(QStringLiteral("SELECT * FROM YOK"), &data.db()));
    EXPECT_ANY_THROW(ExecNewQuery(QStringLiteral("DELETE FROM YOK"), &data.db()));
}

TEST(AskConnectionString, GivesWhatTheUserTypedOrNothing)
{
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    // The second answer is no text at all, which the caller receives as an empty string.
    prompter.texts = {QStringLiteral("Provider=SQLOLEDB.1;Data Source=OTEL"), std::nullopt};
    EXPECT_EQ(AskConnectionString(), QStringLiteral("Provider=SQLOLEDB.1;Data Source=OTEL"));
    EXPECT_EQ(AskConnectionString(), QString());
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Veri Baglantisi"));
}

} // namespace
} // namespace velmora
