/*
 * Runs the check list pickers and the name prompt with scripted answers in place of real dialogs.
 * Each dialog takes the next entry of the script, where std::nullopt stands for cancelling, and
 * records what it was asked to show. The lists come from SQL on a small test database, so a test
 * can compare the entries offered, the boxes ticked beforehand and the text returned. Error
 * messages go to a second scripted prompter.
 */
#include "support/ScriptedSmallDialogs.h"

#include "core/ui/BranchPickers.h"
#include "support/UiTestSupport.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class PickerTest : public ::testing::Test {
protected:
    PickerTest()
        : scopedDialogs(dialogs)
        , scopedPrompter(prompter)
    {
        // "Merkez Otel" and "Dağ Evi" hold a blank inside the name, which matters because the
        // pickers cut an entry at its first blank.
        data.run({QStringLiteral("CREATE TABLE SUBELER (SUBEID INT, SUBEKODU NVARCHAR(10), SUBEADI NVARCHAR(50))"),
                  QStringLiteral("INSERT INTO SUBELER VALUES (1, '01', 'Merkez')"),
                  QStringLiteral("INSERT INTO SUBELER VALUES (2, '02', 'Plaj')"),
                  QStringLiteral("INSERT INTO SUBELER VALUES (3, '03', 'Dağ Evi')"),
                  QStringLiteral("CREATE TABLE YER (ADI NVARCHAR(30), SIRA INT)"),
                  QStringLiteral("INSERT INTO YER VALUES ('Merkez Otel', 1)"),
                  QStringLiteral("INSERT INTO YER VALUES ('Plaj', 2)")});
    }

    QString pickPlaces(const QString& current)
    {
        return PickFromCheckList(QStringLiteral("SELECT ADI FROM YER ORDER BY SIRA"), current, &data.db());
    }

    // The order matters: dialogs and prompter come before the scopes that install them, so they
    // exist when the scopes are built and are still there when the scopes are undone.
    test::SqliteTestDatabase data;
    test::ScriptedSmallDialogs dialogs;
    ScopedSmallDialogPrompter scopedDialogs;
    test::ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter;
};

// The cut keeps the blank: "Merkez Otel" gives "Merkez " and then a comma, while "Plaj" has no
// blank and gives "Plaj,". Accepting with nothing ticked returns a lone comma, whereas cancelling
// returns the current text unchanged, here with its own spacing.
TEST_F(PickerTest, PickFromCheckListReturnsTheTickedEntriesUpToTheirBlank)
{
    dialogs.ticks = {QList<int>{1}, QList<int>{0, 1}, QList<int>{}, std::nullopt};
    EXPECT_EQ(pickPlaces(QString()), QStringLiteral("Plaj,"));
    EXPECT_EQ(pickPlaces(QString()), QStringLiteral("Merkez ,Plaj,"));
    EXPECT_EQ(pickPlaces(QString()), QStringLiteral(","));
    EXPECT_EQ(pickPlaces(QStringLiteral("Merkez , Plaj")), QStringLiteral("Merkez , Plaj"));
    ASSERT_EQ(dialogs.checkLists.size(), 4u);
    EXPECT_EQ(dialogs.checkLists[0].entries, (QStringList{QStringLiteral("Merkez Otel"), QStringLiteral("Plaj")}));
}

// An entry counts as current only when a comma follows it. "Merkez ,Plaj," is the form the picker
// itself returns, so both boxes are ticked again. "Plaj" turns into ",Plaj", which still has no
// comma at its end, and nothing is ticked.
TEST_F(PickerTest, PickFromCheckListTicksWhatCurrentHolds)
{
    dialogs.ticks = {QList<int>{}, QList<int>{}, QList<int>{}};
    pickPlaces(QStringLiteral("Merkez ,Plaj,"));
    pickPlaces(QStringLiteral("Plaj"));   // a "," is put in front
    pickPlaces(QStringLiteral("Merkez")); // no comma after it: not ticked
    EXPECT_EQ(dialogs.checkLists[0].checked, (QList<bool>{true, true}));
    EXPECT_EQ(dialogs.checkLists[1].checked, (QList<bool>{false, false}));
    EXPECT_EQ(dialogs.checkLists[2].checked, (QList<bool>{false, false}));
}

