// The report preview window: a run shown as a grid read in pages with its count, the grid's
// filter and sort as SQL, the run types, the tabs and pages, filtering again.
#include "PreviewWindowFixture.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Shows the same report first with a key and then without one. Both runs read in pages through the
// window's own data set, to which the grid is bound directly; the key decides how the pages are
// found and whether the grid mode action is offered.
TEST_F(ReportPreviewWindowTest, EveryReportIsReadInPagesAKeyedOneByItsKey)
{
    report->SetKeyFields(QStringLiteral("ID"));
    TFReportingToolPreview& keyed = show();
    EXPECT_TRUE(keyed.isKeyed());
    EXPECT_EQ(keyed.gridView()->dataSet(), keyed.QAdo());
    EXPECT_TRUE(keyed.QAdo()->readsInPages());
    EXPECT_EQ(keyed.QAdo()->pageKeyFields(), QStringLiteral("ID"));
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(keyed.action(QStringLiteral("AGridMode"))->isVisible());
    delete window.data();

    report->SetKeyFields(QString());
    TFReportingToolPreview& plain = show();
    EXPECT_EQ(plain.gridView()->dataSet(), plain.QAdo());
    EXPECT_TRUE(plain.QAdo()->readsInPages());
    // With no key fields to continue from, the pages are still read, by the variant that needs no
    // key.
    EXPECT_TRUE(plain.QAdo()->pagesWithoutKey());
    EXPECT_EQ(ids().size(), 4);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Satışlar"));
    // Grid mode off: every row in memory.
    plain.action(QStringLiteral("AGridMode"))->trigger();
    // Grid mode is what keeps the data set in pages, so switching it off must change both answers
    // while the rows stay the same.
    EXPECT_FALSE(plain.gridMode());
    EXPECT_FALSE(plain.QAdo()->readsInPages());
    EXPECT_EQ(ids().size(), 4);
}

TEST_F(ReportPreviewWindowTest, TheRecordCounterShowsTheResultsCount)
{
    // D holds the ten digits, and its cross joins count 0 to 2999. That adds 3000 rows with ID 10
    // to 3009, clear of the four rows already there, and TUTAR repeats 0 to 9, so TUTAR = 3
    // matches one new row in ten.
    env.run({QStringLiteral("CREATE TABLE D (N INT)"),
             QStringLiteral("INSERT INTO D VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"),
             QStringLiteral("INSERT INTO T_SATIS (ID, ADI, TUTAR) SELECT 10 + A.N + 10 * B.N + 100 * C.N + 1000 * E.N, "
                            "'Ad ' + CAST(A.N + 10 * B.N + 100 * C.N AS NVARCHAR(10)), A.N "
                            "FROM D A CROSS JOIN D B CROSS JOIN D C CROSS JOIN D E WHERE E.N < 3")});
    // The expected count comes from a statement of its own and not from the window, so a wrong
    // count in the window cannot confirm itself.
    const auto sqlCount = [&](const QString& where) {
        return db.execute(QStringLiteral("SELECT COUNT(*) FROM T_SATIS WHERE ") + where).rows.front().value(0).toInt();
    };
    for (const char* keys : {"", "ID"}) {
        report->SetKeyFields(QString::fromLatin1(keys));
        TFReportingToolPreview& w = show();
        DataSet& data = *w.gridData();
        // The count arrives after the rows are shown, so the counter may be read only once it is
        // no longer pending. The same wait is needed after each change of filter.
        ASSERT_TRUE(settle([&] { return !data.countPending(); })) << keys;
        EXPECT_EQ(counter(), QStringLiteral("1 / %1").arg(sqlCount(QStringLiteral("1=1")))) << keys;
        filter(filterOf({criterion("TUTAR", "=", 3.0)}));
        ASSERT_TRUE(settle([&] { return !data.countPending(); })) << keys;
        const int matching = sqlCount(QStringLiteral("TUTAR = 3"));
        // Filtering puts the cursor back on the first row, and the total is now that of the
        // filtered result.
        EXPECT_EQ(counter(), QStringLiteral("1 / %1").arg(matching)) << keys;
        // The last row is the result's last, at once.
        w.gridView()->navigator()->button(RowNavigator::Step::Last)->click();
        // One argument fills both places, so the row number must equal the total without any
        // further waiting.
        EXPECT_EQ(counter(), QStringLiteral("%1 / %1").arg(matching)) << keys;
        delete window.data();
    }
}

