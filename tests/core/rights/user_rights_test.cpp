/*
 * Checks how a right is decided for a group and a form caption: a row of digits in the rights
 * table answers first, the user level stands in when there is no row, and a table that cannot be
 * read ends the action with an exception. The fixture supplies a rights table in a temporary
 * program folder and counts its reads, which is how the tests tell a kept answer from a new one.
 * UserLevel is a global, so the fixture puts it back to 0 after each test.
 */
#include "support/UiTestSupport.h"

#include "core/rights/FormGlobals.h"
#include "core/rights/UserRights.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class UserRightsTest : public ::testing::Test {
protected:
    void TearDown() override { UserLevel = 0; }

    // The folder is declared first because the rights database is built from it, and members are
    // initialised in declaration order and destroyed in reverse.
    test::TempProgramFolder folder;
    test::RightsDatabase rights{folder};
};

TEST_F(UserRightsTest, RowGrantsExactlyItsDigits)
{
    rights.addRow(QStringLiteral("RESEPSIYON"), QStringLiteral("Santral Listesi"), QStringLiteral("15"));
    // Level 4 would grant all nine digits without a row, so the refusals below can come from the
    // row "15" alone.
    UserLevel = 4; // a row wins over the level

    EXPECT_TRUE(HasListRight(QStringLiteral("RESEPSIYON"), QStringLiteral("Santral Listesi")));
    EXPECT_TRUE(HasSelectRight(QStringLiteral("RESEPSIYON"), QStringLiteral("Santral Listesi")));
    EXPECT_FALSE(HasEditRight(QStringLiteral("RESEPSIYON"), QStringLiteral("Santral Listesi")));
    for (QChar digit : QStringLiteral("2346789"))
        EXPECT_FALSE(HasRight(QStringLiteral("RESEPSIYON"), QStringLiteral("Santral Listesi"), digit)) << digit.toLatin1();
}

