#include "reporttool/ui/TFReportingToolPreview.h"

#include "core/data/TVelmoraDB.h"
#include "core/feedback/ErrorHandler.h"
#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/RowNavigator.h"
#include "platform/report/ui/ReportPreview.h"
#include "reporttool/PreviewStatements.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TfrmFilter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Rows of the first screen and of each later batch of QAdo.
constexpr int kFirstScreenRows = 500;
constexpr int kBatchRows = 5000;

QAction* makeAction(QObject* owner, QHash<QString, QAction*>& actions, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    actions.insert(action->objectName(), action);
    return action;
}

} // namespace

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
    buildRibbon();
    buildPages();
    buildStatusBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);
    layout->addWidget(m_pc, 1);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("SBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 0, 2, 0);
    barLayout->addWidget(m_panel0);
    barLayout->addWidget(m_panel1);
    barLayout->addWidget(m_panel2, 1);
    barLayout->addWidget(m_panel3);
    layout->addWidget(bar);
    m_ribbon->setTabVisible(PagePivot, false);
    connect(m_ribbon, &Ribbon::currentChanged, this, guard([this](int tab) { ShowPage(tab); }));
}

TFReportingToolPreview::~TFReportingToolPreview()
{
    for (auto& open : m_opens)
        delete open.first;
    // The view goes before the data sets it shows, the data sets before the definition.
    if (FGridView)
        FreeGridView(FGridView);
    m_q.reset();
    if (FFilter)
        FFilter->FreeAll();
    FFilter.reset();
    if (m_qAdo)
        m_qAdo->events = DataSetEvents();
    m_ownedDesigner.reset();
}

