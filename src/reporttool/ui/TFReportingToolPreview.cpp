/*
 * Runs a report definition and shows its rows in a window with grid, report and Excel pages.
 * ShowReport makes a ReportRun, and prepare builds filter, grid and data from it in a fixed order
 * before the window is seen. From then on wire's connections send commands to the helpers for
 * design pages, views and outputs, while filters and sorts made in the grid go to the run. The run
 * owns the definition and the data set, so the grid and the filter frame, which refer to them, are
 * taken down before it. Closing during a preparation is put off until the preview reports that it
 * has stopped.
 */
#include "reporttool/ui/TFReportingToolPreview.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/RowNavigator.h"
#include "platform/report/ui/ReportPreview.h"
#include "reporttool/PreviewStatements.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportRun.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/PreviewControls.h"
#include "reporttool/ui/PreviewDesignPage.h"
#include "reporttool/ui/PreviewOutputs.h"
#include "reporttool/ui/PreviewViews.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TfrmFilter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableView>

namespace velmora {

// The one shared set of replaceable calls, made on first use. A window copies it when it is built,
// so a change here reaches windows made later and not those already open.
TFReportingToolPreview::Seams& TFReportingToolPreview::defaultSeams()
{
    static Seams seams;
    return seams;
}

TFReportingToolPreview::TFReportingToolPreview(QWidget* parent) : TFormML(parent)
{
    seams = defaultSeams();
    setObjectName(QStringLiteral("FReportingToolPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 700);
    // The controls come first: the helpers are built on this window, and wire looks up actions and
    // signals in m_c.
    m_c = std::make_unique<PreviewControls>(*this);
    m_c->ribbon->setTabVisible(PagePivot, false);
    m_designPage = std::make_unique<PreviewDesignPage>(*this);
    m_views = std::make_unique<PreviewViews>(*this);
    m_outputs = std::make_unique<PreviewOutputs>(*this);
    wire();
}

// The order follows who refers to whom: outputs first, then the grid view, then the filter frame,
// and last the run with its definition and data set.
TFReportingToolPreview::~TFReportingToolPreview()
{
    m_outputs.reset();
    // The view goes before the data set it shows, the filter frame before the definition.
    if (FGridView)
        FreeGridView(FGridView);
    if (FFilter)
        FFilter->FreeAll();
    FFilter.reset();
    m_run.reset();
}

void TFReportingToolPreview::wire()
{
    // The name is turned into a string and looked up during the call, so the pointer need not
    // outlive it. The command is copied into the connection and runs inside guarded, so that no
    // exception leaves a Qt slot.
    const auto on = [this](const char* name, auto command) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, command] { guarded([&] { command(); }); });
    };
    on("ADesign", [this] { DesignCommand(); });
    on("ARefresh", [this] { RefreshReport(); });
    on("APreview", [this] { m_outputs->PreviewCommand(); });
    on("APrint", [this] { m_outputs->PrintCommand(); });
    on("AExcel", [this] { m_outputs->ExcelCommand(); });
    on("AHtml", [this] { m_outputs->HtmlCommand(); });
    on("APdf", [this] { m_outputs->PdfCommand(); });
    on("APageSetup", [this] { m_outputs->PageSetupCommand(); });
    on("ASaveView", [this] { m_views->SaveViewCommand(); });
    on("AClose", [this] { close(); });
    // The bytes behind constData belong to a temporary that lives until the end of this statement,
    // which is long enough because on() does not keep the name. The number n is captured by value,
    // so AView3 restores view 3 after the loop has ended.
    for (int n = 1; n <= 5; ++n)
        on(QStringLiteral("AView%1").arg(n).toLatin1().constData(), [this, n] { m_views->RestoreView(n); });
    on("ACustom", [this] { m_designPage->RunCustomDesign(); });
    on("ALaser", [this] { m_designPage->RunDynamic(false); });
    on("ADotMatrix", [this] { m_designPage->RunDynamic(true); });
    on("AStop", [this] { m_designPage->Stop(); });
    on("AMail", [this] { m_outputs->MailCommand(); });
    on("AFirstPage", [this] { m_designPage->GoToPage(1); });
    // GoToPage gets the plain sum, without a check here: on page 1 this command asks for page 0,
    // and the next-page command on the last page asks for one past it.
    on("APriorPage", [this] { m_designPage->GoToPage(m_designPage->currentPage() - 1); });
    on("ANextPage", [this] { m_designPage->GoToPage(m_designPage->currentPage() + 1); });
    on("ALastPage", [this] { m_designPage->GoToPage(frxPreview1()->pageCount()); });
    on("AZoomIn", [this] { m_designPage->zoomBy(1); });
    on("AZoomOut", [this] { m_designPage->zoomBy(-1); });
    on("AReloadExcel", [this] { m_outputs->LoadExcelPage(true); });
    on("ASaveExcel", [this] { m_outputs->SaveExcelCommand(); });
    on("AHideColumns", [this] { HideAllColumns(); });
    on("AShowColumns", [this] { ShowAllColumns(); });
    on("ABestFit", [this] { BestFitColumns(); });
    connect(action(QStringLiteral("AGridMode")), &QAction::toggled, this, guard([this](bool on) { SetGridMode(on); }));
    connect(m_c->ribbon, &Ribbon::currentChanged, this, guard([this](int tab) { ShowPage(tab); }));
    // Carries the start and end of a preparation to busyChanged, which also completes a close that
    // was put off.
    connect(m_c->frxPreview, &report::ReportPreview::busyChanged, this, [this](bool busy) { busyChanged(busy); });
    m_designPage->wire();
}

