// The report tool window's ribbon: which tab shows which page, when the change to the design
// tab is refused, and the two "Tasarım Yardımcısı" contexts that follow the focus.

#include "ReportToolFixture.h"

#include "core/rights/FormGlobals.h"
#include "core/settings/SettingsStore.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/TFReportingToolMain.h"
#include "reporttool/ui/TfrmDesign.h"
#include "reporttool/ui/TfrmTree.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The GUIDs of the two rows that SetUp stores: a category, and the report that names it as its
// MASTERGUID.
const QString Cat = QStringLiteral("{00000000-0000-0000-0000-0000000000C0}");
const QString Kasa = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");

// Sends a press and a release straight to the widget. sendEvent delivers at once, so whatever the
// click sets off has been done when this returns.
void mouseClick(QWidget* on, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, on->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &press);
    // The buttons argument is the state after the event: on release the left button is no longer
    // held, so it is NoButton here and LeftButton for the press.
    QMouseEvent release(QEvent::MouseButtonRelease, at, on->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(on, &release);
}

// Tests of the ribbon against the window's pages. SetUp stores a category with one report and
// raises the rights level; the tests open either the tree window or the modal design window, click
// tab headers or move the focus, and compare the current tab with the page shown. The level is a
// global and the tree window outlives the call that opened it, so TearDown has to put both back.
class ReportToolTabsTest : public ReportToolTest {
protected:
    // Read when the fixture is built, before SetUp changes the global, so TearDown can restore the
    // value the test started with.
    int savedLevel = UserLevel;
    void SetUp() override
    {
        // One above the default setting of 4, so the tree's design tab is shown in these tests.
        UserLevel = 5;
        env.run({"INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,SQL,REPORTTYPE,MODULEID,ORDERNO) VALUES "
                 "('" + Cat + "','','Kategori',NULL,0,0,0),"
                 "('" + Kasa + "','" + Cat + "','Kasa','SELECT 1 AS X, 2 AS Y',1,0,1)"});
    }
    void TearDown() override
    {
        UserLevel = savedLevel;
        if (auto* w = TFReportingToolMain::treeWindow())
            w->close();
        // Closing leaves the deletion to a posted event, and no event loop runs between tests.
        // Sending it here keeps an old window from being found by the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TFReportingToolMain* treeWindow()
    {
        TFReportingToolMain* w = TFReportingToolMain::ShowReports(&db, 0, QStringLiteral("RAVUVIRIVA"), nullptr, "G1");
        // Focus changes take effect in the active window, and the context tabs follow the focus.
        QApplication::setActiveWindow(w);
        return w;
    }
    // A click on a tab's header, as the user makes it.
    static void click(TFReportingToolMain& w, int tab)
    {
        QTabBar* bar = w.ribbon->tabBar();
        // A hidden tab has no header to click, so the helper stops here rather than clicking at a
        // meaningless place.
        ASSERT_TRUE(w.ribbon->isTabShown(tab)) << tab;
        mouseClick(bar, bar->tabRect(tab).center());
    }
    static bool designPage(TFReportingToolMain& w) { return w.PC->currentWidget() == w.frmDesign1; }
};

TEST_F(ReportToolTabsTest, TheTreeMainTabNeedsALevelAboveTheSetting)
{
    struct Case {
        const char* setting; // empty: the default "4"
        int level;
        bool shown;
    };
    // The cases depend on their order. The stored setting stays from one case to the next, so the
    // two that rely on the default come first. The level must be above the setting, not equal to
    // it: 6 against "6" hides the tab and 7 shows it.
    for (const Case& c : {Case{"", 4, false}, Case{"", 5, true}, Case{"6", 6, false}, Case{"6", 7, true},
                          Case{"0", 1, true}}) {
        if (*c.setting)
            SetConfig(QStringLiteral("Sistem"), QStringLiteral("Yetki Seviyesinin Altında Kurulusu Gosterme"),
                      QString::fromLatin1(c.setting));
        // Set before the window is built, and each case builds its own window.
        UserLevel = c.level;
        TFReportingToolMain w;
        EXPECT_EQ(w.ribbon->isTabShown(w.rTabTreeMain), c.shown) << c.setting << " " << c.level;
        EXPECT_EQ(w.ribbon->tabBar()->tabText(w.rTabTreeMain), "Tasarım");
    }
}

TEST_F(ReportToolTabsTest, EachTabShowsItsPage)
{
    TFReportingToolMain* w = treeWindow();
    for (int tab : {w->rTabTree, w->rTabDesign, w->rTabGridTasarim, w->rTabTreeDesign})
        w->ribbon->setTabVisible(tab, true);
    // A tab that belongs to a context is shown when both the tab and its context are visible, so
    // the loop above is not enough for these two.
    w->ribbon->setContextVisible(w->rContextGrid, true);
    w->ribbon->setContextVisible(w->rContextTree, true);
    struct Case {
        int tab;
        bool design; // the page after the click
    };
    // From "Servis" the design tab is free to take; "Tasarım" of the tree and "Servis" keep the page.
    click(*w, w->rTabServis);
    // The order matters, since two of the tabs keep whatever page is there. Servis follows the
    // design tab and so still shows the design page; the tree's main tab follows the tree's design
    // tab and so still shows the tree.
    for (const Case& c : {Case{w->rTabDesign, true}, Case{w->rTabServis, true}, Case{w->rTabTreeDesign, false},
                          Case{w->rTabTreeMain, false}, Case{w->rTabGridTasarim, true}, Case{w->rTabTree, false}}) {
        click(*w, c.tab);
        EXPECT_EQ(w->ribbon->currentTab(), c.tab);
        EXPECT_EQ(designPage(*w), c.design) << w->ribbon->tabBar()->tabText(c.tab).toStdString();
    }
}

TEST_F(ReportToolTabsTest, FromTheReportTabOnlyEditingOrANewReportOpensTheDesignTab)
{
    TFReportingToolMain* w = treeWindow();
    w->ribbon->setTabVisible(w->rTabTree, true);
    w->ribbon->setTabVisible(w->rTabDesign, true);
    click(*w, w->rTabTree);
    ASSERT_EQ(w->ribbon->currentTab(), w->rTabTree);

    click(*w, w->rTabDesign); // refused: nothing is being designed
    EXPECT_EQ(w->ribbon->currentTab(), w->rTabTree);
    EXPECT_FALSE(designPage(*w));

    QTreeWidget* tree = w->frmTree1->TTree;
    // The category is the one top item and Kasa its first child, so the edit command below works
    // on Kasa.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    w->frmTree1->AEditReport->trigger(); // "Raporu Düzenle"
    EXPECT_EQ(w->ribbon->currentTab(), w->rTabDesign);
    EXPECT_TRUE(designPage(*w));
    // The title shows that the selected report was loaded, not merely that the page changed.
    EXPECT_EQ(w->frmDesign1->txtReportTitle->text(), "Kasa");

    click(*w, w->rTabTree);
    EXPECT_FALSE(designPage(*w));
    click(*w, w->rTabDesign); // the edit is over: refused again
    EXPECT_EQ(w->ribbon->currentTab(), w->rTabTree);

    w->frmTree1->ANewReport->trigger(); // "Yeni Rapor Ekle"
    EXPECT_EQ(w->ribbon->currentTab(), w->rTabDesign);
    EXPECT_TRUE(designPage(*w));
    EXPECT_EQ(w->frmDesign1->txtReportTitle->text(), "Yeni Rapor");
}

TEST_F(ReportToolTabsTest, TheGridContextFollowsTheFocusInTheDesignWindow)
{
    auto report = newReport(QStringLiteral("SELECT 1 AS X, 2 AS Y"));
    // DesignReport blocks in a modal loop. The first function runs while that window is open and
    // must close it; the second one opens it.
    whileModal(
        [&](QWidget& shown) {
            auto* w = qobject_cast<TFReportingToolMain*>(&shown);
            ASSERT_NE(w, nullptr);
            Ribbon* r = w->ribbon;
            QApplication::setActiveWindow(w);
            EXPECT_EQ(r->contextCaption(r->tabContext(w->rTabGridTasarim)), "Tasarım Yardımcısı");
            // The tab's own switch is on, yet the tab is not shown, because its context is still
            // off.
            EXPECT_TRUE(r->isTabVisible(w->rTabGridTasarim));
            EXPECT_FALSE(r->isTabShown(w->rTabGridTasarim)); // until the grid has the focus
            EXPECT_EQ(r->currentTab(), w->rTabDesign);

            ASSERT_NE(w->frmDesign1->gridView(), nullptr);
            // Focus in the grid's table turns the context on, which makes the tab available to
            // click.
            w->frmDesign1->gridView()->table()->setFocus();
            EXPECT_TRUE(r->isTabShown(w->rTabGridTasarim));
            click(*w, w->rTabGridTasarim);
            EXPECT_TRUE(designPage(*w));

            w->txtColCaption->setFocus(); // typing a caption keeps the context
            EXPECT_EQ(QApplication::focusWidget(), w->txtColCaption);
            EXPECT_TRUE(r->isTabShown(w->rTabGridTasarim));

            w->frmDesign1->txtReportTitle->setFocus(); // leaving the grid
            EXPECT_FALSE(r->isTabShown(w->rTabGridTasarim));
            // The tab that was current has just been hidden, so the ribbon has to fall back to the
            // design tab.
            EXPECT_EQ(r->currentTab(), w->rTabDesign);
            // Ends the modal loop; without it DesignReport would not return.
            w->reject();
        },
        [&] { TFReportingToolMain::DesignReport(report.get(), QStringLiteral("RAVUVIRIVA")); });
}

TEST_F(ReportToolTabsTest, TheColumnCaptionFollowsEveryKeystrokeAndIsSaved)
{
    auto report = newReport(QStringLiteral("SELECT 1 AS X, 2 AS Y"));
    // Set before the window opens, so that the output box has a value to show and the save at the
    // end has one to write.
    report->SetDefaultReportType(TVlmReportTypes::tvlmRTExcel);
    report->SetDesigned(false);
    QStringList captions;
    whileModal(
        [&](QWidget& shown) {
            auto* w = qobject_cast<TFReportingToolMain*>(&shown);
            ASSERT_NE(w, nullptr);
            TfrmDesign* d = w->frmDesign1;
            EXPECT_EQ(w->cbDefaultOutput->currentText(), "Excel");
            d->gridView()->table()->setFocus();
            // Moves from the first column, X, to the second, so the caption box now edits Y.
            d->AFocusNextColumn->trigger();
            EXPECT_EQ(w->txtColCaption->text(), "Y");
            w->txtColCaption->setFocus();
            // With the old caption selected, the first key replaces it; otherwise the captions
            // would start with YT and not with T.
            w->txtColCaption->selectAll();
            for (const QChar ch : QStringLiteral("Tutar")) {
                // The key code is 0 because a line edit inserts the text of the event; the letter
                // is carried there.
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(w->txtColCaption, &key);
                // Read after each single key, so a caption that was taken over only when the box
                // loses the focus would fail the comparison below.
                captions << d->gridView()->columns()[1].caption;
            }
            EXPECT_TRUE(d->ASaveReport->isEnabled());
            d->ASaveReport->trigger();
            w->reject();
        },
        [&] { TFReportingToolMain::DesignReport(report.get(), QStringLiteral("RAVUVIRIVA")); });
    // Checked outside the modal loop: five keys must have given five growing captions.
    EXPECT_EQ(captions, (QStringList{"T", "Tu", "Tut", "Tuta", "Tutar"}));
    const QString guid = reportGuidText(report->ReportId());
    // The report's own row is read back, which shows that the caption went into the stored grid
    // design and not just into the open window.
    EXPECT_TRUE(stored("GRIDDESIGN", guid).toString().contains("Caption=Tutar")) << stored("GRIDDESIGN", guid).toString().toStdString();
    EXPECT_EQ(stored("DEFAULTFORMAT", guid).toInt(), int(TVlmReportTypes::tvlmRTExcel));
}

TEST_F(ReportToolTabsTest, TheTreeContextFollowsTheFocusButItsTabStaysHiddenInTreeMode)
{
    TFReportingToolMain* w = treeWindow();
    Ribbon* r = w->ribbon;
    // Both contexts carry the same caption, so they are told apart by their numbers.
    EXPECT_EQ(r->tabContext(w->rTabTreeDesign), w->rContextTree);
    EXPECT_NE(w->rContextTree, w->rContextGrid);
    w->frmTree1->TTree->setFocus();
    EXPECT_TRUE(r->isContextVisible(w->rContextTree));
    EXPECT_FALSE(r->isContextVisible(w->rContextGrid));
    EXPECT_FALSE(r->isTabShown(w->rTabTreeDesign)); // the window hid the tab itself
    // The button belongs to neither the tree nor the grid, so the context goes off.
    w->btnReport->setFocus();
    EXPECT_FALSE(r->isContextVisible(w->rContextTree));
}

TEST(RibbonTest, ALongStripScrollsInsteadOfWideningTheWindow)
{
    QWidget window;
    Ribbon* r = new Ribbon(&window);
    QList<QAction*> actions;
    // Thirty long captions need far more than the 400 pixels given below.
    for (int i = 0; i < 30; ++i)
        actions << new QAction(QStringLiteral("Varsayılan Tasarımı Oluştur %1").arg(i), &window);
    const int tab = r->addTab(QStringLiteral("rTabUzun"), QStringLiteral("Uzun"));
    r->addGroup(tab, QStringLiteral("grpUzun"), QStringLiteral("Uzun"), actions);
    // The minimum width must not grow with the buttons, or the window could not be made narrower
    // than the whole strip.
    EXPECT_LT(r->minimumSizeHint().width(), 400);
    r->resize(400, r->sizeHint().height());
    // The layout and the scroll range are worked out once the window is shown.
    window.show();
    QToolButton* last = r->buttonOf(actions.last());
    ASSERT_NE(last, nullptr);
    // A scroll area holds its content inside a viewport: the page's parent is the viewport, and
    // the parent of that is the scroll area.
    auto* scroll = qobject_cast<QScrollArea*>(r->findChild<QWidget*>(QStringLiteral("rTabUzun"))->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    // A range above 0 means that the strip is wider than the part in view.
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    scroll->ensureWidgetVisible(last); // the last button can be reached
    // The visible region is empty for a widget scrolled out of view, so a width above 0 proves
    // that part of the button can be seen.
    EXPECT_TRUE(last->visibleRegion().boundingRect().width() > 0);
}

} // namespace
} // namespace velmora::test