void TFReportingToolPreview::buildRibbon()
{
    m_ribbon = new Ribbon(this);
    auto* design = makeAction(this, m_actions, "ADesign", QStringLiteral("Tasarla"));
    m_ribbon->setApplicationAction(design);
    connect(design, &QAction::triggered, this, [this] { guarded([&] { DesignCommand(); }); });

    const int grid = m_ribbon->addTab(QStringLiteral("rTabListe"), QStringLiteral("Grid"));
    const int pivot = m_ribbon->addTab(QStringLiteral("rTabCapraz"), QStringLiteral("Çapraz"));
    const int fr = m_ribbon->addTab(QStringLiteral("rTabRapor"), QStringLiteral("Fast-Report"));
    const int excel = m_ribbon->addTab(QStringLiteral("rTabExcel"), QStringLiteral("Velmora Excel"));
    Q_UNUSED(pivot);

    const auto command = [this](QAction* action, auto fn) {
        connect(action, &QAction::triggered, this, [this, fn] { guarded([&] { (this->*fn)(); }); });
        return action;
    };
    using W = TFReportingToolPreview;
    QAction* refresh = command(makeAction(this, m_actions, "ARefresh", QStringLiteral("Filtrele")), &W::RefreshReport);
    QAction* preview = command(makeAction(this, m_actions, "APreview", QStringLiteral("Önizle")), &W::PreviewCommand);
    QAction* print = command(makeAction(this, m_actions, "APrint", QStringLiteral("Yazdır")), &W::PrintCommand);
    QAction* excelOut = command(makeAction(this, m_actions, "AExcel", QStringLiteral("Excel'e Gönder")), &W::ExcelCommand);
    QAction* html = command(makeAction(this, m_actions, "AHtml", QStringLiteral("Web Sayfası")), &W::HtmlCommand);
    QAction* pdf = command(makeAction(this, m_actions, "APdf", QStringLiteral("PDF")), &W::PdfCommand);
    QAction* page = command(makeAction(this, m_actions, "APageSetup", QStringLiteral("Sayfa Ayarları")), &W::PageSetupCommand);
    QAction* saveView = command(makeAction(this, m_actions, "ASaveView", QStringLiteral("Görünümü Kaydet")), &W::SaveViewCommand);
    QAction* close = makeAction(this, m_actions, "AClose", QStringLiteral("Kapat"));
    connect(close, &QAction::triggered, this, &QWidget::close);
    QList<QAction*> viewActions{saveView};
    for (int n = 1; n <= 5; ++n) {
        QAction* view = makeAction(this, m_actions, QStringLiteral("AView%1").arg(n).toLatin1().constData(),
                                   QStringLiteral("Görünüm %1").arg(n));
        view->setData(n);
        view->setVisible(false);
        connect(view, &QAction::triggered, this, [this, n] { guarded([&] { RestoreView(n); }); });
        m_viewButtons.append(view);
        viewActions.append(view);
    }
    m_ribbon->addGroup(grid, QStringLiteral("grpRapor"), QStringLiteral(" Rapor "), {refresh});
    m_ribbon->addGroup(grid, QStringLiteral("grpEylem"), QStringLiteral(" Eylem "), {preview, print, excelOut, html, pdf});
    m_ribbon->addGroup(grid, QStringLiteral("grpSecenekler"), QStringLiteral("Seçenekler"), {page});
    m_ribbon->addGroup(grid, QStringLiteral("grpGorunumler"), QStringLiteral("Görünümler"), viewActions);
    m_ribbon->addGroup(grid, QStringLiteral("grpKapat"), QStringLiteral("Kapat"), {close});
    m_viewGroup = m_ribbon->checkGroup(m_viewButtons, false);

    QAction* custom = command(makeAction(this, m_actions, "ACustom", QStringLiteral("Özel Tasarım")), &W::RunCustomDesign);
    QAction* laser = makeAction(this, m_actions, "ALaser", QStringLiteral("Dinamik (Lazer)"));
    connect(laser, &QAction::triggered, this, [this] { guarded([&] { RunDynamic(false); }); });
    QAction* dot = makeAction(this, m_actions, "ADotMatrix", QStringLiteral("Dinamik (Nokta Vuruşlu)"));
    connect(dot, &QAction::triggered, this, [this] { guarded([&] { RunDynamic(true); }); });
    QAction* stop = command(makeAction(this, m_actions, "AStop", QStringLiteral("Durdur")), &W::StopPreparing);
    stop->setEnabled(false);
    QAction* mail = command(makeAction(this, m_actions, "AMail", QStringLiteral("Mail Gönder")), &W::MailCommand);
    m_modeGroup = m_ribbon->checkGroup({custom, laser, dot});
    laser->setChecked(true);
    m_ribbon->addGroup(fr, QStringLiteral("grpFrRapor"), QStringLiteral("Rapor"), {refresh, custom, laser, dot, stop});
    m_ribbon->addGroup(fr, QStringLiteral("grpFrEylem"), QStringLiteral("Eylem"), {print, mail, excelOut, pdf});
    QAction* first = makeAction(this, m_actions, "AFirstPage", QStringLiteral("İlk Sayfa"));
    QAction* prior = makeAction(this, m_actions, "APriorPage", QStringLiteral("Önceki Sayfa"));
    QAction* next = makeAction(this, m_actions, "ANextPage", QStringLiteral("Sonraki Sayfa"));
    QAction* last = makeAction(this, m_actions, "ALastPage", QStringLiteral("Son Sayfa"));
    QAction* zoomOut = makeAction(this, m_actions, "AZoomOut", QStringLiteral("Küçült"));
    QAction* zoomIn = makeAction(this, m_actions, "AZoomIn", QStringLiteral("Büyüt"));
    QWidget* pages = m_ribbon->addGroup(fr, QStringLiteral("grpSayfa"), QStringLiteral("Sayfa"), {first, prior});
    m_pageBox = new QSpinBox;
    m_pageBox->setObjectName(QStringLiteral("edPage"));
    m_pageBox->setToolTip(QStringLiteral("Görüntülenen Sayfa"));
    m_pageBox->setRange(0, 0);
    m_ribbon->addWidget(pages, m_pageBox);
    for (QAction* a : {next, last, zoomOut}) {
        auto* button = new QToolButton;
        button->setDefaultAction(a);
        m_ribbon->addWidget(pages, button);
    }
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("Sayfa Genişliği"),
                         QStringLiteral("Tam Sayfa")});
    m_ribbon->addWidget(pages, m_zoomBox);
    auto* zoomInButton = new QToolButton;
    zoomInButton->setDefaultAction(zoomIn);
    m_ribbon->addWidget(pages, zoomInButton);
    m_ribbon->addGroup(fr, QStringLiteral("grpFrKapat"), QStringLiteral(" Kapat "), {close});

    QAction* reload = makeAction(this, m_actions, "AReloadExcel", QStringLiteral("Yeniden Yükle"));
    connect(reload, &QAction::triggered, this, [this] { guarded([&] { LoadExcelPage(true); }); });
    QAction* saveExcel = command(makeAction(this, m_actions, "ASaveExcel", QStringLiteral("Kaydet")), &W::SaveExcelCommand);
    m_ribbon->addGroup(excel, QStringLiteral("grpExcel"), QStringLiteral("Excel"), {reload, saveExcel});
    m_ribbon->addGroup(excel, QStringLiteral("grpExcelRapor"), QStringLiteral("  Rapor  "), {preview, print, pdf});

    // The page's commands go to the preview once it exists (buildPages).
    connect(first, &QAction::triggered, this, [this] { GoToPage(1); });
    connect(prior, &QAction::triggered, this, [this] { GoToPage(currentPage() - 1); });
    connect(next, &QAction::triggered, this, [this] { GoToPage(currentPage() + 1); });
    connect(last, &QAction::triggered, this, [this] { GoToPage(m_frxPreview->pageCount()); });
    connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(std::min(m_frxPreview->zoom() + 0.25, report::ReportPreview::kMaxZoom)); });
    connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(std::max(m_frxPreview->zoom() - 0.25, report::ReportPreview::kMinZoom)); });
    connect(m_pageBox, &QSpinBox::editingFinished, this, [this] { GoToPage(m_pageBox->value()); });
    connect(m_zoomBox, &QComboBox::textActivated, this, guard([this](const QString& text) { ApplyZoomText(text); }));
}

