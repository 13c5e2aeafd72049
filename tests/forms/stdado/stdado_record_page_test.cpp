// The older form's record work on the data, without a window: deleting the list's rows in
// one transaction, the required fields, saving and dropping.
#include "forms/stdado/StdAdoRecordPage.h"

#include "core/data/TDDSet.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Keeps a list of cards open over a table that a second table refers to, so that deleting one
// particular card is refused by the database itself.
class StdAdoRecordPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SQLite does not enforce foreign keys unless this is switched on for the connection;
        // without it the card with a movement would be deleted and no refusal would occur.
        env.run({"PRAGMA foreign_keys = ON",
                 "CREATE TABLE KART (KARTID INT PRIMARY KEY, ADI NVARCHAR(20) NOT NULL, KOD NVARCHAR(5))",
                 "CREATE TABLE KARTHAR (HARID INT PRIMARY KEY, KARTID INT REFERENCES KART (KARTID))"});
        fill();
        list.eTableName = "KART";
        list.eOrder = "KARTID";
        list.open();
    }
    // Three cards, the second with a movement.
    void fill()
    {
        // Movements go before cards, or the reference would stop the delete. The three KOD values,
        // filled, NULL and empty text, serve the test of required fields.
        env.run({"DELETE FROM KARTHAR", "DELETE FROM KART",
                 "INSERT INTO KART VALUES (1, 'bir', 'A'), (2, 'iki', NULL), (3, 'üç', '')",
                 "INSERT INTO KARTHAR VALUES (1, 2)"});
    }
    // Asks the database and not the list, so a list that merely looks right cannot pass.
    QStringList ids()
    {
        QStringList out;
        for (const auto& row : env.db().execute("SELECT KARTID FROM KART ORDER BY KARTID").rows)
            out << row.value(0).toString();
        return out;
    }

    // list is built on env's database and page on list, so they are declared in this order and
    // destroyed in reverse.
    test::FsdmTestEnvironment env;
    TDDSet list{&env.db()};
    StdAdoRecordPage page{list};
};

TEST_F(StdAdoRecordPageTest, RowsGoTogetherOrNoneGoes)
{
    // Positions count from 0, so {0, 2} means cards 1 and 3 and leaves card 2. {0, 1, 2} includes
    // card 2, which has a movement; its refusal must bring back cards 1 and 3 as well.
    const struct {
        std::set<int> positions;
        bool refused;
        QStringList left;
    } cases[] = {
        {{0, 2}, false, {"2"}},
        {{0, 1, 2}, true, {"1", "2", "3"}},
    };
    // Both ways of writing are tried, direct and through cached updates; the outcome must be the
    // same.
    for (const bool batch : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (batch ? "batch " : "") << c.positions.size() << " rows");
            // Closed before the rows are refilled and the update mode changes, so the list opens
            // fresh on the three cards.
            list.close();
            fill();
            list.setCachedUpdates(batch);
            list.open();
            bool refused = false;
            try {
                page.deleteRows(c.positions);
            } catch (const AppError& e) {
                refused = true;
                // The database's refusal arrives as an error that names the table still referring
                // to the card.
                EXPECT_TRUE(e.message().contains("KARTHAR")) << e.what();
            }
            EXPECT_EQ(refused, c.refused);
            EXPECT_EQ(ids(), c.left);
            EXPECT_EQ(list.recordCount(), c.left.size()) << "the list shows what is stored";
            // After success and refusal alike no transaction may stay open, or the next case would
            // run inside it.
            EXPECT_FALSE(env.db().inTransaction());
        }
    }
}

TEST_F(StdAdoRecordPageTest, TheFirstEmptyRequiredFieldIsNamed)
{
    // Record numbers count from 1. NULL and empty text both count as empty, and the answer follows
    // the order of the fields asked for, not that of the table.
    const struct {
        int recNo;
        QStringList fields;
        std::optional<QString> empty;
    } cases[] = {
        {1, {"ADI", "KOD"}, std::nullopt},
        {2, {"ADI", "KOD"}, QString("KOD")},     // NULL
        {3, {"KOD", "ADI"}, QString("KOD")},     // empty text
        {3, {"YOK", "ADI"}, std::nullopt},       // a field the list lacks asks nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recNo);
        list.setRecNo(c.recNo);
        EXPECT_EQ(page.emptyRequiredField(c.fields), c.empty);
    }
}

TEST_F(StdAdoRecordPageTest, ARefusedSaveKeepsTheRowAndDropLeavesNothing)
{
    list.append();
    list.fieldByName("KARTID").setValue(9);
    // ADI is NOT NULL and was left out. The refusal comes back as text, not as an exception, and
    // nullopt stands for success.
    const std::optional<QString> refused = page.save(nullptr);
    ASSERT_TRUE(refused.has_value()) << "ADI may not be NULL";
    EXPECT_TRUE(refused->startsWith("Kayıt yapılamadı : ")) << refused->toStdString();
    EXPECT_TRUE(list.isInserting()) << "the row stays for correction";

    list.fieldByName("ADI").setValue("dokuz");
    EXPECT_EQ(page.save(nullptr), std::nullopt);
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "9"}));

    // The list still stands on the saved row 9, so the dropped change is looked for there.
    list.edit();
    list.fieldByName("ADI").setValue("değişti");
    page.drop(nullptr, false);
    EXPECT_TRUE(list.isBrowsing());
    // Had drop posted the edit, the stored name would be the new one.
    EXPECT_EQ(env.text("SELECT ADI FROM KART WHERE KARTID = 9"), "dokuz");
}

} // namespace
} // namespace velmora