// The key is the part before the first blank, so "01 Merkez" and "03 Dağ Evi" give ",01,03,", with
// a comma at both ends. Accepting nothing gives an empty text here, not the lone comma of
// PickFromCheckList. Cancelling keeps ",02,", which also ticks the second box.
TEST_F(PickerTest, PickCodeListReturnsTheCommaFormOfTheKeys)
{
    dialogs.ticks = {QList<int>{0, 2}, QList<int>{}, std::nullopt};
    const QString sql = QStringLiteral("SELECT SUBEKODU||' '||SUBEADI FROM SUBELER ORDER BY SUBEID");
    EXPECT_EQ(PickCodeList(sql, QString(), &data.db()), QStringLiteral(",01,03,"));
    EXPECT_EQ(PickCodeList(sql, QString(), &data.db()), QString());
    EXPECT_EQ(PickCodeList(sql, QStringLiteral(",02,"), &data.db()), QStringLiteral(",02,"));
    EXPECT_EQ(dialogs.checkLists[2].checked, (QList<bool>{false, true, false}));
}

// The first argument holds the current branches, the second the allowed ones. An empty second
// argument sets no limit, so all three are offered.
TEST_F(PickerTest, ChooseBranchesOffersTheBranchesAndTicksTheCurrentOnes)
{
    dialogs.ticks = {QList<int>{0, 2}};
    EXPECT_EQ(ChooseBranches(QStringLiteral(",01,"), QString(), &data.db()), QStringLiteral(",01,03,"));
    ASSERT_EQ(dialogs.checkLists.size(), 1u);
    EXPECT_EQ(dialogs.checkLists[0].entries,
              (QStringList{QStringLiteral("01 Merkez"), QStringLiteral("02 Plaj"), QStringLiteral("03 Dağ Evi")}));
    EXPECT_EQ(dialogs.checkLists[0].checked, (QList<bool>{true, false, false}));
}

// Ticks count within the shortened list: index 1 is "03 Dağ Evi", because "02 Plaj" was left out
// before the dialog was shown.
TEST_F(PickerTest, ChooseBranchesOffersOnlyTheAllowedBranches)
{
    dialogs.ticks = {QList<int>{1}};
    EXPECT_EQ(ChooseBranches(QString(), QStringLiteral(",01,03,"), &data.db()), QStringLiteral(",03,"));
    EXPECT_EQ(dialogs.checkLists[0].entries, (QStringList{QStringLiteral("01 Merkez"), QStringLiteral("03 Dağ Evi")}));
}

// The pick ends by SilentAbort after one message. No check list appears, and the caller does not
// get ",01," back as it would after cancelling.
TEST_F(PickerTest, AFailingQueryIsShownAndEndsThePick)
{
    EXPECT_THROW(PickCodeList(QStringLiteral("SELECT X FROM YOK"), QStringLiteral(",01,"), &data.db()), SilentAbort);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_TRUE(prompter.dialogs[0].text.startsWith(QStringLiteral("Query Calismadi : ")));
    EXPECT_TRUE(dialogs.checkLists.empty());
}

TEST_F(PickerTest, AFailingQueryNotShownListsNothing)
{
    // With both showing and saving of errors switched off the failure raises nothing. The dialog
    // then opens with no entries, and accepting it gives an empty text in place of ",01,".
    test::ScopedSettings settings;
    settings.set(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    settings.set(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("0"));
    dialogs.ticks = {QList<int>{}};
    EXPECT_EQ(PickCodeList(QStringLiteral("SELECT X FROM YOK"), QStringLiteral(",01,"), &data.db()), QString());
    ASSERT_EQ(dialogs.checkLists.size(), 1u);
    EXPECT_TRUE(dialogs.checkLists[0].entries.isEmpty());
}

// Cancelling gives an empty name, so a caller cannot tell it from an empty entry. The prompts
// reach the dialog as titles, in the order of the calls.
TEST(AskName, GivesTheTypedNameOrNothing)
{
    test::ScriptedSmallDialogs dialogs;
    ScopedSmallDialogPrompter scoped(dialogs);
    dialogs.names = {QStringLiteral("OTEL2024"), std::nullopt};
    EXPECT_EQ(AskName(QStringLiteral("Veritabanı Adını Giriniz")), QStringLiteral("OTEL2024"));
    EXPECT_EQ(AskName(QStringLiteral("Yeni Ad")), QString());
    EXPECT_EQ(dialogs.titles, (QStringList{QStringLiteral("Veritabanı Adını Giriniz"), QStringLiteral("Yeni Ad")}));
}

} // namespace
} // namespace velmora
