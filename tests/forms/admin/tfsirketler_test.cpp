/*
 * Tests the action of the company list that stores a connection string for the current company.
 * The action asks for the string, then for a confirmation, and writes SIRKETCS only after both.
 * Each test queues the prompter's answers first, triggers the action and then reads the table and
 * the dialogs shown. The fixture creates the SIRKETLER table but leaves it empty, so tests that
 * need a company call addCompany before showing the form.
 */
#include "core/data/TDDSet.h"
#include "core/schema/SchemaDdl.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/ModalResult.h"
#include "forms/admin/TFSIRKETLER.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class CompaniesTest : public ::testing::Test {
protected:
    CompaniesTest()
    {
        RightsActive = false;
        MdiMode = false;
        env.run({SchemaDdl::createTableSql(companyListTable())});
    }
    void addCompany() { env.run({"INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('Merkez Otel','eski')"}); }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
};

TEST_F(CompaniesTest, ConnectionStringIsStoredAfterTheConfirmation)
{
    addCompany();
    TFSIRKETLER form;
    form.show();
    // The apostrophe in the password shows that the string reaches the table unchanged.
    const QString built = QStringLiteral("Provider=SQLOLEDB.1;Password=p'w;User ID=sa;Initial Catalog=OTEL;Data Source=SRV");
    env.prompter().texts = {built};
    env.prompter().results = {ModalResult::Ok};
    form.BaglantiSozdizesiTanimla1->trigger();
    ASSERT_EQ(env.prompter().dialogs.size(), 1u) << env.prompter().shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(env.prompter().dialogs.at(0).text, "Merkez Otel Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?");
    EXPECT_EQ(env.text("SELECT SIRKETCS FROM SIRKETLER"), built);
    // Back in browse state, so the edit was posted and not left open.
    EXPECT_TRUE(form.tGrid->isBrowsing());
}

TEST_F(CompaniesTest, CancelledOrDeclinedStringChangesNothing)
{
    addCompany();
    TFSIRKETLER form;
    form.show();
    // One answer for each of the three runs: empty, cancelled, and a real string. Only the last
    // gets as far as the confirmation, so a single No is enough.
    env.prompter().texts = {QString(), std::nullopt, QStringLiteral("Data Source=SRV")};
    env.prompter().results = {ModalResult::No};
    for (int i = 0; i < 3; ++i)
        form.BaglantiSozdizesiTanimla1->trigger();
    EXPECT_EQ(env.prompter().dialogs.size(), 1u) << "only the last one is confirmed";
    EXPECT_EQ(env.text("SELECT SIRKETCS FROM SIRKETLER"), "eski");
}

TEST_F(CompaniesTest, EmptyListAsksForACompanyFirst)
{
    TFSIRKETLER form;
    form.show();
    form.BaglantiSozdizesiTanimla1->trigger();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Önce Şirket Kaydı Oluşturunuz"});
    // The message comes before any prompt, so no string is asked for that could not be stored.
    EXPECT_TRUE(env.prompter().asked.empty());
}

} // namespace
} // namespace velmora
