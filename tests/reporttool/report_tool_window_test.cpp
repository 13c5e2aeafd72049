// The report tool window over a real local file (and a central file): the tabs a rights level
// sees, one tree window, a first start without tables, the server mode and design mode.

#include "ReportToolFixture.h"

#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "platform/Errors.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TfrmFilter.h"
#include "support/UiTestSupport.h"
#include "reporttool/ui/TFReportingToolMain.h"
#include "reporttool/ui/TfrmTree.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Tests of the window's life: which database its tree reads, how many windows exist, and what is
// left after a failure. ShowReports keeps one tree window that treeWindow() gives back, so each
// test must end without one. Closing it posts the deletion, and the posted events have to be sent
// before a new window can be expected.
class ReportToolWindowTest : public ReportToolTest {
protected:
    // Kept from before the test body runs, as several tests change this global.
    int savedLevel = UserLevel;
    void TearDown() override
    {
        UserLevel = savedLevel;
        if (auto* w = TFReportingToolMain::treeWindow())
            w->close();
        // Without an event loop the posted deletion would wait into the next test, which would
        // then count this window too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static int openToolWindows()
    {
        int n = 0;
        // Goes through all top-level widgets, hidden ones included, so a window that was built but
        // never shown is counted as well. The cast gives null for other types, and the comparison
        // adds 0 or 1.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TFReportingToolMain*>(w) != nullptr;
        return n;
    }
};

TEST_F(ReportToolWindowTest, TheDesignTabNeedsALevelAboveTheSetting)
{
    // No setting is stored, so the default of 4 applies: level 4 is not above it and level 5 is.
    for (const auto& [level, shown] : {std::pair{4, false}, {5, true}}) {
        UserLevel = level;
        TFReportingToolMain w;
        EXPECT_EQ(w.ribbon->isTabVisible(w.rTabTreeMain), shown) << level;
        EXPECT_TRUE(w.ribbon->isTabVisible(w.rTabServis));
        // These four stay hidden whatever the level, as no tree or design has been opened in this
        // window.
        for (int tab : {w.rTabTree, w.rTabDesign, w.rTabGridTasarim, w.rTabTreeDesign})
            EXPECT_FALSE(w.ribbon->isTabVisible(tab));
        EXPECT_EQ(w.windowTitle(), "Raporlama Aracı");
    }
}

TEST_F(ReportToolWindowTest, ASecondShowReportsShowsTheSameWindow)
{
    env.run({"INSERT INTO RT_REPORTS (GUID,TITLE,REPORTTYPE,MODULEID,ORDERNO) VALUES "
             "('{00000000-0000-0000-0000-0000000000A1}','Kasa',1,0,0)"});
    TFReportingToolMain* first = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    // The module, the database name and the last argument differ from the first call, yet the
    // window that is already open is returned.
    TFReportingToolMain* second = TFReportingToolMain::ShowReports(&db, 3, QStringLiteral("STD_REPORTS"), nullptr, "G2");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->windowTitle(), "Raporlama Aracı");
    // The report is listed once: the second call has not filled the tree a second time.
    EXPECT_EQ(first->frmTree1->TTree->topLevelItemCount(), 1);
    EXPECT_EQ(openToolWindows(), 1);
}

TEST_F(ReportToolWindowTest, AFileWithoutTheTablesGetsBothBeforeTheTreeReadsThem)
{
    // Both tables must be gone before the window opens, so that opening it has to create them
    // before the tree's first read.
    env.run({"DROP TABLE RT_REPORTS", "DROP TABLE RT_USERRIGHTS"});
    TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << "no error to show";
    EXPECT_TRUE(db.tableExists("RT_REPORTS"));
    EXPECT_TRUE(db.tableExists("RT_USERRIGHTS"));
    ASSERT_NE(TFReportingToolMain::treeWindow(), nullptr);
}