QAction* TFReportingToolPreview::action(const QString& objectName) const
{
    return m_c->action(objectName);
}

// Panels 0 and 2 have a text to give; any other number yields an empty string, not an error.
QString TFReportingToolPreview::statusText(int panel) const
{
    switch (panel) {
    case 0: return m_c->panel0->text();
    case 2: return m_c->panel2->text();
    default: return QString();
    }
}

int TFReportingToolPreview::shownPage() const
{
    return m_c->pc->currentIndex();
}

Ribbon* TFReportingToolPreview::ribbon() const { return m_c->ribbon; }
report::ReportPreview* TFReportingToolPreview::frxPreview1() const { return m_c->frxPreview; }
QTableWidget* TFReportingToolPreview::dxSpreadSheet1() const { return m_c->sheet; }
QTableView* TFReportingToolPreview::pivotGrid() const { return m_c->pivotGrid; }

// Null until prepare has stored a run. The definition belongs to the run, so the pointer must not
// be kept beyond the window.
TVlmReportDesigner* TFReportingToolPreview::Designer() const
{
    return m_run ? &m_run->definition() : nullptr;
}

TVlmReportDesigner* TFReportingToolPreview::OrgDesigner() const
{
    return m_run ? m_run->callerDefinition() : nullptr;
}

// Needs a run, unlike Designer, which answers null without one; the same holds for GridFilter,
// GridOrder and QAdoStatement. Call them after prepare.
const QString& TFReportingToolPreview::FinalSql() const
{
    return m_run->finalSql();
}

const QString& TFReportingToolPreview::GridFilter() const
{
    return m_run->gridFilter();
}

const QString& TFReportingToolPreview::GridOrder() const
{
    return m_run->gridOrder();
}

QString TFReportingToolPreview::QAdoStatement() const
{
    return m_run->statement();
}

DataSet* TFReportingToolPreview::QAdo() const
{
    return m_run ? &m_run->data() : nullptr;
}

bool TFReportingToolPreview::isKeyed() const
{
    return m_run && m_run->isKeyed();
}

bool TFReportingToolPreview::isBusy() const
{
    return m_designPage->isBusy();
}