// Two program dates are stored so that taking the latest can be told from taking just any: BUGUN
// is replaced by a subquery for the maximum, here 10 February, and only rows 3 and 4 are that
// late.
TEST_F(ReportPreviewWindowTest, BugunRunsAsTheLatestProgramDate)
{
    env.run({QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-10 00:00:00')"),
             QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-02-10 00:00:00')")});
    report->SetReportSql(QStringLiteral("SELECT * FROM T_SATIS WHERE TARIH>=BUGUN"));
    TFReportingToolPreview& w = show();
    // The report's lines keep their line ends, so a closing comment cannot swallow a wrapping.
    EXPECT_EQ(w.FinalSql(), QStringLiteral("SELECT * FROM T_SATIS WHERE TARIH>=(SELECT MAX(P.TARIH) FROM PTARIH AS P)\r\n"));
    EXPECT_EQ(ids(), (QList<int>{3, 4}));
}

TEST_F(ReportPreviewWindowTest, TheDesignsSortWrapsTheFinalSqlOnce)
{
    {
        // A throwaway grid is used only to write a design with a sort into the report. The block
        // destroys it and its data set before the report runs. The data set is opened first, as
        // column() has to find ADI.
        DataSet data;
        data.setConnection(&db);
        data.setCommandText(QString::fromLatin1(kSql));
        data.open();
        GridView view;
        view.setDataSet(&data);
        view.column(QStringLiteral("ADI"))->sortOrder = SortDirection::Ascending;
        view.column(QStringLiteral("ADI"))->sortIndex = 0;
        SaveGridDesign(&view, *report);
    }
    TFReportingToolPreview& w = show();
    // The design's sort becomes part of the final SQL itself. The report's line end stays inside
    // the brackets, ahead of the closing one.
    EXPECT_EQ(w.FinalSql(), QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM T_SATIS\r\n) T ORDER BY ADI"));
    // The grid does not take over the design's sort as its own. If it did, the statement would be
    // wrapped and ordered a second time.
    EXPECT_EQ(w.GridOrder(), QString());
    EXPECT_EQ(ids().front(), 1);
}

TEST_F(ReportPreviewWindowTest, TheGridDesignIsReadOnceAndShowsOverTheFieldsRead)
{
    // TUTAR first with a footer sum, a column the result lacks, and a key at SAAT that cannot
    // be read: the columns read before it stay.
    report->GridDesign() = QByteArray("[TUTAR]\r\nIndex=0\r\nCaption=Tutar\r\nSummary.FooterKind=1\r\n"
                                      "[YOK]\r\nIndex=1\r\n[SAAT]\r\nVisible=2\r\n");
    TFReportingToolPreview& w = show();
    // The filter frame and the window read the design once each.
    EXPECT_EQ(env.prompter().shownTexts(), QStringList(2, QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : SAAT")));
    GridView& view = *w.gridView();
    QStringList fields;
    for (const GridColumn& column : view.columns())
        fields.append(column.fieldName);
    // The design yields TUTAR and YOK before it fails at SAAT. YOK is dropped because the result
    // has no such field, and the fields the design never reached are added, which makes five.
    EXPECT_EQ(fields.size(), 5) << fields.join(u',').toStdString();
    EXPECT_EQ(fields.front(), QStringLiteral("TUTAR"));
    EXPECT_FALSE(fields.contains(QStringLiteral("YOK")));
    EXPECT_EQ(view.columns().front().caption, QStringLiteral("Tutar"));
    EXPECT_EQ(view.columns().front().footerKind, SummaryKind::Sum);
    // The filter row must have an editor for each column, those added from the result included.
    for (int c = 0; c < fields.size(); ++c)
        EXPECT_NE(view.filterRow()->editor(c), nullptr) << c;
    // The footer's sum arrives later than the rows; until then its value is invalid and must not
    // be compared.
    ASSERT_TRUE(settle([&] { return view.footerValue(QStringLiteral("TUTAR")).isValid(); }));
    EXPECT_DOUBLE_EQ(view.footerValue(QStringLiteral("TUTAR")).toDouble(), 521.0);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(ReportPreviewWindowTest, TypeOneShowsThePrintPreviewAndLeavesNoWindow)
{
    EXPECT_EQ(TFReportingToolPreview::ShowReport(report, nullptr, TVlmReportTypes::tvlmRTGridPre, true), nullptr);
    EXPECT_EQ(printPreviews, 1);
    // The cast gives null for other kinds of widget, so this fails only if a preview window was
    // left behind.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFReportingToolPreview*>(top), nullptr);
    EXPECT_NE(report, nullptr); // the caller keeps its definition
}

// Each case turns grid criteria into a condition, compares its text where one is given, and then
// checks the rows that the database returns for it.
TEST_F(ReportPreviewWindowTest, TheGridsFilterGoesToSql)
{
    TFReportingToolPreview& w = show();
    w.gridView()->column(QStringLiteral("SAAT"))->properties.displayFormat = QStringLiteral("hh:mm");
    // Without a filter or a sort the statement is not wrapped; it is the final SQL and one
    // trailing blank.
    EXPECT_EQ(w.QAdoStatement(), w.FinalSql() + u' ');
    EXPECT_EQ(w.FinalSql(), report->GetSql());

    struct Case {
        const char* name;
        FilterCriteria criteria;
        QString condition; // empty: not compared
        QList<int> rows;
    };
    // Equality on a text field becomes a prefix search, numbers compare as they are, and a quote
    // inside a text is doubled. In "not or", the name removes rows 3 and 4 and the amount of 20
    // removes row 2, which leaves row 1.
    const std::vector<Case> cases{
        {"prefix", filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}), QStringLiteral(" (ADI  LIKE  'Ali%')"), {1, 2}},
        {"number", filterOf({criterion("TUTAR", "=", 100.5)}), QStringLiteral(" (TUTAR = 100.5)"), {1, 3}},
        {"not or",
         filterOf({criterion("ADI", "=", QStringLiteral("Veli")), criterion("TUTAR", "=", 20.0)}, FilterListOperator::OrNot),
         QStringLiteral("NOT ( (ADI  LIKE  'Veli%') OR  (TUTAR = 20))"), {1}},
        {"hour and minute", filterOf({criterion("SAAT", "=", QTime(14, 30))}), QString(), {1, 3}},
        {"between days", filterOf({criterion("TARIH", "BETWEEN", QVariantList{QDate(2024, 1, 1), QDate(2024, 1, 31)})}),
         QString(), {1, 2}},
        {"quote", filterOf({criterion("ADI", "=", QStringLiteral("O'B"))}), QStringLiteral(" (ADI  LIKE  'O''B%')"), {}},
        {"none", FilterCriteria(), QString(), {1, 2, 3, 4}},
    };
    // Each filter replaces the one before it. The case without criteria must stay last, as the two
    // checks after the loop expect the filter to be gone.
    for (const Case& c : cases) {
        filter(c.criteria);
        if (!c.condition.isEmpty()) {
            EXPECT_EQ(w.GridFilter(), c.condition) << c.name;
        }
        EXPECT_EQ(ids(), c.rows) << c.name;
    }
    EXPECT_EQ(w.GridFilter(), QString());
    EXPECT_EQ(w.QAdoStatement(), w.FinalSql() + u' ');
}

TEST_F(ReportPreviewWindowTest, AGridFilterThatCannotBeSqlIsShownAndNeverShowsEveryRow)
{
    TFReportingToolPreview& w = show();
    w.gridView()->column(QStringLiteral("SAAT"))->properties.displayFormat = QStringLiteral("hh:mm");
    // A working filter is set first, so that the refusal below has something to fall back on. With
    // none in use, keeping the old filter and showing every row would look the same.
    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    const QString inUse = w.GridFilter();
    // The text is no number, so it cannot be compared with TUTAR. One message names the column,
    // and both the condition and the rows stay those of the filter before.
    filter(filterOf({criterion("TUTAR", "=", QStringLiteral("abc"))}));
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().front().contains(QLatin1String("TUTAR")))
        << env.prompter().shownTexts().front().toStdString();
    EXPECT_EQ(w.GridFilter(), inUse);
    EXPECT_EQ(ids(), (QList<int>{1, 2}));
    // Midnight is a time of its own.
    filter(filterOf({criterion("SAAT", "=", QTime(0, 0))}));
    // A zero time must not be taken for an empty value, which would drop the condition and return
    // all four rows.
    EXPECT_EQ(ids(), QList<int>{4});
}

TEST_F(ReportPreviewWindowTest, TwoSortColumnsOrderTheStatement)
{
    TFReportingToolPreview& w = show();
    GridView& view = *w.gridView();
    // A click with false sorts by that column alone; with true the column joins the sort. The
    // second click on TUTAR turns it to descending.
    view.titleClicked(view.columnIndex(QStringLiteral("ADI")), false);
    view.titleClicked(view.columnIndex(QStringLiteral("TUTAR")), true);
    view.titleClicked(view.columnIndex(QStringLiteral("TUTAR")), true);
    EXPECT_EQ(w.GridOrder(), QStringLiteral("ADI,TUTAR DESC"));
    // ADI comes first, so rows 1 and 2 stay ahead of the two Veli rows. Among those, row 4 leads
    // with the larger amount: the sum of 521 less 100.5, 20 and 100.5 leaves it 300, against 100.5
    // in row 3.
    EXPECT_EQ(ids(), (QList<int>{1, 2, 4, 3}));
}

TEST_F(ReportPreviewWindowTest, ARejectedFilterIsShownAndTheFilterInUseStays)
{
    TFReportingToolPreview& w = show();
    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    const QString inUse = w.GridFilter();
    // The value is fine here but the result has no such field. As with an unusable value, the user
    // gets a message and the earlier condition stays in force.
    filter(filterOf({criterion("YOK_BOYLE", "=", QStringLiteral("x"))}));
    EXPECT_FALSE(env.prompter().shownTexts().isEmpty());
    EXPECT_EQ(w.GridFilter(), inUse);
    EXPECT_EQ(ids(), (QList<int>{1, 2}));
}

TEST_F(ReportPreviewWindowTest, TheRibbonsTabsShowTheirPages)
{
    TFReportingToolPreview& w = show();
    Ribbon& ribbon = *w.ribbon();
    const QStringList tabs{QStringLiteral("Grid"), QStringLiteral("Çapraz"), QStringLiteral("Fast-Report"),
                           QStringLiteral("Velmora Excel")};
    ASSERT_EQ(ribbon.tabCount(), tabs.size());
    // The tab order is checked over all four, the hidden pivot tab included, since the page
    // constants are used as tab indexes.
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(ribbon.tabBar()->tabText(i), tabs.at(i));
    EXPECT_FALSE(ribbon.isTabVisible(TFReportingToolPreview::PagePivot));
    auto* gridTools = w.findChild<QWidget*>(QStringLiteral("SBarPanel3"));
    EXPECT_TRUE(gridTools->isVisible());
    for (const char* view : {"AView1", "AView2", "AView3", "AView4", "AView5"})
        EXPECT_FALSE(w.action(QLatin1String(view))->isVisible()) << view;

    // Choosing a tab also moves the page stack to the same index and hides the tools that belong
    // to the grid page.
    ribbon.setCurrentTab(TFReportingToolPreview::PageReport);
    EXPECT_EQ(w.findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex(), TFReportingToolPreview::PageReport);
    EXPECT_FALSE(gridTools->isVisible());
    // No stored design: the generated laser design comes.
    EXPECT_TRUE(w.action(QStringLiteral("ALaser"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("ACustom"))->isEnabled());
    // Choosing the tab is enough to prepare the report; the test makes no further call.
    EXPECT_GT(w.frxPreview1()->pageCount(), 0);
}

TEST_F(ReportPreviewWindowTest, APivotRunShowsTheGridAndThePivotPageStaysUnbound)
{
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTPivot);
    // A pivot run falls back to the grid page, since the pivot tab is hidden. The pivot grid
    // exists but has no model.
    EXPECT_EQ(w.ribbon()->currentTab(), TFReportingToolPreview::PageGrid);
    EXPECT_EQ(w.findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex(), TFReportingToolPreview::PageGrid);
    EXPECT_FALSE(w.ribbon()->isTabVisible(TFReportingToolPreview::PagePivot));
    EXPECT_EQ(ids().size(), 4);
    ASSERT_NE(w.pivotGrid(), nullptr);
    EXPECT_EQ(w.pivotGrid()->model(), nullptr);
}

TEST_F(ReportPreviewWindowTest, FilteringAgainRunsTheFilterFramesConditions)
{
    // Stands in for the user at the filter form: row 0 gets the field ADI and the value Veli, and
    // true means the form was accepted. It must be set before RefreshReport and serves both
    // windows below.
    TFReportingToolPreview::defaultSeams().showFilterForm = [](TfrmFilter* frame) {
        frame->setRowText(0, QStringLiteral("ADI"));
        SetFilterEditorText(frame->firstEditor(0), QStringLiteral("Veli"));
        return true;
    };
    report->SetKeyFields(QStringLiteral("ID"));
    TFReportingToolPreview& keyed = show();
    keyed.RefreshReport();
    // These conditions go into the report's own SQL, unlike the grid's filter, which is put around
    // the final SQL later.
    EXPECT_TRUE(keyed.FinalSql().contains(QStringLiteral("WHERE")));
    EXPECT_EQ(ids(), (QList<int>{3, 4}));
    delete window.data();

    // On the design page the generated design is made again over the new rows.
    report->SetKeyFields(QString());
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTDynLaser);
    // The search returns the page index, so 0 is a hit on the first page and -1 below means the
    // text is gone. Alim is in the unfiltered rows and does not match Veli.
    EXPECT_EQ(PageTextSearch::find(w.frxPreview1()->report(), QStringLiteral("Alim"), 0), 0);
    w.RefreshReport();
    EXPECT_EQ(PageTextSearch::find(w.frxPreview1()->report(), QStringLiteral("Alim"), 0), -1);
    EXPECT_EQ(PageTextSearch::find(w.frxPreview1()->report(), QStringLiteral("Veli"), 0), 0);
    EXPECT_EQ(ids(), (QList<int>{3, 4}));
    EXPECT_TRUE(w.action(QStringLiteral("ALaser"))->isChecked());
    EXPECT_EQ(w.frxPreview1()->pageCount(), 1);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 1 / 1"));
}

} // namespace
} // namespace velmora::test
