/*
 * Checks how the list filter turns the date bar, the period menu, the tabs and the grid's sorting
 * into the condition and order of the list's query. Most tests use FilterBench, which supplies the
 * widgets and fields but only logs the calls back into the form, so a test sees exactly what the
 * filter asked for. The last test uses a real form and counts how often its overridden Filitrele
 * runs. All of them query the same three SANTRAL rows, two from March 2024 and one from February.
 */
#include "forms/stddev/StdDevListFilter.h"

#include "core/data/TDDSet.h"
#include "core/rights/FormGlobals.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/StdDevComponents.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/grid/FilterCriteria.h"
#include "support/FsdmTestEnvironment.h"
#include "support/QtPrint.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The list filter over the list form's widgets and fields and a real list of SANTRAL, with no
// form class around them: the calls back into the form are written to a log.
struct FilterBench : QWidget, StdDevComponents, StdDevFields, test::IdleListForm {
    explicit FilterBench(test::FsdmTestEnvironment& env)
        : test::IdleListForm(Kind::StdDev)
    {
        // The widgets must exist before the grid can be given its data source.
        build(this);
        tDBG->setDB(&env.db());
        tDBG->eTableName = QStringLiteral("SANTRAL");
        tDBG->eOrder = QStringLiteral("NO");
        TarihFilitrelemeAlani = QStringLiteral("TARIH");
        dsDBG = new DataSourceLink;
        dsDBG->setDataSet(tDBG.get());
        DBG->setDataSource(dsDBG);
    }
    ~FilterBench() override
    {
        // The views go before the source and the datasets they observe.
        delete PC;
        PC = nullptr;
        delete dsDBG;
    }

    QStringList log;
    // The bench passes itself four times, once for each part the filter works on. The two
    // callbacks stand for the form's Filitrele and its row counter; here they only write to the
    // log, so nothing reopens a list that the filter has closed.
    StdDevListFilter filter{{{*this, *this, *this, *this}, [this] { log << "filter"; }, [this] { log << "count"; }}};
};

class StdDevListFilterTest : public ::testing::Test {
protected:
    StdDevListFilterTest()
    {
        // Both are globals shared by the whole test program, so the destructor sets them back to
        // true for the tests that follow.
        RightsActive = false;
        MdiMode = false;
        env.run({"INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-03-12 00:00:00', '101')",
                 "INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-03-14 00:00:00', '201')",
                 "INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-02-10 00:00:00', '101')"});
    }
    ~StdDevListFilterTest() override
    {
        RightsActive = true;
        MdiMode = true;
    }
    test::FsdmTestEnvironment env;
};

