// The report tool's entry routines and the download from the central report database, over
// a real local file and a real central file.

#include "ReportToolFixture.h"

#include "core/feedback/ModalResult.h"
#include "reporttool/ReportEntry.h"
#include "core/ui/FormRegistry.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/ui/ReportByGuid.h"
#include "reporttool/ui/ReportingTool.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TfrmFilter.h"
#include "support/UiTestSupport.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// A and B serve as MASTERGUID values, R1 to R3 as report ids. They are written in braces and upper
// case, the form reportGuidText returns, so they can be compared as text.
const QString A = QStringLiteral("{00000000-0000-0000-0000-00000000000A}");
const QString B = QStringLiteral("{00000000-0000-0000-0000-00000000000B}");
const QString R1 = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");
const QString R2 = QStringLiteral("{00000000-0000-0000-0000-0000000000A2}");
const QString R3 = QStringLiteral("{00000000-0000-0000-0000-0000000000A3}");

class ReportEntryTest : public ReportToolTest {
protected:
    // Gives each local report as GUID:MASTERGUID:TITLE:SQL, sorted by GUID so that the order of
    // insertion does not matter. An empty master leaves two colons together, as in the expected
    // row of R3.
    QStringList localRows()
    {
        QStringList out;
        for (const auto& r : db.execute("SELECT GUID, MASTERGUID, TITLE, SQL FROM RT_REPORTS ORDER BY GUID").rows)
            out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()}
                       .join(':');
        return out;
    }
};

TEST_F(ReportEntryTest, DownloadInsertsMissingRowsAndOnlyMovesExistingOnes)
{
    makeCentralDatabase();
    auto central = openCentral();
    // R1 exists only here, R2 also locally under another master, and the third row belongs to
    // module 5, which a download for module 0 must pass over. The design of R1 carries a control
    // character and a line break to show that it is copied unaltered.
    central->execute("INSERT INTO STD_REPORTS..RT_REPORTS (GUID,MASTERGUID,TITLE,SQL,REPORTTYPE,MODULEID,GRIDDESIGN) VALUES "
                     "(?,?,'Merkez R1','SELECT 1',1,0,?),(?,?,'Merkez R2','SELECT 2',1,0,NULL),"
                     "('{00000000-0000-0000-0000-0000000000C9}','','Other module','SELECT 9',1,5,NULL)",
                     {R1, B, QString(QChar(0x01)) + QStringLiteral("design\r\nbytes"), R2, B});
    // R2 sits under A here but under B centrally, and R3 is unknown to the central side. The
    // explicit identities 41 and 42 make a newly assigned one recognisable.
    env.run({"INSERT INTO RT_REPORTS (REPORTID,GUID,MASTERGUID,TITLE,SQL,REPORTTYPE,MODULEID) VALUES "
             "(41,'" + R2 + "','" + A + "','Yerel R2','SELECT 22',1,0),(42,'" + R3 + "','','Yerel R3','SELECT 3',1,0)"});
    const QStringList before = localRows();

    // The answers are scripted before each call, since the download asks for confirmation first. A
    // No must leave each row as it was.
    env.prompter().results = {ModalResult::No};
    DownloadReportsFromServer(*central, db, 0);
    EXPECT_EQ(localRows(), before);
    // An ASSERT, because the next line indexes the first question.
    ASSERT_EQ(env.prompter().asked.size(), 1u);
    EXPECT_EQ(env.prompter().asked[0].prompt, "Tüm raporlar sunucudan güncellenecek. Emin misiniz ?");

    env.prompter().results = {ModalResult::Yes};
    const ReportDownloadResult done = DownloadReportsFromServer(*central, db, 0);
    // The one insert is R1; the one move is R2, from A to B.
    EXPECT_EQ(done.inserted, 1);
    EXPECT_EQ(done.moved, 1);
    // R2 takes only the new master and keeps its local title and SQL, so local work on a report
    // survives a download. R3 stays although the central side does not have it.
    EXPECT_EQ(localRows(), (QStringList{R1 + ":" + B + ":Merkez R1:SELECT 1", R2 + ":" + B + ":Yerel R2:SELECT 22",
                                        R3 + "::Yerel R3:SELECT 3"}));
    EXPECT_EQ(stored("GRIDDESIGN", R1).toString(), QString(QChar(0x01)) + "design\r\nbytes");
    EXPECT_GT(stored("REPORTID", R1).toInt(), 42); // the local identity, not the central one

    // A repeat finds R1 present and R2 already under B, so it counts nothing.
    env.prompter().results = {ModalResult::Yes};
    const ReportDownloadResult again = DownloadReportsFromServer(*central, db, 0);
    EXPECT_EQ(again.inserted + again.moved, 0);
}