void TFReportingToolPreview::buildPages()
{
    m_pc = new QStackedWidget(this);
    m_pc->setObjectName(QStringLiteral("PC"));

    auto* gridPage = new QWidget(m_pc);
    gridPage->setObjectName(QStringLiteral("tabGrid"));
    m_title = new QGroupBox(gridPage);
    m_title->setObjectName(QStringLiteral("grpReporTitle"));
    QFont titleFont(QStringLiteral("Tahoma"), 12, QFont::Bold);
    m_title->setFont(titleFont);
    auto* titleLayout = new QVBoxLayout(m_title);
    m_progressBar1 = new QProgressBar(m_title);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->hide();
    titleLayout->addWidget(m_progressBar1);
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_title, 1);
    m_pc->addWidget(gridPage);

    // The pivot page holds a pivot grid bound to no data: no choice of the program leads
    // there, its tab stays hidden.
    auto* pivot = new QWidget(m_pc);
    pivot->setObjectName(QStringLiteral("tabPivot"));
    m_pivotGrid = new QTableView(pivot);
    m_pivotGrid->setObjectName(QStringLiteral("PivotGrid"));
    m_pivotGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* pivotLayout = new QVBoxLayout(pivot);
    pivotLayout->setContentsMargins(0, 0, 0, 0);
    pivotLayout->addWidget(m_pivotGrid);
    m_pc->addWidget(pivot);

    m_frxPreview = new report::ReportPreview(m_pc);
    m_frxPreview->setObjectName(QStringLiteral("frxPreview1"));
    m_frxPreview->setSaveFileAsker([this](const QString& caption, const QString& filter) { return askSave(caption, filter); });
    m_frxPreview->setErrorHandler([](const QString& message) { guarded([&] { throw AppError(message); }); });
    connect(m_frxPreview, &report::ReportPreview::busyChanged, this, [this](bool busy) { setBusy(busy); });
    m_pc->addWidget(m_frxPreview);

    auto* sheetPage = new QWidget(m_pc);
    sheetPage->setObjectName(QStringLiteral("tabExcel"));
    m_title2 = new QGroupBox(sheetPage);
    m_title2->setObjectName(QStringLiteral("grpReporTitle2"));
    m_title2->setFont(titleFont);
    m_sheet = new QTableWidget(m_title2);
    m_sheet->setObjectName(QStringLiteral("dxSpreadSheet1"));
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* sheetTitleLayout = new QVBoxLayout(m_title2);
    sheetTitleLayout->addWidget(m_sheet);
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(m_title2);
    m_pc->addWidget(sheetPage);
}