// A central database no maintenance has run on: its tables are made where the tree reads them,
// and the window shows; a maintenance that fails leaves no half-made window that a later call
// would show.
TEST_F(ReportToolWindowTest, ACentralFileWithoutTheTablesGetsThemAndAMissingOneNoWindow)
{
    makeCentralDatabase(false);
    // The window gets a bare pointer to this connection, so the connection is held here until the
    // window has been closed and deleted.
    auto central = openCentral();
    TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("STD_REPORTS"), central.get(), "G1");
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << env.prompter().shownTexts().join('|').toStdString();
    EXPECT_TRUE(central->tableExists("RT_REPORTS"));
    EXPECT_TRUE(central->tableExists("RT_USERRIGHTS"));
    ASSERT_EQ(TFReportingToolMain::treeWindow(), w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    // The first window must be gone before the next call, or ShowReports would return it and never
    // reach the missing file.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TVelmoraDB missing(QStringLiteral("Missing"));
    missing.setConnectionString(centralString(QStringLiteral("Merkez\\YOK.DB")));
    // The error reaches the caller instead of being shown as a message.
    EXPECT_THROW(TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("STD_REPORTS"), &missing, "G1"), AppError);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two separate traces are checked: the remembered tree window, and any widget that was built
    // before the error and left behind.
    EXPECT_EQ(TFReportingToolMain::treeWindow(), nullptr);
    EXPECT_EQ(openToolWindows(), 0);
}

TEST_F(ReportToolWindowTest, CtrlAltSOpensTheTreeOnTheCentralDatabase)
{
    makeCentralDatabase();
    // The row goes into the central database alone, so a tree that shows it must have been read
    // from there.
    openCentral()->execute("INSERT INTO STD_REPORTS..RT_REPORTS (GUID,TITLE,REPORTTYPE,MODULEID) VALUES "
                           "('{00000000-0000-0000-0000-0000000000C1}','Merkez Kasa',1,0)");
    // Opened without a central connection; the shortcut's command has to find the central database
    // by itself.
    TFReportingToolMain* local = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    EXPECT_EQ(local->Action1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    local->Action1->trigger();
    // Asked for again, because the command replaces the remembered tree window with a new one.
    TFReportingToolMain* server = TFReportingToolMain::treeWindow();
    ASSERT_NE(server, nullptr);
    EXPECT_NE(server, local);
    EXPECT_EQ(server->windowTitle(), "Raporlama Aracı (Server Mod)");
    ASSERT_EQ(server->frmTree1->TTree->topLevelItemCount(), 1);
    // The title proves the source of the row; the local RT_REPORTS was given none in this test.
    EXPECT_EQ(server->frmTree1->TTree->topLevelItem(0)->text(TfrmTree::colTITLE), "Merkez Kasa");
    EXPECT_TRUE(server->frmTree1->TTree->isVisible()) << "the server's tree is shown";
    EXPECT_FALSE(local->isVisible());
}

TEST_F(ReportToolWindowTest, TreeModeShowsTheTreeAndRaporlaWithoutAReportSaysSo)
{
    env.run({"INSERT INTO RT_REPORTS (GUID,TITLE,SQL,REPORTTYPE,MODULEID,ORDERNO) VALUES "
             "('{00000000-0000-0000-0000-0000000000C0}','Kategori',NULL,0,0,0),"
             "('{00000000-0000-0000-0000-0000000000A1}','Kasa','SELECT 1 AS X',1,0,1)"});
    // Neither row names a master, so both stand at the top of the tree, with the category first by
    // its ORDERNO.
    for (int level : {4, 5}) { // without and with the design tab
        SCOPED_TRACE(level);
        UserLevel = level;
        TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
        QTreeWidget* tree = w->frmTree1->TTree;
        EXPECT_TRUE(tree->isVisible());
        EXPECT_TRUE(w->btnReport->isVisible());
        // Nothing is selected for the first try. It goes through the button, and the second, on a
        // category, through the action, so both ways in are covered.
        tree->setCurrentItem(nullptr);
        w->btnReport->click();
        tree->setCurrentItem(tree->topLevelItem(0)); // a category
        w->AReport->trigger();
        w->close();
        // Deletes the window before the next round, so that a new one is built under the new
        // level.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Two levels with two tries each give the same message four times, and no other message is
    // shown.
    EXPECT_EQ(env.prompter().shownTexts(), QStringList(4, "Raporlamak için ağaçtan bir rapor seçiniz."));
}

TEST_F(ReportToolWindowTest, OpenedFromAModalWindowTheTreeTakesTheInput)
{
    QDialog queryForm; // the query form the tool is reached from
    TFReportingToolMain* w = nullptr;
    // The query form is opened by the second function and runs its modal loop while the first one
    // opens the tree window on top of it.
    whileModal(
        [&](QWidget& shown) {
            w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
            // A plain window opened over a modal one gets no input, so the tree window has to be
            // modal itself in this case.
            EXPECT_EQ(QApplication::activeModalWidget(), w) << "the tree window is blocked by the query form";
            // The inner window is closed before the form beneath it, so the modal windows end in
            // the reverse order of their opening.
            w->close();
            static_cast<QDialog&>(shown).reject();
        },
        [&] { return queryForm.exec(); });
    // Only compared with null: the window was closed above, so the pointer must not be used for
    // anything else.
    ASSERT_NE(w, nullptr);
    // Opened on its own it stays a window beside the others.
    TFReportingToolMain* free = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    EXPECT_EQ(free->windowModality(), Qt::NonModal);
}

TEST_F(ReportToolWindowTest, WithoutACentralDatabaseTheServerCommandsSaySo)
{
    TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    // One answer of Yes is laid ready, so that a question on the way does not stop the download
    // before it looks for the central database.
    env.prompter().results = {ModalResult::Yes};
    w->ADownload->trigger();
    w->Action1->trigger();
    // One message comes from each command. Asking for errors alone leaves out other kinds, such as
    // a question.
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Error),
              (QStringList{"Merkez rapor veritabanı tanımlı değil.", "Merkez rapor veritabanı tanımlı değil."}));
}