TEST_F(ReportEntryTest, GetReportByRprNameCopiesTheCentralRowOnce)
{
    makeCentralDatabase();
    {
        // The inner scope releases this connection before the routine under test goes to the
        // central database by itself.
        auto central = openCentral();
        central->execute("INSERT INTO STD_REPORTS..RT_REPORTS (GUID,TITLE,SQL,REPORTTYPE,MODULEID,RPRNAME) VALUES "
                         "(?,'Kasa','SELECT * FROM CARI',1,0,'KASA.RPR')",
                         {R1});
    }
    // With false the search ends at the local table: the central row is neither returned nor
    // copied.
    EXPECT_EQ(GetReportByRprName(QStringLiteral("KASA.RPR"), false), nullptr);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 0);

    // With true a local miss goes on to the central database, and the row found there is stored
    // locally under its own GUID.
    auto copied = GetReportByRprName(QStringLiteral("KASA.RPR"), true);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(reportGuidText(copied->ReportId()), R1);
    // The returned report is bound to the local database name and connection, not to the central
    // ones it was copied from.
    EXPECT_EQ(copied->FDBName, "RAVUVIRIVA");
    EXPECT_EQ(copied->Cnn(), &db);
    EXPECT_EQ(stored("TITLE", R1).toString(), "Kasa");

    // With the central row gone, only the local copy can answer. The count of 1 below shows that
    // the second call added no duplicate.
    openCentral()->execute("DELETE FROM STD_REPORTS..RT_REPORTS");
    auto local = GetReportByRprName(QStringLiteral("KASA.RPR"), true);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(reportGuidText(local->ReportId()), R1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 1);
    EXPECT_EQ(GetReportByRprName(QStringLiteral("YOK.RPR"), true), nullptr);
}

TEST_F(ReportEntryTest, WithoutACentralDatabaseNothingIsFoundThere)
{
    // No central database is made in this test. Its absence counts as not found and shows the user
    // no message.
    EXPECT_EQ(GetReportByRprName(QStringLiteral("KASA.RPR"), true), nullptr);
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty());
}

TEST_F(ReportEntryTest, ACentralDatabaseNoMaintenanceHasRunOnHoldsNoReports)
{
    // The central file exists here but is made with false, so it lacks what a maintenance run
    // would add. The search must still end in a plain null and write nothing locally.
    makeCentralDatabase(false);
    EXPECT_EQ(GetReportByRprName(QStringLiteral("KASA.RPR"), true), nullptr);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 0);
}