TEST_F(StdDevListFilterTest, TheDateBarRestrictsTheListOnlyWhileItShowsItsDates)
{
    const struct {
        const char* what;
        bool dateFilterActive;
        bool barShown;
        QString condition;
        int rows;
    } cases[] = {
        {"the bar of a date-filtered list", true, true, "(TARIH BETWEEN '20240301' AND '20240331')", 2},
        {"the bar hidden, as on the record page", true, false, "", 3},
        {"a list without a date filter", false, true, "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterBench bench(env);
        bench.TarihFiltresiAktif = c.dateFilterActive;
        bench.show();
        // The bench is shown first, because Qt reports a child of a hidden window as not visible
        // whatever was set on it.
        bench.PStdT->setVisible(c.barShown);
        bench.filter.showRange({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        bench.filter.requery();
        // The lines below go through tGrid, so the test stops here if requery did not point it at
        // the list.
        ASSERT_EQ(bench.tGrid, bench.tDBG.get());
        EXPECT_EQ(bench.tGrid->eFilterUser, c.condition);
        EXPECT_EQ(bench.tGrid->recordCount(), c.rows);
        EXPECT_EQ(bench.log, QStringList{"count"}) << "the counter follows; the form's Filitrele is not run again";
    }
}

TEST_F(StdDevListFilterTest, FilterActionRequeriesWhatTheShownPageShows)
{
    const struct {
        const char* page;
        bool listOpen;
        int detailRows;
        QStringList log;
    } cases[] = {
        {"TSG", false, 3, {"filter"}},
        {"TSD", true, 4, {}},
        {"TSR", true, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        FilterBench bench(env);
        TDDSet detail(&env.db());
        detail.eTableName = QStringLiteral("SANTRAL");
        detail.open();
        bench.tDetay = &detail;
        bench.tDBG->open();
        // Inserted after both datasets were opened, so the row appears only in one that is queried
        // again. The detail count of 4 on its own page and 3 elsewhere rests on this.
        env.run({"INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-03-15 00:00:00', '301')"});
        bench.PC->setCurrentWidget(bench.findChild<QWidget*>(QLatin1String(c.page)));
        // On the list page the filter closes the list and leaves the reopening to the form, whose
        // callback only logs here. On the detail page it requeries the detail alone, and on the
        // record page nothing.
        bench.filter.refilter();
        EXPECT_EQ(bench.tDBG->isActive(), c.listOpen);
        EXPECT_EQ(detail.recordCount(), c.detailRows);
        EXPECT_EQ(bench.log, c.log);
        // The database is shared by the passes, so the extra row must go or the next detail would
        // start with four rows.
        env.run({"DELETE FROM SANTRAL WHERE ICHAT = '301'"});
    }
}

TEST_F(StdDevListFilterTest, PeriodsOfTheDateBar)
{
    // This range matches none of the periods, so a case that should change nothing can be told
    // from one that sets its dates.
    const QDate first(2024, 1, 10), last(2024, 1, 20);
    // The expected dates of today and this year rest on the environment's clock standing at 15
    // March 2024. An index outside the periods leaves caption, dates and log alone.
    const struct {
        const char* what;
        std::function<void(StdDevListFilter&)> act;
        QString caption; // empty: unchanged
        ListDateRange range;
        QStringList log;
    } cases[] = {
        {"this year", [](StdDevListFilter& f) { f.choosePeriod(4); }, "Bu Yıl", {{2024, 1, 1}, {2024, 12, 31}}, {"filter"}},
        {"today", [](StdDevListFilter& f) { f.choosePeriod(0); }, "Bugün", {{2024, 3, 15}, {2024, 3, 15}}, {"filter"}},
        {"an index past the list", [](StdDevListFilter& f) { f.choosePeriod(5); }, "", {first, last}, {}},
        {"a negative index", [](StdDevListFilter& f) { f.choosePeriod(-1); }, "", {first, last}, {}},
        {"the next-day button queries nothing", [](StdDevListFilter& f) { f.lastDateBeforeFirst(); }, "",
         {first, first.addDays(-1)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterBench bench(env);
        bench.filter.showRange({first, last});
        const QString before = bench.mnuDateSetter->text();
        c.act(bench.filter);
        EXPECT_EQ(bench.mnuDateSetter->text(), c.caption.isEmpty() ? before : c.caption);
        // For the next-day case the last date becomes 9 January, one day before the first, so the
        // bar holds a reversed range until it is changed again.
        EXPECT_EQ((ListDateRange{bench.SDTP1->date(), bench.SDTP2->date()}), c.range);
        EXPECT_EQ(bench.log, c.log);
    }
}

TEST_F(StdDevListFilterTest, SortingSkipsColumnsThatAreNoDataOfTheList)
{
    const struct {
        const char* what;
        std::vector<SortedColumn> columns;
        QString order;
        bool listOpen;
        QStringList log;
    } cases[] = {
        {"a calculated column alone keeps the order", {{"ETIKET", false, true}}, "NO", true, {}},
        {"a calculated column before a data column", {{"ETIKET", false, true}, {"TARIH", true, true}}, "TARIH DESC",
         false, {"filter"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterBench bench(env);
        TDDSet& list = *bench.tDBG;
        list.addField(QStringLiteral("NO"), FieldKind::Integer);
        list.addField(QStringLiteral("TARIH"), FieldKind::DateTime);
        // ETIKET is calculated and no column of SANTRAL, so it must not get into the query's
        // order. Alone it leaves NO in place and the list open; before TARIH it is passed over,
        // and the order becomes TARIH DESC.
        list.addField(QStringLiteral("ETIKET"), FieldKind::String, 20, FieldRole::Calculated);
        // The filter reads the sorted columns from the grid, so they are set before it is told of
        // the change.
        bench.DBG->setSortedColumns(c.columns);
        bench.filter.sortingChanged();
        EXPECT_EQ(list.eOrder, c.order);
        EXPECT_EQ(list.isActive(), c.listOpen) << "a closed list is opened first";
        EXPECT_EQ(bench.log, c.log);
    }
}

// A descendant that counts the runs of its own Filitrele.
class FSayan : public TFStdDev {
public:
    // The name, which matches FSAYAN in the FORMLAR row apart from case, and the table are set
    // before FormCreate, which builds the form from them.
    FSayan() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FSayan"));
        setWindowTitle(QStringLiteral("Santral"));
        tDBG->eTableName = QStringLiteral("SANTRAL");
        FormCreate();
    }
    // Counts first and then runs the inherited code, so the list is really queried and the final
    // checks see its rows.
    void Filitrele() override
    {
        ++runs;
        TFStdDev::Filitrele();
    }
    int runs = 0;
};

TEST_F(StdDevListFilterTest, EveryRestrictionRunsADescendantsFilitreleOnce)
{
    env.run({"INSERT INTO FORMLAR (FORMADI, CAPTION, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, TABALAN, TABS) VALUES "
             "('FSAYAN', 'Santral', 1000, 'Santral', 'Santral', 'Santral', 'ICHAT', '1 101' || char(13) || char(10) "
             "|| '2 201')"});
    FSayan form;
    // Two lines give three tabs, so the form adds one of its own. Index 1, used below, is the tab
    // of 101.
    ASSERT_EQ(form.TabG->count(), 3);
    // The steps act on one form in this order and their effects add up, so the checks after the
    // loop see the tab and the sorting together.
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"the filter action", [&] { form.action(QStringLiteral("AFilitre"))->trigger(); }},
        {"a period of the date menu", [&] { form.mnuDatePeriods->actions().at(2)->trigger(); }},
        {"this month's button", [&] { form.findChild<QAction*>(QStringLiteral("BBBuay"))->trigger(); }},
        {"a tab", [&] { form.TabG->setCurrentIndex(1); }},
        {"the grid's sorting", [&] { form.DBG->setSortedColumns({{QStringLiteral("ICHAT"), true, true}}); }},
        {"the grid's filter", [&] { emit form.DBG->filterChanging(FilterCriteria()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the difference is compared, because creating the form and the earlier steps may
        // have run Filitrele too. A step that ran it twice would query the list twice.
        const int before = form.runs;
        c.act();
        EXPECT_EQ(form.runs - before, 1);
    }
    EXPECT_EQ(form.TabFilitresi, "ICHAT='101'");
    EXPECT_EQ(form.tGrid->eOrder, "ICHAT DESC");
    // Both rows with 101 are there, the February one included: the periods chosen above move the
    // dates but do not restrict this form's list.
    EXPECT_EQ(form.tGrid->recordCount(), 2);
}

} // namespace
} // namespace velmora