TEST_F(UserRightsTest, WithoutRowTheLevelDecides)
{
    struct Case {
        int level;
        const char* formDigits;
        const char* menuDigits;
    };
    // The form digits stand in the order LevelFormDigits returns them ("12567893" has the 3 last),
    // while the right checks below look just for membership. At level 2 digits 3 and 4 are refused
    // on the form but granted on its menu.
    const Case cases[] = {
        {0, "", ""},
        {1, "1", "123456789"},
        {2, "1256789", "123456789"},
        {3, "12567893", "123456789"},
        {4, "125678934", "123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The same group and captions are asked at each level, so an answer kept from the level
        // before must not be found.
        ClearRightsCache();
        UserLevel = c.level;
        EXPECT_EQ(LevelFormDigits(c.level), QLatin1String(c.formDigits));
        EXPECT_EQ(LevelMenuDigits(c.level), QLatin1String(c.menuDigits));
        for (QChar digit : QStringLiteral("123456789")) {
            EXPECT_EQ(HasRight(QStringLiteral("GRUP"), QStringLiteral("Oda Listesi"), digit),
                      QString::fromLatin1(c.formDigits).contains(digit))
                << digit.toLatin1();
            EXPECT_EQ(HasRight(QStringLiteral("GRUP"), QStringLiteral("Oda Listesi MENU"), digit),
                      QString::fromLatin1(c.menuDigits).contains(digit))
                << digit.toLatin1();
        }
    }
}

TEST_F(UserRightsTest, MenuRowIsReadWithTheForm)
{
    rights.addRow(QStringLiteral("G"), QStringLiteral("Oda Listesi MENU"), QStringLiteral("7"));
    UserLevel = 1;
    // This one call loads the form and its MENU entry together; the read count taken after it must
    // not move during the questions below.
    UserRights(QStringLiteral("G"), QStringLiteral("Oda Listesi"));
    const int readsAfterLoad = rights.reads;

    EXPECT_TRUE(HasRight(QStringLiteral("G"), QStringLiteral("Oda Listesi MENU"), u'7'));
    // Level 1 grants 1 on a menu, so the refusal shows that the row "7" replaces the level's
    // digits instead of adding to them. The form has no row and still gets its 1 from the level.
    EXPECT_FALSE(HasRight(QStringLiteral("G"), QStringLiteral("Oda Listesi MENU"), u'1'));
    EXPECT_TRUE(HasListRight(QStringLiteral("G"), QStringLiteral("Oda Listesi")));
    EXPECT_EQ(rights.reads, readsAfterLoad);
}

TEST_F(UserRightsTest, SecondQuestionIsAnsweredFromTheCacheUntilItIsCleared)
{
    rights.addRow(QStringLiteral("G"), QStringLiteral("Tarifeler"), QStringLiteral("1"));
    EXPECT_TRUE(HasListRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
    EXPECT_FALSE(HasEditRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
    const int readsAfterFirst = rights.reads;
    EXPECT_EQ(readsAfterFirst, 2); // the form and its menu

    // The table now says edit instead of list, yet the kept digits "1" go on answering and no read
    // is added.
    rights.setDigits(QStringLiteral("G"), QStringLiteral("Tarifeler"), QStringLiteral("3"));
    EXPECT_TRUE(HasListRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
    EXPECT_FALSE(HasEditRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
    EXPECT_EQ(rights.reads, readsAfterFirst);

    EXPECT_TRUE(ClearRightsCache());
    EXPECT_FALSE(HasListRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
    EXPECT_TRUE(HasEditRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
    EXPECT_EQ(rights.reads, readsAfterFirst + 2);

    // UserRights reads again and replaces the entry.
    rights.setDigits(QStringLiteral("G"), QStringLiteral("Tarifeler"), QStringLiteral("4"));
    UserRights(QStringLiteral("G"), QStringLiteral("Tarifeler"));
    EXPECT_TRUE(HasRight(QStringLiteral("G"), QStringLiteral("Tarifeler"), u'4'));
    EXPECT_FALSE(HasEditRight(QStringLiteral("G"), QStringLiteral("Tarifeler")));
}

TEST_F(UserRightsTest, CodesAndCaptionsWithApostrophesAreAskedAsTheyStand)
{
    rights.addRow(QStringLiteral("O'NEIL"), QStringLiteral("Misafir'in Folyosu"), QStringLiteral("13"));
    rights.addRow(QStringLiteral("O'NEIL"), QStringLiteral("Misafir'in Folyosu MENU"), QStringLiteral("9"));

    EXPECT_TRUE(HasEditRight(QStringLiteral("O'NEIL"), QStringLiteral("Misafir'in Folyosu")));
    EXPECT_TRUE(HasRight(QStringLiteral("O'NEIL"), QStringLiteral("Misafir'in Folyosu MENU"), u'9'));
    // 1 is in the form's digits "13" but not in the menu's "9", so the two rows are kept apart.
    EXPECT_FALSE(HasRight(QStringLiteral("O'NEIL"), QStringLiteral("Misafir'in Folyosu MENU"), u'1'));
    // An injected condition matches nothing: the level (0) decides.
    EXPECT_FALSE(HasListRight(QStringLiteral("X' OR '1'='1"), QStringLiteral("Misafir'in Folyosu")));
}

TEST_F(UserRightsTest, RightsThatCannotBeReadAreNoneAndAreNotKept)
{
    // With error messages neither shown nor kept the failure still ends the action: the
    // level's rights (all of them at level 7) stand only for a missing row.
    test::ScopedSettings settings;
    settings.set(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    settings.set(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("0"));
    rights.dropTable();
    UserLevel = 7;

    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            HasListRight(QStringLiteral("G"), QStringLiteral("Oda Listesi"));
            ADD_FAILURE() << "a right was granted without its row";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kullanıcı yetkileri okunamadı: "))) << e.what();
        }
    }
    // Each attempt stops at its first failing read, so two attempts count 2; a kept failure would
    // have left the count at 1.
    EXPECT_EQ(rights.reads, 2) << "the failure is not kept as an answer";
}

TEST_F(UserRightsTest, FailingReadShownEndsTheAction)
{
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    rights.dropTable();

    // SilentAbort ends the action once the dialog has been shown. The number of dialogs is
    // asserted before the list is indexed.
    EXPECT_THROW(HasListRight(QStringLiteral("G"), QStringLiteral("Oda Listesi")), SilentAbort);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].kind, MessageKind::Error);
}

} // namespace
} // namespace velmora