void TFReportingToolPreview::buildStatusBar()
{
    m_panel0 = new QLabel(this);
    m_panel0->setObjectName(QStringLiteral("SBarPanel0"));
    m_panel0->setFixedWidth(300);
    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("SBarPanel1"));
    auto* progress = new QHBoxLayout(m_panel1);
    progress->setContentsMargins(0, 0, 0, 0);
    m_prgrs = new QProgressBar(m_panel1);
    m_prgrs->setObjectName(QStringLiteral("prgrs"));
    auto* stop = new QToolButton(m_panel1);
    stop->setDefaultAction(action(QStringLiteral("AStop")));
    progress->addWidget(m_prgrs);
    progress->addWidget(stop);
    m_panel1->hide();
    m_panel2 = new QLabel(this);
    m_panel2->setObjectName(QStringLiteral("SBarPanel2"));
    m_panel3 = new QWidget(this);
    m_panel3->setObjectName(QStringLiteral("SBarPanel3"));
    auto* tools = new QHBoxLayout(m_panel3);
    tools->setContentsMargins(0, 0, 0, 0);
    QAction* gridMode = makeAction(this, m_actions, "AGridMode", QStringLiteral("Grid Mod"));
    gridMode->setCheckable(true);
    connect(gridMode, &QAction::toggled, this, guard([this](bool on) { SetGridMode(on); }));
    QAction* hide = makeAction(this, m_actions, "AHideColumns", QStringLiteral("Tüm Sütunları Gizle"));
    connect(hide, &QAction::triggered, this, [this] { HideAllColumns(); });
    QAction* show = makeAction(this, m_actions, "AShowColumns", QStringLiteral("Tüm Sütunları Göster"));
    connect(show, &QAction::triggered, this, [this] { ShowAllColumns(); });
    QAction* fit = makeAction(this, m_actions, "ABestFit", QStringLiteral("En Uygun Genişlik"));
    connect(fit, &QAction::triggered, this, [this] { BestFitColumns(); });
    for (QAction* a : {gridMode, hide, show, fit}) {
        auto* button = new QToolButton(m_panel3);
        button->setDefaultAction(a);
        tools->addWidget(button);
    }
}

QAction* TFReportingToolPreview::action(const QString& objectName) const
{
    return m_actions.value(objectName);
}

QString TFReportingToolPreview::statusText(int panel) const
{
    switch (panel) {
    case 0: return m_panel0->text();
    case 2: return m_panel2->text();
    default: return QString();
    }
}

TFReportingToolPreview* TFReportingToolPreview::ShowReport(std::unique_ptr<TVlmReportDesigner>& ADesigner,
                                                           TfrmFilter* AFilter, TVlmReportTypes AType,
                                                           bool AReload)
{
    if (!ADesigner)
        return nullptr;
    fReportToolDM();
    auto* window = new TFReportingToolPreview(QApplication::activeWindow());
    try {
        if (AReload) {
            auto copy = std::make_unique<TVlmReportDesigner>();
            copy->CopyFrom(*ADesigner);
            copy->SetCnn(ADesigner->Cnn());
            copy->SetCnnList(ADesigner->CnnList());
            TVlmReportDesigner* working = copy.get();
            window->prepare(working, ADesigner.get(), std::move(copy), AFilter, AType);
        } else {
            TVlmReportDesigner* taken = ADesigner.get();
            window->prepare(taken, taken, std::move(ADesigner), AFilter, AType);
        }
    } catch (...) {
        delete window;
        throw;
    }
    if (AType == TVlmReportTypes::tvlmRTGridPre) {
        window->PreviewCommand();
        delete window;
        return nullptr;
    }
    window->show();
    if (AType == TVlmReportTypes::tvlmRTCustom)
        window->RunCustomDesign();
    else if (AType == TVlmReportTypes::tvlmRTDynLaser)
        window->RunDynamic(false);
    else if (AType == TVlmReportTypes::tvlmRTDynDotMatrix)
        window->RunDynamic(true);
    return window;
}