// With AReload the caller's definition is copied and stays with the caller. Without it the
// definition is moved into the run, and the caller's ADesigner is empty afterwards.
TFReportingToolPreview* TFReportingToolPreview::ShowReport(std::unique_ptr<TVlmReportDesigner>& ADesigner,
                                                           const TfrmFilter* AFilter, TVlmReportTypes AType,
                                                           bool AReload)
{
    if (!ADesigner)
        return nullptr;
    return ShowReport(AReload ? ReportRun::copyOf(*ADesigner) : ReportRun::taking(std::move(ADesigner)), AFilter,
                      AType);
}

TFReportingToolPreview* TFReportingToolPreview::ShowReport(std::unique_ptr<ReportRun> run, const TfrmFilter* AFilter,
                                                           TVlmReportTypes AType)
{
    if (!run)
        return nullptr;
    fReportToolDM();
    auto window = std::make_unique<TFReportingToolPreview>(QApplication::activeWindow());
    // The window is still held by the unique_ptr, so if the filter, the statement or the columns
    // fail here, it is freed without having been shown.
    window->prepare(std::move(run), AFilter, AType);
    if (AType == TVlmReportTypes::tvlmRTGridPre) {
        // The print preview is the whole run: the window waits for the rows and goes after it.
        window->run().readEveryRowNow();
        window->outputs().PreviewCommand();
        return nullptr;
    }
    // Once released, the window is deleted by WA_DeleteOnClose or with its parent; callers get a
    // pointer they do not own.
    TFReportingToolPreview* shown = window.release();
    shown->show();
    // The three design types start their run on the visible window. The Excel type needs nothing
    // more here, because prepare has already loaded its page.
    if (AType == TVlmReportTypes::tvlmRTCustom)
        shown->designPage().RunCustomDesign();
    else if (AType == TVlmReportTypes::tvlmRTDynLaser)
        shown->designPage().RunDynamic(false);
    else if (AType == TVlmReportTypes::tvlmRTDynDotMatrix)
        shown->designPage().RunDynamic(true);
    return shown;
}

void TFReportingToolPreview::prepare(std::unique_ptr<ReportRun> run, const TfrmFilter* filter, TVlmReportTypes type)
{
    m_run = std::move(run);
    TVlmReportDesigner& definition = m_run->definition();
    // The custom type and both dynamic types open on the report page and Excel on its own; the
    // rest, tvlmRTGridPre included, fall through to the grid.
    const int tab = type == TVlmReportTypes::tvlmRTCustom || type == TVlmReportTypes::tvlmRTDynLaser
                            || type == TVlmReportTypes::tvlmRTDynDotMatrix
                        ? PageReport
                    : type == TVlmReportTypes::tvlmRTExcel ? PageExcel
                                                           : PageGrid;
    // Needs m_run to be set, because the filter frame is prepared on the definition that
    // Designer() takes from it.
    SetFilter(filter);
    const QString caption = definition.ReportCaption();
    m_c->title->setTitle(caption);
    m_c->title2->setTitle(caption);
    setWindowTitle(caption);
    m_c->frxPreview->setTitle(caption);

    DataSet& data = m_run->data();
    // A preparation that reads the rows stops before they go.
    data.events.beforeClose = [this](DataSet&) {
        if (isBusy())
            m_c->frxPreview->stop();
    };
    // ProgressBar1 shows while rows are still coming.
    m_run->onReading = [this](bool reading) {
        // A range of 0 to 0 makes QProgressBar show a moving bar without a percentage, as the
        // number of rows to come is not known.
        m_c->progressBar1->setRange(0, 0);
        m_c->progressBar1->setVisible(reading);
    };
    // The entries must reach the run before PrepareGridData opens the data, or the first reading
    // would go without them.
    m_run->setConditions(FFilter.get());
    // From here the order is fixed: the view on the data set, its columns, the saved design laid
    // over those columns, and then the sort, which is read from the designed columns.
    FGridView = CreateServerModeViewOn(m_c->title, &data);
    FGridView->setObjectName(QStringLiteral("cxGrid1"));
    m_c->title->layout()->addWidget(FGridView);
    PrepareGridView();
    SyncGridColumns(*FGridView);
    LoadGridDesign(FGridView, definition);
    // The design's sort is applied once, by wrapping; later sorts go through the grid order.
    m_run->wrapInOrder(GridOrderText(FGridView->sortOrder()));
    PrepareGridData();
    LoadPrintDesign(m_page, definition);
    m_views->update();
    m_c->panel3->setVisible(tab == PageGrid);
    action(QStringLiteral("AGridMode"))->setVisible(!isKeyed());
    {
        // Setting the check mark would otherwise signal toggled and call SetGridMode, although the
        // mode has not changed.
        const QSignalBlocker block(action(QStringLiteral("AGridMode")));
        action(QStringLiteral("AGridMode"))->setChecked(m_gridMode);
    }
    m_designPage->updateModeButtons();
    if (tab != PageGrid) {
        // With signals on, the ribbon would call ShowPage, and for the report page also
        // showFirstTime, ahead of the run that ShowReport starts itself. Page and panel are
        // therefore set by hand below.
        const QSignalBlocker block(m_c->ribbon);
        m_c->ribbon->setCurrentTab(tab);
        m_c->pc->setCurrentIndex(tab);
        m_c->panel3->setVisible(false);
        if (tab == PageExcel)
            m_outputs->LoadExcelPage(false);
    }
}

