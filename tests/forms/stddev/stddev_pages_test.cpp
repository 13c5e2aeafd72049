/*
 * Checks how the list form's pages are chosen, removed, captioned and switched, from pure
 * decisions up to real widgets. The first two tests call static functions of StdDevPages with
 * plain values or a small data set. The later ones use PagesBench, which builds the widgets, opens
 * a list of KART and records the callbacks in a log. On the bench, openPages comes first and may
 * remove the record and detail pages, after which their pointers are null and the remaining steps
 * depend on what is left. The page change test skips openPages, so all three pages are still
 * there.
 */
#include "forms/stddev/StdDevPages.h"

#include "core/data/TDDSet.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/StdDevComponents.h"
#include "support/FsdmTestEnvironment.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// emptyPages works on a plain description of the pages, so the rules can be checked without
// building a widget.
TEST(StdDevPages, PagesWithNothingToShow)
{
    using P = StdDevPages::PageContents;
    struct Case {
        const char* name;
        P pages;
        bool detail, record;
    };
    P bare; // both pages, nothing on them
    bare.detailPage = bare.detailGrid = bare.recordPage = true;
    // Four is the count at which the record page still has no control of its own: the cases below
    // show that 5 keeps the page, while 0 leaves it empty just as 4 does.
    bare.recordControls = 4;
    // Each call changes a fresh copy of the bare description, so a case differs from it in one
    // field only and a failure points at that field.
    const auto with = [&bare](auto change) {
        P p = bare;
        change(p);
        return p;
    };
    // The two answers are independent. Naming a detail table makes only the detail answer false,
    // and a fifth control only the record answer. A default description, with no pages at all,
    // reports neither as empty, so nothing is removed twice.
    const Case cases[] = {
        {"bare form", bare, true, true},
        {"detail table named", with([](P& p) { p.detailTable = true; }), false, true},
        {"detail grid bound", with([](P& p) { p.detailData = true; }), false, true},
        {"detail grid gone", with([](P& p) { p.detailGrid = false; }), false, true},
        {"pages already removed", P{}, false, false},
        {"record page kept", with([](P& p) { p.recordPageKept = true; }), true, false},
        {"a control of its own", with([](P& p) { p.recordControls = 5; }), true, false},
        {"fewer than its parts", with([](P& p) { p.recordControls = 0; }), true, true},
        {"labels shown", with([](P& p) { p.recordLabelsShown = true; }), true, false},
    };
    for (const Case& c : cases) {
        const StdDevPages::EmptyPages empty = StdDevPages::emptyPages(c.pages);
        EXPECT_EQ(empty.detail, c.detail) << c.name;
        EXPECT_EQ(empty.record, c.record) << c.name;
    }
}

// The second row has NULL in ADI, which gives the case of a field that exists but has no value to
// show.
TEST(StdDevPages, RecordCaptionIsTheRowsValueElseTheRecordCaption)
{
    test::FsdmTestEnvironment env;
    env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
             "INSERT INTO KART VALUES ('A1', 'Merkez')", "INSERT INTO KART VALUES ('B2', NULL)"});
    env.db().open();
    TDDSet list(&env.db());
    list.eTableName = QStringLiteral("KART");
    list.eOrder = QStringLiteral("KODU");
    const QString card = QStringLiteral("Kart");

    // The list has its table and order but isn't open yet, so there is no row to read and the
    // given caption comes back.
    EXPECT_EQ(StdDevPages::recordCaption(QStringLiteral("ADI"), card, &list), card) << "closed list";
    EXPECT_EQ(StdDevPages::recordCaption(QStringLiteral("ADI"), card, nullptr), card) << "no list";
    list.open();
    struct Case {
        const char* field;
        bool lastRow;
        const char* shown;
    };
    // The field name is matched without regard to case: both ADI and adi give Merkez on the first
    // row. The NULL on the last row and the unknown field YOK both fall back to Kart.
    const Case cases[] = {
        {"ADI", false, "Merkez"}, {"adi", false, "Merkez"}, {"ADI", true, "Kart"},
        {"YOK", false, "Kart"},   {"", false, ""},
    };
    for (const Case& c : cases) {
        // The order on KODU makes A1 the first row and B2 the last, so lastRow picks the row with
        // the NULL.
        if (c.lastRow)
            list.last();
        else
            list.first();
        EXPECT_EQ(StdDevPages::recordCaption(QString::fromUtf8(c.field), card, &list), QString::fromUtf8(c.shown))
            << c.field << (c.lastRow ? " on an empty value" : "");
    }
}

// The pages over the list form's widgets, fields and a real list of KART, with no form class
// around them: the calls into the form's virtuals are written to a log.
struct PagesBench : QWidget, StdDevComponents, StdDevFields, test::IdleListForm {
    explicit PagesBench(test::FsdmTestEnvironment& env)
        : test::IdleListForm(Kind::StdDev)
    {
        // The widgets must be built before the data source can be given to DBG below.
        build(this);
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')"});
        // Database and table name are set before the open, since the query is made from them.
        tDBG->setDB(&env.db());
        tDBG->eTableName = QStringLiteral("KART");
        source.setDataSet(tDBG.get());
        dsDBG = &source;
        DBG->setDataSource(&source);
        tGrid = tDBG.get();
        tDBG->open();
        CTSG = QStringLiteral("Kartlar");
        CTSR = QStringLiteral("Kart");
        // CTSD holds a field name, not a text to show. With ADI and the only row A1, the record
        // caption becomes Merkez.
        CTSD = QStringLiteral("ADI");
    }
    // The body runs while source and the other bases still exist. QWidget is the first base and
    // would delete its children last, after the data source is gone, so the grid is detached and
    // PC deleted here.
    ~PagesBench() override
    {
        DBG->setDataSource(nullptr);
        delete PC;
        PC = nullptr;
    }