TEST_F(ReportToolWindowTest, ADesignThatCannotLoadLeavesNoWindow)
{
    // The statement names a table that does not exist, so the failure comes while the design is
    // being loaded.
    auto report = newReport(QStringLiteral("SELECT * FROM YOK_BOYLE_TABLO"));
    EXPECT_ANY_THROW(TFReportingToolMain::DesignReport(report.get(), QStringLiteral("RAVUVIRIVA")));
    // Lets a deletion that was merely posted take place before the windows are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openToolWindows(), 0);
    // The failed call must leave the report with the connection it came with, since the caller
    // goes on using both.
    EXPECT_EQ(report->Cnn(), &db); // still the caller's
}

TEST_F(ReportToolWindowTest, EnterOnAReportRunsItAndOnACategoryNothing)
{
    // The two rows stand side by side at the top, so item 0 is the category and item 1 the report.
    env.run({"INSERT INTO RT_REPORTS (GUID,TITLE,SQL,REPORTTYPE,MODULEID,ORDERNO) VALUES "
             "('{00000000-0000-0000-0000-0000000000C0}','Kategori',NULL,0,0,0),"
             "('{00000000-0000-0000-0000-0000000000A1}','Kasa','SELECT 1 AS X',1,0,1)"});
    TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
    QTreeWidget* tree = w->frmTree1->TTree;
    // The same event is sent twice, so the difference in outcome comes from the selected item
    // alone.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    tree->setCurrentItem(tree->topLevelItem(0));
    QApplication::sendEvent(tree, &enter); // a category: nothing opens
    tree->setCurrentItem(tree->topLevelItem(1));
    QString seen;
    whileModal(
        [&](QWidget& shown) {
            auto* dialog = qobject_cast<TFReportingToolFilter*>(&shown);
            ASSERT_NE(dialog, nullptr);
            // The filter window is the first thing a run opens; its caption tells which report was
            // started.
            seen = dialog->FFilter->Designer()->ReportCaption();
            // Cancelling ends the modal loop, so the event sent below can return.
            dialog->reject();
        },
        [&] { QApplication::sendEvent(tree, &enter); });
    // The text starts out empty, so a run that never opened the filter window would fail here as
    // well.
    EXPECT_EQ(seen, "Kasa");
}

} // namespace
} // namespace velmora::test