// The window keeps a frame of its own and takes over Value's entries, so later refreshes do not
// touch the caller's frame. With null the entries stay as PrepareFilter leaves them. An earlier
// frame is released with FreeAll before it is replaced.
void TFReportingToolPreview::SetFilter(const TfrmFilter* Value)
{
    if (FFilter)
        FFilter->FreeAll();
    FFilter = std::make_unique<TfrmFilter>();
    FFilter->setObjectName(QStringLiteral("FFilter"));
    FFilter->PrepareFilter(Designer());
    if (Value)
        FFilter->AssingSettings(Value);
}

void TFReportingToolPreview::PrepareGridView()
{
    // Sorting is left to this window: a click on a header arrives as sortChanged, and
    // GridSortingChanged passes the order to the run.
    FGridView->ownerSorts = true;
    FGridView->setShowFilterRow(true);
    FGridView->setShowGroupBox(false);
    FGridView->setShowFooter(true);
    FGridView->navigator()->setButtonsVisible(true);
    FGridView->navigator()->setInfoFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));
    QTableView* table = FGridView->table();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setTabKeyNavigation(true);
    table->setShowGrid(false);
    // Rows keep one height: measuring every row's contents reads every row.
    table->setWordWrap(true);
    table->horizontalHeader()->setSectionsMovable(true);
    // The indicator column shows no row numbers.
    table->verticalHeader()->setDefaultSectionSize(table->verticalHeader()->minimumSectionSize());
    applyDevExpressStyle();
    connect(FGridView, &GridView::filterChanged, this,
            guard([this](const FilterCriteria& criteria) { GridFilterBeforeChange(criteria); }));
    connect(FGridView, &GridView::sortChanged, this,
            guard([this](const QList<SortTerm>& order) { GridSortingChanged(order); }));
    // The message is thrown inside guarded so that an error from the grid takes the same way to
    // the user as an exception from a command.
    connect(FGridView, &GridView::errorShown, this, [](const QString& message) {
        guarded([&] { throw AppError(message); });
    });
}

void TFReportingToolPreview::applyDevExpressStyle()
{
    QTableView* table = FGridView->table();
    FGridView->setFont(QFont(QStringLiteral("Arial"), 9));
    table->setAlternatingRowColors(true);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, Qt::white);                 // ContentEven
    palette.setColor(QPalette::AlternateBase, QColor(0xF2F2F2)); // ContentOdd
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x316AC5)); // Selection
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Setting a role without a group sets it for all groups, so this line must follow the general
    // Highlight above or its colour would be overwritten.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xA4C4EB)); // Inactive
    table->setPalette(palette);
    QFont header(QStringLiteral("Arial"), 9, QFont::Bold);
    table->horizontalHeader()->setFont(header);
    // The palette was set on the table's own colours; the headers get their white background from
    // style sheets instead.
    table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: white; color: black; }"));
    table->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: white; }"));
}