void TFReportingToolPreview::prepare(TVlmReportDesigner* designer, TVlmReportDesigner* org,
                                     std::unique_ptr<TVlmReportDesigner> owned, TfrmFilter* filter,
                                     TVlmReportTypes type)
{
    m_designer = designer;
    m_orgDesigner = org;
    m_orgAlive = org->lifetime();
    // The window frees the working definition: a copy, or the definition taken over.
    m_ownedDesigner = std::move(owned);
    const int tab = type == TVlmReportTypes::tvlmRTCustom || type == TVlmReportTypes::tvlmRTDynLaser
                            || type == TVlmReportTypes::tvlmRTDynDotMatrix
                        ? PageReport
                    : type == TVlmReportTypes::tvlmRTExcel ? PageExcel
                                                           : PageGrid;
    SetFilter(filter);
    const QString caption = designer->ReportCaption();
    m_title->setTitle(caption);
    m_title2->setTitle(caption);
    setWindowTitle(caption);
    m_frxPreview->setTitle(caption);

    // The working definition's main query is QAdo: its design data set reads it.
    auto qAdo = std::make_unique<DataSet>();
    qAdo->setName(QStringLiteral("QAdo"));
    qAdo->setConnection(designer->Cnn());
    m_qAdo = qAdo.get();
    designer->SetAdoQuery(std::move(qAdo));
    // In grid mode the first screen shows after the first batch; the rest follow from the
    // event loop, ProgressBar1 shown until the last has come.
    m_qAdo->setReadInBatches(m_gridMode ? kFirstScreenRows : 0, kBatchRows);
    m_qAdo->events.beforeOpen = [this](DataSet& data) {
        data.setCommandText(QAdoStatement());
        m_progressBar1->setRange(0, 0);
        m_progressBar1->show();
    };
    m_qAdo->events.afterOpen = [this](DataSet& data) { m_progressBar1->setVisible(data.fetching()); };
    m_qAdo->events.onFetchProgress = [this](DataSet& data) { m_progressBar1->setVisible(data.fetching()); };
    m_qAdo->events.beforeClose = [this](DataSet&) {
        if (FBusy)
            m_frxPreview->stop();
    };

    if (isKeyed()) {
        m_q = std::make_unique<DataSet>();
        m_q->setName(QStringLiteral("Q"));
        m_q->setConnection(designer->Cnn());
        m_q->setPaged(true);
        m_q->setCountInBackground(true);
        m_q->events.beforeOpen = [this](DataSet& data) { data.setCommandText(QAdoStatement()); };
        SetFinalSql(AddFilterToSql(designer->GetSql(), FFilter.get()));
        FGridView = CreateServerModeViewOn(m_title, m_q.get());
    } else {
        m_progressBar1->show();
        SetFinalSql(AddFilterToSql(designer->GetSql(), FFilter.get()));
        FGridView = CreateDBViewOn(m_title, m_qAdo);
    }
    FGridView->setObjectName(QStringLiteral("cxGrid1"));
    m_title->layout()->addWidget(FGridView);
    PrepareGridView();
    SyncGridColumns(*FGridView);
    LoadGridDesign(FGridView, *designer);
    // The design's sort is applied once, by wrapping; later sorts go through the grid order.
    SetFinalSql(AddOrderToSql(FFinalSql, GridOrderText(FGridView->sortOrder())));
    PrepareGridData();
    LoadPrintDesign(m_page, *designer);
    updateViewButtons();
    m_panel3->setVisible(tab == PageGrid);
    action(QStringLiteral("AGridMode"))->setVisible(!isKeyed());
    {
        const QSignalBlocker block(action(QStringLiteral("AGridMode")));
        action(QStringLiteral("AGridMode"))->setChecked(m_gridMode);
    }
    updateModeButtons();
    if (tab != PageGrid) {
        const QSignalBlocker block(m_ribbon);
        m_ribbon->setCurrentTab(tab);
        m_pc->setCurrentIndex(tab);
        m_panel3->setVisible(false);
        if (tab == PageExcel)
            LoadExcelPage(false);
    }
}

bool TFReportingToolPreview::isKeyed() const
{
    return m_designer && !m_designer->KeyFields().trimmed().isEmpty();
}

DataSet* TFReportingToolPreview::gridData() const
{
    return isKeyed() ? m_q.get() : m_qAdo;
}

void TFReportingToolPreview::SetFilter(TfrmFilter* Value)
{
    if (FFilter)
        FFilter->FreeAll();
    FFilter = std::make_unique<TfrmFilter>();
    FFilter->setObjectName(QStringLiteral("FFilter"));
    FFilter->PrepareFilter(m_designer);
    if (Value)
        FFilter->AssingSettings(Value);
}

void TFReportingToolPreview::SetFinalSql(const QString& Value)
{
    FFinalSql = TVlmReportDesigner::ReplaceBugun(Value);
}

QString TFReportingToolPreview::QAdoStatement() const
{
    return velmora::QAdoStatement(FFinalSql, FGridFilter, FGridOrder);
}

void TFReportingToolPreview::PrepareGridView()
{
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
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xA4C4EB)); // Inactive
    table->setPalette(palette);
    QFont header(QStringLiteral("Arial"), 9, QFont::Bold);
    table->horizontalHeader()->setFont(header);
    table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: white; color: black; }"));
    table->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: white; }"));
}

