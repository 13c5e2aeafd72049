/*
 * Tests the editor for the rights that groups and users have on one form, kept as USERD rows with
 * nine flags each. RightsFormCaption names the edited form; it is a global that the fixture sets
 * and clears, and both the list's filter and new rows depend on it. Tests put rows into USERD,
 * call open to show the filtered list, trigger an action and compare the rows as text. Rows must
 * be inserted before open, because the list is read at that point.
 */
#include "core/data/TDDSet.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/ModalResult.h"
#include "forms/admin/TFYetkiTDev.h"
#include "forms/stddev/AdminFilters.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class RightsEditorTest : public ::testing::Test {
protected:
    RightsEditorTest()
    {
        RightsActive = false;
        MdiMode = false;
        RightsFormCaption = QStringLiteral("Rehber");
        // ONBURO and MUHASEBE are groups by YGRUBU 1. AYSE has 0 and must not turn up when the
        // missing groups are added.
        env.run({"INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('ONBURO','Ön Büro',1)",
                 "INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('MUHASEBE','Muhasebe',1)",
                 "INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('AYSE','Ayşe Kaya',0)"});
    }
    ~RightsEditorTest() override { RightsFormCaption.clear(); }

    // The rows of the form, "KODU:digits" in code order.
    QString rows()
    {
        // The flags stand in the order LISTE to RAPOR, so 100000000 means LISTE alone. The inner
        // query sorts before the codes are joined and leaves out the row without a code, which has
        // to be checked by counting.
        return env.text("SELECT GROUP_CONCAT(KODU||':'||LISTE||EKLE||YENILE||SIL||SEC||COGALT||YAZDIR||DETAY||RAPOR, ' ') "
                        "FROM (SELECT * FROM USERD WHERE FORM='Rehber' AND KODU IS NOT NULL ORDER BY KODU)");
    }
    void open(TFYetkiTDev& form)
    {
        form.setEFilter(RightsFilter(RightsFormCaption));
        form.show();
        ASSERT_TRUE(form.tGrid->isActive());
    }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
};

TEST_F(RightsEditorTest, AddingGroupsAddsEachMissingGroupOnceDespiteARowWithoutCode)
{
    // In SQL, NOT IN over a list containing NULL matches nothing, so the row without a code would
    // hide missing groups from such a query. MUHASEBE has a row for another form only and still
    // counts as missing here.
    env.run({"INSERT INTO USERD (KODU,FORM,LISTE) VALUES (NULL,'Rehber',0)",
             "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) "
             "VALUES ('ONBURO','Rehber',1,0,0,0,0,0,0,0,0)",
             "INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('MUHASEBE','Başka',1)"});
    TFYetkiTDev form;
    open(form);
    env.prompter().results = {ModalResult::Ok, ModalResult::Ok};
    form.GruplariEkle1->trigger();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"});
    EXPECT_EQ(rows(), "MUHASEBE:111111111 ONBURO:100000000") << "users and groups with a row are left alone";
    // The row without a code, ONBURO and the added MUHASEBE.
    EXPECT_EQ(form.tGrid->recordCount(), 3) << "the list is read again";

    // Run again to show that a group which already has its row is not added twice.
    form.GruplariEkle1->trigger();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM USERD WHERE FORM='Rehber'"), 3);
}

TEST_F(RightsEditorTest, AddingGroupsAnsweredNoAddsNothing)
{
    TFYetkiTDev form;
    open(form);
    env.prompter().results = {ModalResult::No};
    form.GruplariEkle1->trigger();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM USERD"), 0);
}

TEST_F(RightsEditorTest, GrantingThreeTimesOnFiveRowsSetsTheFirstThreeAndStopsOnTheFourth)
{
    for (const char* code : {"A1", "A2", "A3", "A4", "A5"})
        env.run({QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) "
                                "VALUES ('%1','Rehber',0,0,0,0,0,0,0,0,0)")
                     .arg(QLatin1String(code))});
    TFYetkiTDev form;
    open(form);
    // Each call sets the current row and moves on to the next, so three calls from row 1 end on
    // row 4 with that row untouched.
    for (int i = 0; i < 3; ++i)
        form.TumYetkileriVer1->trigger();
    EXPECT_EQ(rows(), "A1:111111111 A2:111111111 A3:111111111 A4:000000000 A5:000000000");
    EXPECT_EQ(form.tGrid->recNo(), 4);
    EXPECT_TRUE(form.tGrid->isBrowsing());

    // Revoking moves on in the same way: it clears A1 and stops on A2, which keeps its rights.
    form.tGrid->first();
    form.TumYetkileriAl1->trigger();
    EXPECT_EQ(rows(), "A1:000000000 A2:111111111 A3:111111111 A4:000000000 A5:000000000");
    EXPECT_EQ(form.tGrid->recNo(), 2);
}

TEST_F(RightsEditorTest, GrantOrRevokeOnAnEmptyListSaysGroupsComeFirst)
{
    TFYetkiTDev form;
    open(form);
    form.TumYetkileriVer1->trigger();
    // An empty list has no current row to change, and each of the two actions answers with a
    // message of its own.
    form.TumYetkileriAl1->trigger();
    EXPECT_EQ(env.prompter().shownTexts(),
              (QStringList{"Önce Grup ve Kullanıcıları Ekleyiniz...", "Önce Grup ve Kullaıcıları Ekleyiniz..."}));
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM USERD"), 0);
}

TEST_F(RightsEditorTest, NewRowIsForTheEditedFormAndShowsTheGroupsName)
{
    TFYetkiTDev form;
    open(form);
    form.tGrid->append();
    // Already filled right after append, before the test enters anything.
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("FORM")).asString(), "Rehber");
    form.tGrid->fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("MUHASEBE"));
    form.tGrid->post();
    // Reopening reads the row from the database again. The test never sets ADI, so the name must
    // have been looked up from KODU.
    form.tGrid->close();
    form.tGrid->open();
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("ADI")).asString(), "Muhasebe");
    EXPECT_EQ(env.text("SELECT FORM FROM USERD WHERE KODU='MUHASEBE'"), "Rehber");
}

} // namespace
} // namespace velmora