void TFReportingToolPreview::PrepareGridData()
{
    // The design is in the columns already (prepare); the view takes the columns of the fields
    // read and their summaries at once: each change of columns makes its filter row anew.
    m_run->setReadWhole(!m_gridMode);
    m_run->open();
    MatchGridColumns(*FGridView);
    SetGridSummaries(*FGridView, m_run->definition());
    // Told once, after both the columns and the summaries are in place, which spares the view from
    // rebuilding its filter row for each step.
    FGridView->columnsChanged();
    PrepareLookupColumns(*FGridView, m_run->definition());
    SetCheckBoxValues(*FGridView);
    FGridView->refreshSummaries();
}

// Turns the grid's criteria into the run's condition text, with the columns' display formats as a
// help. Field names are stored in upper case, so a format for aDate is found under ADATE; columns
// without a format are left out.
QString TFReportingToolPreview::gridFilterText(const FilterCriteria& criteria) const
{
    QHash<QString, QString> formats;
    for (const GridColumn& column : FGridView->columns()) {
        if (!column.properties.displayFormat.isEmpty())
            formats.insert(column.fieldName.toUpper(), column.properties.displayFormat);
    }
    return m_run->conditionOf(criteria, formats);
}

void TFReportingToolPreview::GridFilterBeforeChange(const FilterCriteria& criteria)
{
    // A filter that cannot be SQL, or one the database refuses, is shown as an error; the
    // filter in use and its rows stay.
    m_run->setGridFilter(gridFilterText(criteria));
    // Reached when the run has accepted the condition. If setGridFilter throws, m_criteria still
    // describes the filter whose rows are on screen.
    m_criteria = criteria;
    FGridView->refreshSummaries();
}

void TFReportingToolPreview::GridSortingChanged(const QList<SortTerm>& order)
{
    m_run->setGridOrder(order);
    FGridView->refreshSummaries();
}

// Hands filter and order to the run in a single call, unlike the two handlers above, which change
// one of them at a time. The criteria are remembered after the run has accepted them.
void TFReportingToolPreview::ApplyGridView(const FilterCriteria& criteria)
{
    m_run->setGridView(gridFilterText(criteria), FGridView->sortOrder());
    m_criteria = criteria;
    FGridView->refreshSummaries();
}

void TFReportingToolPreview::afterAllRows(std::function<void()> then)
{
    // Grouping and paging are noted before the run is asked for all rows, because the new reading
    // may change both by the time the callback runs.
    const QStringList grouped = FGridView->groupedFields();
    const bool paged = m_run->data().readsInPages();
    m_run->whenEveryRow([this, grouped, paged, then = std::move(then)] {
        // A grouped grid shows the rows read again grouped as before.
        if (paged && !grouped.isEmpty())
            FGridView->groupBy(grouped);
        then();
    });
}

// Asks for the filter entries again and reads the rows anew. While a design is being prepared, or
// before there is a run, the command does nothing, and Cancel leaves rows and conditions as they
// were.
void TFReportingToolPreview::RefreshReport()
{
    if (isBusy() || !m_run)
        return;
    // A function in seams takes the place of the modal dialog; an empty one leaves the question to
    // the real filter form.
    const bool chosen = seams.showFilterForm ? seams.showFilterForm(FFilter.get())
                                             : TFReportingToolFilter::ShowFilterForm(FFilter.get(), false);
    if (!chosen)
        return;
    // The design's sort wrapping is not applied again.
    m_run->setConditions(FFilter.get());
    m_run->reopen();
    FGridView->refreshSummaries();
    // With the report page in front, its pages still show the old rows, so the checked mode is run
    // again at once.
    if (m_c->ribbon->currentTab() == PageReport)
        m_designPage->runCheckedMode();
}

