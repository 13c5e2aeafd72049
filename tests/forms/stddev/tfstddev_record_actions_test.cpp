/*
 * Checks how rights, the data set's state and required fields decide what can be done with a
 * record in a standard list form. The fixture writes rights rows for group G into USERD; a test
 * then sets RightsActive and builds an FRehber, which takes up the rights as it opens. Rights are
 * cached, so after a change to USERD the cache has to be cleared before the next form is built.
 * The later tests switch rights off and follow one row through editing, a refused post and a
 * clone.
 */
#include "support/QtPrint.h"
#include "core/data/TDDSet.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/UserRights.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/grid/ui/GridView.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A list form over REHBER with a main menu of eleven items.
class FRehber : public TFStdDev {
public:
    // The caption, table name and menu items must be in place before FormCreate. The rights rows
    // are found by the caption, Rehber and Rehber MENU, not by the object name FRehber.
    FRehber() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FRehber"));
        setWindowTitle(QStringLiteral("Rehber"));
        tDBG->eTableName = QStringLiteral("REHBER");
        for (int i = 1; i <= 11; ++i)
            StdMenu->addAction(QStringLiteral("Öğe %1").arg(i));
        FormCreate();
    }
};

class StdDevRecordActionsTest : public ::testing::Test {
protected:
    StdDevRecordActionsTest()
    {
        MdiMode = false;
        UserG = QStringLiteral("G");
        // Nine digits follow the form name, from LISTE to DETAY. The form's own row refuses only
        // the fourth, SIL; the menu's row refuses only the ninth.
        env.run({"INSERT INTO REHBER (ADISOYADI) VALUES ('Ahmet Kaya')",
                 "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                 "VALUES ('G','Rehber',1,1,1,0,1,1,1,1,1)",
                 "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                 "VALUES ('G','Rehber MENU',1,1,1,1,1,1,1,1,0)"});
        // Drops whatever was cached before the rows above were written.
        ClearRightsCache();
    }
    // RightsActive goes back to true here although the constructor leaves it alone, because the
    // tests set it themselves.
    ~StdDevRecordActionsTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserG.clear();
        ClearRightsCache();
    }
    // The start-up installs the rights source over USERD.
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
};

TEST_F(StdDevRecordActionsTest, RefusedDigitDisablesItsActionAndFlagAndTheMenuFollowsItsDigits)
{
    RightsActive = true;
    FRehber form;
    form.show();
    ASSERT_TRUE(form.tGrid->isActive());
    EXPECT_FALSE(form.YetkiSil);
    EXPECT_FALSE(form.action(QStringLiteral("ASil"))->isEnabled());
    EXPECT_TRUE(form.YetkiYenile);
    EXPECT_TRUE(form.action(QStringLiteral("AYenile"))->isEnabled());
    const QList<QAction*> items = form.StdMenu->actions();
    // The indexes up to 10 are read below, so fewer items must stop the test.
    ASSERT_GE(items.size(), 11);
    EXPECT_TRUE(items.at(7)->isEnabled()) << "item 8 by digit 8";
    // A digit stands for each item up to the ninth; items 10 and 11 have none of their own and
    // share the last, here 0.
    EXPECT_FALSE(items.at(8)->isEnabled()) << "item 9 by digit 9";
    EXPECT_FALSE(items.at(9)->isEnabled()) << "item 10 by digit 9";
    EXPECT_FALSE(items.at(10)->isEnabled()) << "item 11 by digit 9";
    form.close();
}

TEST_F(StdDevRecordActionsTest, WithoutARecordPageTheListGridEditsAndAddsAsTheRightsSay)
{
    RightsActive = true;
    // The two rights are set opposite to each other, so an option that followed the wrong one
    // would fail in both rounds.
    for (const auto& [add, change] : {std::pair{1, 0}, std::pair{0, 1}}) {
        SCOPED_TRACE(testing::Message() << add << change);
        env.run({QStringLiteral("UPDATE USERD SET EKLE=%1, YENILE=%2 WHERE FORM='Rehber'").arg(add).arg(change)});
        ClearRightsCache();
        FRehber form;
        form.show();
        // The editing options below apply to a form with no record page, so this is the test's
        // precondition.
        ASSERT_EQ(form.TSR, nullptr);
        EXPECT_EQ(form.DBG->options().editing, change == 1);
        EXPECT_EQ(form.DBG->options().inserting, add == 1);
        EXPECT_EQ(form.DBG->options().appending, add == 1);
        EXPECT_EQ(form.DBG->gridView()->inserting(), add == 1);
        EXPECT_EQ(form.dsDBG->autoEdit(), change == 1);
        form.close();
    }
}

TEST_F(StdDevRecordActionsTest, WithoutActiveRightsEveryFlagIsSetAndTheStateDecides)
{
    RightsActive = false;
    FRehber form;
    form.show();
    for (bool flag : {form.YetkiEkle, form.YetkiYenile, form.YetkiSil, form.YetkiSec, form.YetkiCogalt,
                      form.YetkiYazdir, form.YetkiListele, form.YetkiDetay})
        EXPECT_TRUE(flag);
    EXPECT_TRUE(form.action(QStringLiteral("ASil"))->isEnabled());
    EXPECT_FALSE(form.action(QStringLiteral("AKaydet"))->isEnabled());
    // Editing turns the two actions round: saving becomes possible and deleting does not.
    form.tGrid->edit();
    EXPECT_TRUE(form.action(QStringLiteral("AKaydet"))->isEnabled());
    EXPECT_FALSE(form.action(QStringLiteral("ASil"))->isEnabled()) << "no delete while editing";
    form.tGrid->cancel();
    // Item 10 is refused by the menu's row, yet stays enabled while rights are off.
    EXPECT_TRUE(form.StdMenu->actions().at(9)->isEnabled());
    form.close();
}

TEST_F(StdDevRecordActionsTest, MissingRequiredValueIsToldAndTheRowStaysInserting)
{
    RightsActive = false;
    FRehber form;
    form.show();
    form.tGrid->fieldByName(QStringLiteral("ADISOYADI")).setRequired(true);
    form.tGrid->insert();
    // The user has already been told, so the post ends in a SilentAbort; the row is kept so that
    // the value can still be filled in.
    EXPECT_THROW(form.tGrid->post(), SilentAbort);
    EXPECT_TRUE(form.tGrid->isInserting());
    ASSERT_FALSE(env.prompter().dialogs.empty());
    EXPECT_EQ(env.prompter().dialogs.back().text, " 'ADISOYADI' alanını doldurmak zorundasınız!");
    form.tGrid->fieldByName(QStringLiteral("ADISOYADI")).setValue(QStringLiteral("Ayşe"));
    form.tGrid->post();
    // One row from the fixture and the one posted at the second try.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM REHBER"), 2);
    form.close();
}

TEST_F(StdDevRecordActionsTest, CloneSkipsTheIgnoredFieldsAndTheCounter)
{
    RightsActive = false;
    env.run({"UPDATE REHBER SET GRUBU='VIP', FIRMA='Otel'"});
    FRehber form;
    // FIRMA has a value in the source row, so its being null in the copy comes from this line and
    // not from empty data.
    form.AddCloneIgnore(QStringLiteral("FIRMA"));
    form.show();
    form.action(QStringLiteral("ACogalt"))->trigger();
    ASSERT_TRUE(form.tGrid->isInserting());
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("ADISOYADI")).asString(), "Ahmet Kaya");
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("GRUBU")).asString(), "VIP");
    EXPECT_TRUE(form.tGrid->fieldByName(QStringLiteral("FIRMA")).isNull());
    // The counter identifies the source row, so the copy must not carry it.
    EXPECT_TRUE(form.tGrid->fieldByName(QStringLiteral("COUNTER")).isNull());
    form.tGrid->cancel();
    form.close();
}

} // namespace
} // namespace velmora