void TFReportingToolPreview::PrepareGridData()
{
    SyncGridColumns(*FGridView);
    LoadGridDesign(FGridView, *m_designer);
    if (isKeyed()) {
        m_q->close();
        QString keys = m_designer->KeyFields();
        keys.replace(QLatin1Char(','), QLatin1Char(';'));
        m_q->setPageKeyFields(keys);
    } else {
        m_qAdo->close();
    }
    openGridData();
    SyncGridColumns(*FGridView);
    ApplyGridSummaries(*FGridView, *m_designer);
    PrepareLookupColumns(*FGridView, *m_designer);
    SetCheckBoxValues(*FGridView);
    FGridView->refreshSummaries();
}

void TFReportingToolPreview::openGridData()
{
    DataSet* data = gridData();
    if (!data->isActive())
        data->open();
}

void TFReportingToolPreview::reopen(DataSet& data)
{
    data.close();
    data.open();
    FGridView->refreshSummaries();
}

void TFReportingToolPreview::GridFilterBeforeChange(const FilterCriteria& criteria)
{
    const QString previous = FGridFilter;
    const FilterCriteria previousCriteria = m_criteria;
    FGridFilter = gridFilterText(criteria);
    m_criteria = criteria;
    try {
        reopen(*gridData());
    } catch (...) {
        // A filter the database refuses: the error is shown, the filter in use and its rows
        // stay as they were.
        FGridFilter = previous;
        m_criteria = previousCriteria;
        guarded([this] { reopen(*gridData()); });
        throw;
    }
}

QString TFReportingToolPreview::gridFilterText(const FilterCriteria& criteria) const
{
    QHash<QString, QString> formats;
    for (const GridColumn& column : FGridView->columns()) {
        if (!column.properties.displayFormat.isEmpty())
            formats.insert(column.fieldName.toUpper(), column.properties.displayFormat);
    }
    return PreviewGridFilter(criteria, gridData(), formats);
}

void TFReportingToolPreview::GridSortingChanged(const QList<SortTerm>& order)
{
    FGridOrder = GridOrderText(order);
    if (gridData()->isActive())
        reopen(*gridData());
}

void TFReportingToolPreview::RefreshReport()
{
    if (FBusy || !m_designer)
        return;
    const bool chosen = seams.showFilterForm ? seams.showFilterForm(FFilter.get())
                                             : TFReportingToolFilter::ShowFilterForm(FFilter.get(), false);
    if (!chosen)
        return;
    if (m_ribbon->currentTab() == PageGrid && isKeyed())
        RefreshServerMode();
    else
        RefreshQuery();
}

void TFReportingToolPreview::RefreshServerMode()
{
    m_q->close();
    SetFinalSql(AddFilterToSql(m_designer->GetSql(), FFilter.get()));
    m_q->open();
    FGridView->refreshSummaries();
}

void TFReportingToolPreview::RefreshQuery()
{
    m_qAdo->close();
    SetFinalSql(AddFilterToSql(m_designer->GetSql(), FFilter.get()));
    m_qAdo->open();
    if (!isKeyed())
        FGridView->refreshSummaries();
    if (m_ribbon->currentTab() == PageReport) {
        if (action(QStringLiteral("ACustom"))->isChecked())
            RunCustomDesign();
        else
            RunDynamic(action(QStringLiteral("ADotMatrix"))->isChecked());
    }
}

void TFReportingToolPreview::SetGridMode(bool on)
{
    m_gridMode = on;
    if (!m_qAdo)
        return;
    m_qAdo->setReadInBatches(on ? kFirstScreenRows : 0, kBatchRows);
    if (!on)
        allRows(); // whole reading
}

void TFReportingToolPreview::allRows()
{
    if (m_qAdo && m_qAdo->isActive())
        m_qAdo->fetchAll();
}

void TFReportingToolPreview::HideAllColumns()
{
    for (GridColumn& column : FGridView->columns())
        column.visible = false;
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

void InstallReportPreview()
{
    reportToolCalls().ShowReport = [](TVlmReportDesigner* ADesigner, TfrmFilter* AFilter, TVlmReportTypes AType,
                                      bool AReload) {
        if (AReload) {
            // The caller's definition: the window works on a copy and never frees it.
            std::unique_ptr<TVlmReportDesigner> borrowed(ADesigner);
            struct Release {
                std::unique_ptr<TVlmReportDesigner>& held;
                ~Release() { (void)held.release(); }
            } release{borrowed};
            TFReportingToolPreview::ShowReport(borrowed, AFilter, AType, true);
        } else {
            std::unique_ptr<TVlmReportDesigner> taken(ADesigner);
            TFReportingToolPreview::ShowReport(taken, AFilter, AType, false);
        }
    };
}

} // namespace velmora