TEST_F(ReportEntryTest, AReportWithoutSqlOrAnUnknownGuidOpensNothing)
{
    // SQL is left out of the insert, so the report can be found but has nothing to run.
    env.run({"INSERT INTO RT_REPORTS (GUID,TITLE,REPORTTYPE,MODULEID) VALUES ('" + R1 + "','Boş',1,0)"});
    // These calls run without whileModal, since no dialog is expected that would need closing.
    ShowReportByGuid(R1, nullptr, nullptr);
    ShowReportByGuid(R2, nullptr, nullptr);
    ShowReportByGuid(QString(), nullptr, nullptr);
    // A report without SQL has its own message; an unknown GUID and an empty one share the other.
    EXPECT_EQ(env.prompter().shownTexts(),
              (QStringList{"Raporun Sql i yok!", "Rapor yüklemedi. (Rapor Yok)", "Rapor yüklemedi. (Rapor Yok)"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ReportEntryTest, AListConnectionToAnotherDatabaseReadsTheCentralName)
{
    makeCentralDatabase();
    auto central = openCentral();
    central->execute("INSERT INTO STD_REPORTS..RT_REPORTS (GUID,TITLE,SQL,REPORTTYPE,MODULEID) VALUES "
                     "(?,'Merkez','SELECT 1 AS X',1,0)",
                     {R1});
    // The same GUID as in the central table but with another title, so the title tells which
    // database the definition was read from.
    env.run({"INSERT INTO RT_REPORTS (GUID,TITLE,SQL,REPORTTYPE,MODULEID) VALUES ('" + R1 + "','Yerel','SELECT 2 AS X',1,0)"});
    struct Case {
        TVelmoraDB* list;
        const char* dbName;
        const char* title;
    };
    // The third argument of ShowReportByGuid decides: the local connection gives the local name
    // and title, the central one gives STD_REPORTS and the central title, although the second
    // argument is the local connection both times.
    for (const Case& c : {Case{&db, "RAVUVIRIVA", "Yerel"}, Case{central.get(), "STD_REPORTS", "Merkez"}}) {
        // Declared inside the loop, so a case cannot pass on values left by the one before.
        QString seenName, seenTitle;
        // ShowReportByGuid blocks while its dialog is open. The first function therefore runs
        // during that time, reads what it needs and rejects the dialog so that the call can
        // return.
        whileModal(
            [&](QWidget& shown) {
                auto* dialog = qobject_cast<TFReportingToolFilter*>(&shown);
                ASSERT_NE(dialog, nullptr);
                seenName = dialog->FFilter->Designer()->FDBName;
                seenTitle = dialog->FFilter->Designer()->ReportCaption();
                dialog->reject();
            },
            [&] { ShowReportByGuid(R1, &db, c.list); });
        EXPECT_EQ(seenName, QString::fromLatin1(c.dbName));
        EXPECT_EQ(seenTitle, QString::fromLatin1(c.title));
    }
}

TEST_F(ReportEntryTest, TheQueryFormFindsTheToolByNameAndRunsTheFilesReport)
{
    // Installing the tool changes the shared call table and the form registry. Both are put back
    // at the end, so that later tests start from the same state.
    const ReportToolCalls saved = reportToolCalls();
    InstallReportingTool();
    ASSERT_TRUE(FormRegistry::isRegistered(QStringLiteral("TFReportingToolMain")));
    env.run({"INSERT INTO RT_REPORTS (GUID,TITLE,SQL,REPORTTYPE,MODULEID,RPRNAME) VALUES "
             "('" + R1 + "','Kasa','SELECT 1 AS X',1,0,'KASA.RPR')"});
    std::unique_ptr<QDialog> form(FormRegistry::create(QStringLiteral("TFReportingToolMain")));
    form->setProperty("ReportFilePath", QStringLiteral("RPR\\KASA.RPR"));
    QString seen;
    whileModal(
        [&](QWidget& shown) {
            auto* dialog = qobject_cast<TFReportingToolFilter*>(&shown);
            ASSERT_NE(dialog, nullptr);
            seen = dialog->FFilter->Designer()->ReportCaption();
            dialog->reject();
        },
        [&] { return form->exec(); });
    // The filter dialog opened from within the form's exec, for the report of that file.
    EXPECT_EQ(seen, "Kasa");
    FormRegistry::unregisterClass(QStringLiteral("TFReportingToolMain"));
    reportToolCalls() = saved;
}

} // namespace
} // namespace velmora::test