    DataSourceLink source;
    QStringList log;
    // The bench passes itself for the first four parts, so the pages work on the same widgets and
    // fields that the tests read. The three lambdas only write a word to the log.
    StdDevPages pages{{{*this, *this, *this, *this},
                       [this] { log << "filter"; },
                       [this] { log << "page"; },
                       [this] { log << "dates"; }}};
};

// At the show the pages with nothing to show go, and what the form then finds as the shown
// grid follows what is left.
TEST(StdDevPages, ShowRemovesEmptyPagesAndTheShownGridFollows)
{
    using Step = std::function<void(PagesBench&)>;
    // setUp runs on a built bench before openPages. The two flags tell which pages must survive
    // it.
    struct Case {
        const char* what;
        Step setUp;
        bool recordPage, detailPage;
    };
    const Case cases[] = {
        {"bare form", [](PagesBench&) {}, false, false},
        {"record page kept", [](PagesBench& b) { b.KayitSayfasiAktif = true; }, true, false},
        {"a control of its own on the record page", [](PagesBench& b) { new QLineEdit(b.Panel3); }, true, false},
        {"a detail table", [](PagesBench& b) { b.DETAYTABLO = QStringLiteral("KARTSATIR"); }, false, true},
    };
    for (const Case& c : cases) {
        // The bench creates KART itself, so each case needs its own environment: a second CREATE
        // TABLE in the same database would fail.
        test::FsdmTestEnvironment env;
        PagesBench bench(env);
        c.setUp(bench);
        bench.pages.openPages();
        // A removed page leaves null pointers for itself and its grid, which is why the steps
        // below test TSR and TSD before using them.
        EXPECT_EQ(bench.TSR != nullptr, c.recordPage) << c.what;
        EXPECT_EQ(bench.RDBD != nullptr, c.recordPage) << c.what;
        EXPECT_EQ(bench.TSD != nullptr, c.detailPage) << c.what;
        EXPECT_EQ(bench.DBD != nullptr, c.detailPage) << c.what;
        // The list page stays in every case, and each surviving page adds one. The bare form ends
        // with 1 page, the one with a detail table with 2.
        EXPECT_EQ(bench.PC->count(), 1 + c.recordPage + c.detailPage) << c.what;
        EXPECT_EQ(bench.PC->currentWidget(), bench.TSG) << c.what;
        EXPECT_EQ(bench.mnuFormCaption->text(), "Kartlar") << c.what;
        EXPECT_EQ(bench.log, QStringList{"filter"}) << c.what << ": the list is queried also when open";
        // Cleared so that the size checked at the end counts only the pages shown from here on.
        bench.log.clear();

        bench.pages.findActiveTable();
        EXPECT_EQ(bench.AktifTblView, bench.DBG) << c.what;
        EXPECT_EQ(bench.AktifTable, bench.tDBG.get()) << c.what;
        if (bench.TSR) {
            bench.pages.showRecord();
            EXPECT_EQ(bench.PC->currentWidget(), bench.TSR) << c.what;
            bench.pages.findActiveTable();
            // Here the active view falls back to the list's grid while AktifGrid becomes null, so
            // the two must not be taken as always set together.
            EXPECT_EQ(bench.AktifTblView, bench.DBG) << c.what << ": the record grid without data is hidden";
            EXPECT_EQ(bench.AktifGrid, nullptr) << c.what;
        }
        if (bench.TSD) {
            bench.pages.showDetail();
            EXPECT_EQ(bench.PC->currentWidget(), bench.TSD) << c.what;
            bench.pages.findActiveView();
            EXPECT_EQ(bench.AktifTblView, bench.DBD) << c.what;
            EXPECT_EQ(bench.AktifGrid, bench.cxStdDGrid) << c.what;
        }
        // The log got one entry for each page shown and none from looking up the active grid, so
        // its size equals the number of surviving pages.
        EXPECT_EQ(bench.log.size(), c.recordPage + c.detailPage) << c.what << ": each page shown runs PCChange";
    }
}

// A page change shows the list's switches and the date bar only where they apply and the
// page's caption: the list's, else the row's value of CTSD.
TEST(StdDevPages, PageChangeSetsSwitchesDateBarAndCaption)
{
    test::FsdmTestEnvironment env;
    PagesBench bench(env);
    // With this flag off the date bar is gone from the list but still shows on the detail page, as
    // the cases expect.
    bench.TarihFiltresiAktif = false;
    const QStringList switches{"AGruplama", "AAltBilgi", "AGrupAltBilgi", "AGFilitre"};
    struct Case {
        QWidget* page;
        bool listSwitches, dateBar;
        const char* caption;
    };
    // The list takes its own caption, Kartlar. The other two pages read ADI from the current row
    // and show Merkez.
    const Case cases[] = {
        {bench.TSD, false, true, "Merkez"},
        {bench.TSG, true, false, "Kartlar"},
        {bench.TSR, false, false, "Merkez"},
    };
    for (const Case& c : cases) {
        bench.PC->setCurrentWidget(c.page);
        // Called by hand after the page is set, in place of the form's own page handler.
        bench.pages.pageChanged();
        for (const QString& name : switches)
            EXPECT_EQ(bench.action(name)->isVisible(), c.listSwitches) << name.toStdString();
        // The bench is never shown, so isVisible would be false for the bar on every page.
        // isHidden tells whether it was hidden explicitly.
        EXPECT_EQ(!bench.PStdT->isHidden(), c.dateBar) << bench.PC->currentIndex();
        EXPECT_EQ(bench.mnuFormCaption->text(), c.caption) << bench.PC->currentIndex();
    }
}

} // namespace
} // namespace velmora