// Before prepare has set a run, it just switches the page. Afterwards it also sees to the page's
// content, and since it asks the run to open at each visit to the grid, open has to be harmless on
// data already open.
void TFReportingToolPreview::ShowPage(int page)
{
    m_c->pc->setCurrentIndex(page);
    m_c->panel3->setVisible(page == PageGrid);
    if (!m_run)
        return;
    if (page == PageGrid) {
        m_run->open();
    } else if (page == PageExcel) {
        m_outputs->LoadExcelPage(false);
    } else {
        // The data must be open before the design page is shown for the first time, because that
        // page is built from the run's rows.
        m_run->open();
        m_designPage->showFirstTime();
    }
}

// Grid mode and reading whole are opposites: on gives setReadWhole(false). Without a run the
// choice is just kept, and PrepareGridData applies it later.
void TFReportingToolPreview::SetGridMode(bool on)
{
    m_gridMode = on;
    if (m_run)
        m_run->setReadWhole(!on);
}

void TFReportingToolPreview::HideAllColumns()
{
    for (GridColumn& column : FGridView->columns())
        column.visible = false;
    // The flags are set for all columns first and the view is told once, as each such call makes
    // the filter row anew.
    FGridView->columnsChanged();
}

void TFReportingToolPreview::ShowAllColumns()
{
    for (GridColumn& column : FGridView->columns())
        column.visible = true;
    FGridView->columnsChanged();
}

void TFReportingToolPreview::BestFitColumns()
{
    for (const GridColumn& column : FGridView->columns())
        FGridView->bestFit(column.fieldName);
}

void TFReportingToolPreview::busyChanged(bool busy)
{
    // Comes before the close below, because closeEvent asks isBusy and would put the close off
    // again while the page still counts as busy.
    m_designPage->setBusy(busy);
    // Closed while a design was prepared: the window goes once the preparation has stopped.
    if (!busy && m_closeWhenIdle)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// While a preparation runs, the close is refused, the preview is told to stop and the wish is
// remembered. busyChanged(false) then closes the window, and this method lets it pass.
void TFReportingToolPreview::closeEvent(QCloseEvent* event)
{
    if (isBusy()) {
        m_closeWhenIdle = true;
        m_c->frxPreview->stop();
        event->ignore();
        return;
    }
    TFormML::closeEvent(event);
}

// Opens the definition for design and then replaces this window. Without an installed DesignReport
// call it does nothing. The definition is a reference into this window's run, so it must be copied
// before close; if the new window fails with an exception, close is not reached and this one stays
// open.
void TFReportingToolPreview::DesignCommand()
{
    if (!m_run || !reportToolCalls().DesignReport)
        return;
    TVlmReportDesigner& definition = m_run->definition();
    reportToolCalls().DesignReport(&definition, QStringLiteral("RAVUVIRIVA"));
    // A new window runs a copy of the definition as designed; this one goes.
    ShowReport(ReportRun::copyOf(definition), FFilter.get(), definition.SelectedReportType);
    close();
}

// Fills the ShowReport entry in the table of calls, through which other parts open a preview
// without naming this class. It has to run before the first such call.
void InstallReportPreview()
{
    reportToolCalls().ShowReport = [](TVlmReportDesigner* ADesigner, const TfrmFilter* AFilter, TVlmReportTypes AType,
                                      bool AReload) {
        // Checked before the choice below, because the copying branch dereferences the pointer. In
        // the other branch a unique_ptr takes it over, so it must come from new and the caller
        // must not use it again.
        if (!ADesigner)
            return;
        // With AReload the caller keeps its definition; otherwise the run takes it over.
        TFReportingToolPreview::ShowReport(AReload ? ReportRun::copyOf(*ADesigner)
                                                   : ReportRun::taking(std::unique_ptr<TVlmReportDesigner>(ADesigner)),
                                           AFilter, AType);
    };
}

} // namespace velmora
