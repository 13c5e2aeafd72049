/*
 * Checks what post does when a row cannot be stored: an empty required field is refused, and an
 * error from the table is passed to a handler that decides how it goes on. Each test inserts a row
 * into a real table, lets a post fail, corrects the same row and posts it again. For that to work,
 * a failed post must leave the dataset inserting with its values kept.
 */
#include "support/QtPrint.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Starts every test with an open dataset on a table of one row. Its code 01 is unique, so a second
// 01 makes the table refuse the post.
class DataSetPostTest : public ::testing::Test {
protected:
    DataSetPostTest()
    {
        base.run({"CREATE TABLE KISI (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU VARCHAR(10) UNIQUE, ADI VARCHAR(40))",
                  "INSERT INTO KISI (KODU, ADI) VALUES ('01', 'Merkez')"});
        set.setConnection(&base.db());
        set.setUpdateTableName(QStringLiteral("KISI"));
        set.setCommandText(QStringLiteral("SELECT * FROM KISI"));
        set.open();
    }
    test::SqliteTestDatabase base;
    DataSet set;
};

TEST_F(DataSetPostTest, EmptyRequiredFieldIsRefusedButNotAnAutoIncrementOne)
{
    set.fieldByName(QStringLiteral("ADI")).setRequired(true);
    // NO is required and empty too, yet the error names ADI: a number the table gives itself need
    // not be filled in.
    set.fieldByName(QStringLiteral("NO")).setRequired(true);
    set.insert();
    set.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("02"));
    try {
        set.post();
        FAIL() << "an empty required field was posted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Field 'ADI' must have a value");
    }
    EXPECT_TRUE(set.isInserting());
    set.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Şube"));
    set.post();
    EXPECT_EQ(base.text("SELECT COUNT(*) FROM KISI"), "2");
}

TEST_F(DataSetPostTest, PostErrorHandlerMayAbandonThePostSilently)
{
    QStringList told;
    bool abandon = true;
    set.events.onPostError = [&](DataSet& failed, const AppError& e) {
        EXPECT_EQ(&failed, &set);
        told << e.message();
        // True turns the error into a SilentAbort, false lets the AppError through to the caller
        // of post.
        return abandon;
    };
    set.insert();
    set.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("01")); // clashes with the stored row
    EXPECT_THROW(set.post(), SilentAbort);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)) << told.first().toStdString();
    EXPECT_TRUE(set.isInserting()) << "the row stays in insert for a correction";
    EXPECT_EQ(set.fieldByName(QStringLiteral("KODU")).asString(), "01");

    abandon = false;
    EXPECT_THROW(set.post(), AppError) << "a handler that does not abandon lets the error pass";
    EXPECT_TRUE(set.isInserting());

    set.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("02"));
    set.post();
    EXPECT_TRUE(set.isBrowsing());
    // One call for each failed post; the one that succeeded did not reach the handler.
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(base.text("SELECT COUNT(*) FROM KISI WHERE KODU='02'"), "1");
}

} // namespace
} // namespace velmora
