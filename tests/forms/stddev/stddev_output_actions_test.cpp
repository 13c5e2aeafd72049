// The list form's outputs as a part: the column switches act on the grid of the shown page, a
// reset drops the layout file so the next form shows every field, and printing hands
// the page state back to a descendant's own page handler on every way out.
#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/grid/ui/GridView.h"
#include "support/CardForms.h"
#include "support/FsdmTestEnvironment.h"

#include <QDialog>
#include <QFile>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FKart;
using test::FKartSatir;

// A descendant with its own page handler, counting its runs.
class CountingPages : public FKart {
public:
    // The run is counted before the base handler is called, so it counts even when that handler
    // throws.
    void PCChange(QObject* sender) override
    {
        ++pageChanges;
        FKart::PCChange(sender);
    }
    int pageChanges = 0;
};

// Each test gets its own environment with two cards, A1 and B2, and a single detail line belonging
// to A1. The rights, window mode and user level are globals that outlive the fixture, so the
// destructor has to put them back for the tests that follow.
class StdDevOutputActionsTest : public ::testing::Test {
protected:
    StdDevOutputActionsTest()
    {
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40), TUTAR FLOAT)",
                 "INSERT INTO KART VALUES ('A1', 'Merkez', 1.5)", "INSERT INTO KART VALUES ('B2', 'Şube', 2.5)",
                 "CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), ACIKLAMA NVARCHAR(40))",
                 "INSERT INTO KARTSATIR (KODU) VALUES ('A1')"});
    }
    ~StdDevOutputActionsTest() override
    {
        // Fixed values are written back, not ones saved in the constructor, so these must stay in
        // step with the defaults the other tests expect.
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }

    test::FsdmTestEnvironment env;
};

TEST_F(StdDevOutputActionsTest, TheColumnWidthSwitchActsOnTheGridOfTheShownPage)
{
    {
        // Making the form once leaves its FORMLAR row behind. Without that row the UPDATE below
        // would match nothing and the detail page would have no table to show.
        FKartSatir made; // its settings row
    }
    env.run({"UPDATE FORMLAR SET DETAYTABLO='KARTSATIR', DETAYKEY='KODU', MASTERKEY='KODU' WHERE FORMADI='FKART'"});
    enum class Page { List, Record, Detail };
    const struct {
        const char* name;
        bool recordGrid; // the record page shows the lines of the row
        Page page;
        const char* grid; // the one whose columns take the width
    } cases[] = {
        {"list", true, Page::List, "DBG"},
        {"record page with its grid", true, Page::Record, "RDBD"},
        {"record page without a grid", false, Page::Record, "DBG"},
        {"detail page", true, Page::Detail, "DBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so the page and the grid options start afresh and nothing is
        // carried over from the case before.
        std::unique_ptr<FKart> form = c.recordGrid ? std::make_unique<FKartSatir>() : std::make_unique<FKart>();
        form->show();
        if (c.page == Page::Record)
            form->RecordShow();
        else if (c.page == Page::Detail)
            form->ADetayExecute(form.get());
        // The check is fatal because the grid expected below depends on the page: on the wrong
        // page the comparison would say nothing about this case.
        ASSERT_EQ(form->PC->currentWidget(), c.page == Page::List ? form->TSG
                                             : c.page == Page::Record ? form->TSR
                                                                      : form->TSD);
        // All three grids are read in every case, so they must exist on a plain FKart too,
        // including its record grid.
        ListGridView* const views[] = {form->DBG, form->RDBD, form->DBD};
        // The state before the switch is kept and only the change is compared, so the test doesn't
        // depend on how each grid starts.
        bool before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = views[i]->options().columnAutoWidth;
        form->action(QStringLiteral("AEkranaSig"))->trigger();
        // Comparing the two booleans checks both directions: the named grid must change and the
        // other two must not. On the detail page DBD has to flip, while DBG and RDBD keep their
        // setting.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(views[i]->options().columnAutoWidth != before[i], views[i]->objectName() == QLatin1String(c.grid))
                << views[i]->objectName().toStdString();
    }
}

TEST_F(StdDevOutputActionsTest, ResettingTheColumnsDropsTheLayoutFileAndTheNextFormShowsEveryField)
{
    FKart form;
    form.show();
    // The flag is set on the column directly, so columnsChanged is called by hand before the
    // layout is saved.
    form.DBG->gridView()->column(QStringLiteral("TUTAR"))->visible = false;
    form.DBG->gridView()->columnsChanged();
    form.ListeAlanlariniKaydet();
    const QString layout = PathResolver::resolve(env.folder().path(), form.TnmFile2);
    ASSERT_TRUE(QFile::exists(layout)) << layout.toStdString();
    {
        // This second form proves that the file is what hides TUTAR. Without it, the last check
        // would also pass if the layout were never read.
        FKart again;
        again.show();
        ASSERT_FALSE(again.DBG->gridView()->column(QStringLiteral("TUTAR"))->visible) << "the layout is read back";
    }

    form.action(QStringLiteral("AKolonTasSifirla"))->trigger();
    EXPECT_FALSE(QFile::exists(layout));
    EXPECT_FALSE(form.DBG->gridView()->column(QStringLiteral("TUTAR"))->visible) << "kept until the form is made again";
    // The fresh form is made while the first is still open with TUTAR hidden, so what it shows
    // comes from the missing file and not from the other form.
    FKart fresh;
    fresh.show();
    EXPECT_TRUE(fresh.DBG->gridView()->column(QStringLiteral("TUTAR"))->visible);
}

TEST_F(StdDevOutputActionsTest, PrintingEndsWithTheDescendantsPageHandlerAlsoWhenTheChooserFails)
{
    CountingPages form;
    form.show();
    // The chooser is replaced by one that throws, which takes AYazdirExecute out through an
    // exception.
    form.ReportChooserRun = [](QDialog&) -> int { throw AppError(QStringLiteral("yazıcı yok")); };
    // Showing the form may already have run the handler, so the runs are counted from here.
    const int before = form.pageChanges;
    EXPECT_THROW(form.AYazdirExecute(), AppError);
    EXPECT_EQ(form.pageChanges, before + 1);
    // The exception must not leave the data set with its controls disabled, or the grid would stop
    // following it.
    EXPECT_FALSE(form.tGrid->controlsDisabled());

    // The same form prints again, this time cancelled. A total of before + 2 shows that each way
    // out runs the handler exactly once.
    form.ReportChooserRun = [](QDialog&) { return static_cast<int>(ModalResult::Cancel); };
    form.AYazdirExecute();
    EXPECT_EQ(form.pageChanges, before + 2);
}

} // namespace
} // namespace velmora
