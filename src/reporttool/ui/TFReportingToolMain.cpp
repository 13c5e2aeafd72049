/*
 * Builds one window that serves two uses: a lasting window over a report tree, or a modal one over
 * a single definition that a caller hands in. The constructor makes both pages, the ribbon and the
 * connections; ShowReports or DesignReport then sets databases and tabs, and wireEvents joins the
 * two frames to the window. Ribbon changes pass through ChangeTab, which picks the page and can
 * turn a change down. FStartNewReport and FEditRan are raised for a moment to let the window's own
 * tab changes through. The tree window is held in FReportingToolMain, which closeEvent clears so
 * that another can be opened at once.
 */
#include "reporttool/ui/TFReportingToolMain.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/rights/FormGlobals.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/FormOpener.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportEntry.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/ReportByGuid.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/TfrmDesign.h"
#include "reporttool/ui/TfrmTree.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <memory>

namespace velmora {
namespace {

// A QPointer turns null by itself when its window is destroyed, so a tree window that fails to
// load and is freed by ShowReports leaves no stale pointer for the next call.
QPointer<TFReportingToolMain> FReportingToolMain;

// The owner is both parent and host of the action: as parent it deletes it, and through addAction
// a shortcut works even for an action that sits in no ribbon group, as with Action1.
QAction* action(QWidget* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    owner->addAction(a);
    return a;
}

// An exception must not travel through Qt's signal delivery, so the command runs inside guarded.
// The context object ends the connection when it is destroyed, before fn could use a dead window.
template <class Fn>
void onTriggered(QAction* a, QObject* context, Fn fn)
{
    QObject::connect(a, &QAction::triggered, context, [fn] { guarded(fn); });
}

} // namespace

// The order matters: the frames come before the ribbon groups, which are filled with the frames'
// own actions, and the tab ids must exist before the connections and FormCreate use them.
TFReportingToolMain::TFReportingToolMain(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FReportingToolMain"));
    setWindowTitle(QStringLiteral("Raporlama Aracı"));
    auto* layout = new QVBoxLayout(this);
    ribbon = new Ribbon(this);
    ribbon->setObjectName(QStringLiteral("Ribbon"));
    layout->addWidget(ribbon);

    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    auto* treePage = new QWidget(PC);
    auto* treeLayout = new QVBoxLayout(treePage);
    frmTree1 = new TfrmTree(treePage);
    frmTree1->setObjectName(QStringLiteral("frmTree1"));
    frmTree1->RPanel->hide();
    treeLayout->addWidget(frmTree1, 1);
    btnReport = new QPushButton(QStringLiteral("Raporla"), treePage);
    btnReport->setObjectName(QStringLiteral("btnReport"));
    treeLayout->addWidget(btnReport);
    frmDesign1 = new TfrmDesign(PC);
    frmDesign1->setObjectName(QStringLiteral("frmDesign1"));
    PC->addWidget(treePage);
    PC->addWidget(frmDesign1);
    layout->addWidget(PC, 1);

    AReport = action(this, "AReport", QStringLiteral("Raporla"));
    ANewButton = action(this, "ANewButton", QStringLiteral("New Button"));
    AEditDesign = action(this, "AEditDesign", QStringLiteral("Rapor Düzenle"));
    AMaintenance = action(this, "AMaintenance", QStringLiteral("Bakım Yap"));
    ARights = action(this, "ARights", QStringLiteral("Yetkilendirme"));
    ADownload = action(this, "ADownload", QStringLiteral("Zivra Sunucudan Raporları İndir"));
    // This action has no caption and is put in no ribbon group; Ctrl+Alt+S is the way to it, while
    // this window is the active one.
    Action1 = action(this, "Action1", QString());
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    Action1->setShortcutContext(Qt::WindowShortcut);
    auto* addReport = action(this, "ATreeAddReport", QStringLiteral("Rapor Ekle"));
    auto* deleteReport = action(this, "ATreeDeleteReport", QStringLiteral("Rapor Sil"));
    auto* deleteCategory = action(this, "ATreeDeleteCategory", QStringLiteral("Kategori Sil"));
    // The copies carry their own captions but hand the work to the tree's actions. Both delete
    // captions end in the same ATreeDeleteNode, so the tree is not told which of the two was
    // chosen.
    for (auto [copy, source] : {std::pair{addReport, frmTree1->ATreeNewReport}, {deleteReport, frmTree1->ATreeDeleteNode},
                                {deleteCategory, frmTree1->ATreeDeleteNode}})
        connect(copy, &QAction::triggered, source, &QAction::trigger);

    TfrmTree* t = frmTree1;
    TfrmDesign* d = frmDesign1;
    rTabTree = ribbon->addTab(QStringLiteral("rTabTree"), QStringLiteral("Rapor"));
    ribbon->addGroup(rTabTree, QStringLiteral("grpDuzen"), QStringLiteral("Düzen"), {t->ANewReport, t->AEditReport});
    ribbon->addGroup(rTabTree, QStringLiteral("grpRaporlama"), QStringLiteral("Raporlama"),
                     {t->APrepare, t->APreview, ANewButton});
    rTabDesign = ribbon->addTab(QStringLiteral("rTabDesign"), QStringLiteral("Tasarım"));
    ribbon->addGroup(rTabDesign, QStringLiteral("grpTasarim"), QStringLiteral("Tasarım"),
                     {d->ASaveReport, d->ASaveToServer, d->ACloneReport, d->AUpdateFromServer, d->AOpenRpr, d->AExecuteQuery});
    ribbon->addGroup(rTabDesign, QStringLiteral("grpYardimci"), QStringLiteral("Yardımcı"), {d->ASqlWizard, d->ABestFitAllColumns});
    QWidget* output = ribbon->addGroup(rTabDesign, QStringLiteral("grpRaporlama2"), QStringLiteral("  Raporlama  "),
                                       {d->APageSetup, d->AShowGridPreview, d->AShowAsFR, d->ACreateFRDesing,
                                        d->ACreateFRDesingDM, d->ADesignFR, d->AClearFRDesign});
    cbDefaultOutput = new QComboBox(output);
    cbDefaultOutput->setObjectName(QStringLiteral("cbDefaultOutput"));
    cbDefaultOutput->setToolTip(QStringLiteral("Varsayılan Rapor Çıktısı"));
    // The position in this list is the report type passed to SetDefaultReportType and read back
    // from GetDefatulReportType: "Liste" is 0 and "Excel" is 5. An entry put in between would
    // shift the meaning of those after it.
    cbDefaultOutput->addItems({QStringLiteral("Liste"), QStringLiteral("Liste Önizleme"), QStringLiteral("Özel"),
                               QStringLiteral("Dinamik (Laser)"), QStringLiteral("Dinamik (Nokta Vuruşlu)"),
                               QStringLiteral("Excel")});
    ribbon->addWidget(output, cbDefaultOutput);
    ribbon->addGroup(rTabDesign, QStringLiteral("grpSonuc"), QStringLiteral("Sonuç"), {d->AShowReport});
    rTabGridTasarim = ribbon->addTab(QStringLiteral("rTabGridTasarim"), QStringLiteral("Grid Tasarım"));
    QWidget* columns = ribbon->addGroup(rTabGridTasarim, QStringLiteral("grpListeTasarimi"), QStringLiteral("Liste Tasarımı"),
                                        {d->AShowAllColumns, d->AHideAllColumns, d->AResetColumns, d->AFocusPreColumn,
                                         d->AFocusNextColumn, d->AMoveColumnLeft, d->AMoveColumnRight});
    txtColCaption = new QLineEdit(columns);
    txtColCaption->setObjectName(QStringLiteral("txtColCaption"));
    txtColCaption->setPlaceholderText(QStringLiteral("Sütun Başlığı"));
    ribbon->addWidget(columns, txtColCaption);
    rTabServis = ribbon->addTab(QStringLiteral("rTabServis"), QStringLiteral("Servis"));
    ribbon->addGroup(rTabServis, QStringLiteral("grpServis"), QStringLiteral("Bakım Yap"), {AMaintenance});
    // Two tabs show this same list of actions, one for the tree alone and one with the report
    // commands beside it. The QAction objects are shared, so disabling one greys it in both
    // places.
    const QList<QAction*> treeDesign{t->ATreeNewNode,   t->ATreeNewSubNode, deleteCategory,      t->ATreeExpand,
                                     t->ATreeColapse,   t->ATreeMoveUp,     t->ATreeMoveDown,    t->ATreeMoveLeft,
                                     t->ATreeReorderAll, t->ATreeRename,    ARights};
    rTabTreeDesign = ribbon->addTab(QStringLiteral("rTabTreeDesign"), QStringLiteral("Ağaç Tasarım"));
    ribbon->addGroup(rTabTreeDesign, QStringLiteral("grpAgac"), QStringLiteral("Rapor Ağacı Tasarımı"), treeDesign);
    rTabTreeMain = ribbon->addTab(QStringLiteral("rTabTreeMain"), QStringLiteral("Tasarım"));
    ribbon->addGroup(rTabTreeMain, QStringLiteral("grpRapor"), QStringLiteral("Rapor"),
                     {AReport, addReport, AEditDesign, deleteReport, t->ATreeCloneReport});
    ribbon->addGroup(rTabTreeMain, QStringLiteral("grpAgac2"), QStringLiteral("Rapor Ağacı Tasarımı"), treeDesign);
    ribbon->addGroup(rTabTreeMain, QStringLiteral("grpZivra"), QStringLiteral("Zivra"), {ADownload});
    // Both contexts bear the same caption and differ just by id; assignContexts ties each id to
    // its tab.
    rContextGrid = ribbon->addContext(QStringLiteral("Tasarım Yardımcısı"));
    rContextTree = ribbon->addContext(QStringLiteral("Tasarım Yardımcısı"));

    onTriggered(AReport, this, [this] { RaporlaClick(false); });
    connect(btnReport, &QPushButton::clicked, this, [this] { guarded([this] { RaporlaClick(false); }); });
    // On the tree itself a category opens or closes: only a report runs.
    connect(frmTree1->TTree, &QTreeWidget::itemDoubleClicked, this, [this] { guarded([this] { RaporlaClick(true); }); });
    // Enter in the tree behaves like a double click: on a category it stays silent instead of
    // asking for a report.
    frmTree1->TTree->onEnter = [this] { RaporlaClick(true); };
    onTriggered(ANewButton, this, [this] { NewButtonClick(); });
    onTriggered(AEditDesign, this, [this] { RaporDuzenleClick(); });
    onTriggered(AMaintenance, this, [this] { BakimYapClick(); });
    onTriggered(ARights, this, [this] { YetkilendirmeClick(); });
    onTriggered(ADownload, this, [this] { DownloadClick(); });
    onTriggered(Action1, this, [this] { Action1Execute(); });
    connect(ribbon, &Ribbon::currentChanged, this, [this](int tab) { guarded([&] { ChangeTab(tab); }); });
    // The sender is the application object, which outlives this window, so the connection is kept
    // in FFocusWatch for the destructor to cut.
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { guarded([&] { FocusMoved(now); }); });
    // The activated signal comes from a user's choice and not from setCurrentIndex. Showing a
    // loaded definition's type in the box therefore does not write it back as a change.
    connect(cbDefaultOutput, &QComboBox::activated, this,
            [this](int i) { guarded([&] { frmDesign1->SetDefaultReportType(i); }); });
    // The textEdited signal comes from typing and not from setText, so moving to another column,
    // which fills this edit, does not mark the design as changed.
    connect(txtColCaption, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded([&] {
            const int c = frmDesign1->focusedColumn();
            // The position is checked against the columns the view has now: with no view, or with
            // a position below 0 or past the last column, the typed text changes nothing.
            if (frmDesign1->gridView() && c >= 0 && c < int(frmDesign1->gridView()->columns().size())) {
                frmDesign1->gridView()->columns()[c].caption = text;
                frmDesign1->gridView()->update();
                // A changed caption is a change of the design: "Kaydet" must take it.
                if (TVlmReportDesigner* designed = frmDesign1->designer()) {
                    designed->SetDesigned(true);
                    frmDesign1->updateActions();
                }
            }
        });
    });
    // Comes last because it hides tabs by id and reads the ribbon's current tab, which need the
    // finished ribbon.
    FormCreate();
}

TFReportingToolMain::~TFReportingToolMain()
{
    // Children losing the focus while they are deleted must not reach a half-gone window.
    disconnect(FFocusWatch);
    // Both frames are still alive here, since QWidget deletes its children after this body.
    // frmDesign1 may have been through FreeAll in closeEvent already, so that method has to stand
    // being called again.
    frmTree1->FreeAll();
    frmDesign1->FreeAll();
}

void TFReportingToolMain::FormCreate()
{
    // The level set here is the highest one that does not get rTabTreeMain. With the default 4, a
    // UserLevel of 5 sees the tab and 4 does not. Text that is no number becomes 0 through toInt,
    // so any level above 0 would see it.
    const int below = GetConfig(QStringLiteral("Sistem"), QStringLiteral("Yetki Seviyesinin Altında Kurulusu Gosterme"),
                                QStringLiteral("4"))
                          .toInt();
    // Hiding tabs moves the ribbon's current tab: that is no change of the user's.
    const QSignalBlocker quiet(ribbon);
    ribbon->setTabVisible(rTabTreeMain, below < UserLevel);
    for (int tab : {rTabTree, rTabDesign, rTabGridTasarim, rTabTreeDesign})
        ribbon->setTabVisible(tab, false);
    ribbon->setTabVisible(rTabServis, true);
    // With the ribbon's signals blocked, ChangeTab has not heard of the tab the ribbon settled on,
    // so the remembered tab is read here by hand.
    FCurrentTab = ribbon->currentTab();
    PC->setCurrentIndex(0);
}

// Both frames keep the name for themselves, so it must be changed through this method; setting
// FDatabaseName alone would leave them on the old one.
void TFReportingToolMain::SetDatabaseName(const QString& value)
{
    FDatabaseName = value;
    frmDesign1->DatabaseName = value;
    frmTree1->SetDatabaseName(value);
}

// The handlers use this window and its ribbon. ShowReports calls this after the tree is filled, so
// events during that first load do not reach them; DesignReport calls it before Load, so its load
// is heard.
void TFReportingToolMain::wireEvents()
{
    frmTree1->OnStartDesign = [this](TVlmReportDesigner*) {
        cbDefaultOutput->setCurrentIndex(frmDesign1->GetDefatulReportType());
        // ChangeTab refuses a move from rTabTree to rTabDesign unless it is told that the window
        // itself asks. The flag is up just while setCurrentTab runs, so a later click by the user
        // meets the rule again.
        FEditRan = true;
        ribbon->setCurrentTab(rTabDesign);
        FEditRan = false;
    };
    frmTree1->OnNewReport = [this](TVlmReportDesigner*) {
        cbDefaultOutput->setCurrentIndex(frmDesign1->GetDefatulReportType());
        // Works like FEditRan above, for a report that has just been created: the flag opens the
        // way to rTabDesign for this one change.
        FStartNewReport = true;
        ribbon->setCurrentTab(rTabDesign);
        FStartNewReport = false;
    };
    frmTree1->OnReportTypeClick = [](int) {};
    frmDesign1->OnReportSaved = [this](TVlmReportDesigner* saved) {
        if (ribbon->isTabVisible(rTabTree))
            frmTree1->ReportSaved(saved);
    };
    // The column is null when none has the focus; the edit is then emptied, so it does not show
    // the caption of a column left behind.
    frmDesign1->OnFocusedColumnChanged = [this](const GridColumn* column) {
        txtColCaption->setText(column ? column->caption : QString());
    };
}

void TFReportingToolMain::assignContexts()
{
    ribbon->setTabContext(rTabGridTasarim, rContextGrid);
    ribbon->setTabContext(rTabTreeDesign, rContextTree);
}

// Acts on crossings of a border, not on every change of focus: FInGrid and FInTree hold the last
// state. Moving between two widgets inside the grid gives inGrid true with FInGrid true, and the
// ribbon is left alone.
void TFReportingToolMain::FocusMoved(QWidget* now)
{
    // Focus that leaves the window, or goes to the ribbon's own edits ("Sütun Başlığı" is
    // typed while the grid's context is shown), leaves the contexts as they are.
    if (!now || now->window() != this || now == ribbon || ribbon->isAncestorOf(now))
        return;
    const auto inside = [now](QWidget* area) { return area && (now == area || area->isAncestorOf(now)); };
    const bool inGrid = inside(frmDesign1->cxGrid1);
    if (inGrid != FInGrid) {
        FInGrid = inGrid;
        ribbon->setContextVisible(rContextGrid, inGrid);
        // The grid's tab belongs to the context that has just been hidden, so the ribbon goes back
        // to rTabDesign. It stays where it is when the tree's tab is current or rTabDesign is not
        // shown.
        if (!inGrid && ribbon->currentTab() != rTabTree && ribbon->isTabShown(rTabDesign))
            ribbon->setCurrentTab(rTabDesign);
    }
    const bool inTree = inside(frmTree1->TTree);
    if (inTree != FInTree) {
        FInTree = inTree;
        ribbon->setContextVisible(rContextTree, inTree);
    }
}

TFReportingToolMain* TFReportingToolMain::treeWindow()
{
    return FReportingToolMain.data();
}

// While a tree window is open it is raised as it stands, with the databases, module and name of
// its first call; the arguments of the later call are not used.
TFReportingToolMain* TFReportingToolMain::ShowReports(TVelmoraDB* _DB, int _Aktif_Modul, const QString& _DatabaseName,
                                                      TVelmoraDB* _ListDB, const QString& _FUserG)
{
    if (FReportingToolMain) {
        FReportingToolMain->show();
        FReportingToolMain->raise();
        return FReportingToolMain;
    }
    // Freed again when the tables or the tree cannot be read: the error goes to the caller.
    auto owned = std::make_unique<TFReportingToolMain>();
    TFReportingToolMain* w = owned.get();
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Registered before loading, so treeWindow finds it from here on. If a step below throws,
    // owned deletes the window and the QPointer is null again.
    FReportingToolMain = w;
    w->FTreeMode = true;
    w->DB = _DB;
    w->FUserG = _FUserG;
    // The tree's list may live in another database than the reports' data; without a separate one,
    // both come from _DB.
    w->DBList = _ListDB ? _ListDB : _DB;
    w->FModule = _Aktif_Modul;
    w->SetDatabaseName(_DatabaseName);
    if (_DatabaseName == QLatin1String("STD_REPORTS"))
        w->setWindowTitle(w->windowTitle() + QStringLiteral(" (Server Mod)"));
    TfrmDesign* design = w->frmDesign1;
    // The tool's tables, where the catalogue lacks them (a first start), in the database the
    // tree reads them from (the central one in server mode).
    if (w->DBList)
        TVlmReportDesigner::DBBakim(*w->DBList, _DatabaseName);
    // The callback captures the design frame by pointer. That frame and the tree frame are
    // children of the same window, so they go together.
    w->frmTree1->PrepareReports(w->DB, [design](TVlmReportDesigner* d) { design->Load(d); }, _Aktif_Modul,
                                _DatabaseName, w->DBList, _FUserG);
    // From here WA_DeleteOnClose ends the window's life, and owned must not delete it as well. It
    // is released after loading because a failure before this point still has to free it.
    owned.release();
    w->wireEvents();
    w->assignContexts();
    // Reached from a modal window (the query form, the design window), a window of its own would
    // take no input until that one closes: it is modal over it.
    if (QApplication::activeModalWidget())
        w->setWindowModality(Qt::ApplicationModal);
    w->show();
    return w;
}

// The window is a local object without WA_DeleteOnClose, so closing it just ends exec, and the
// unique_ptr deletes it on return or when Load throws.
void TFReportingToolMain::DesignReport(TVlmReportDesigner* dsg, const QString& ADatabaseName)
{
    auto w = std::make_unique<TFReportingToolMain>();
    w->DB = dsg->Cnn();
    w->SetDatabaseName(ADatabaseName);
    w->ribbon->setTabVisible(w->rTabTreeMain, false);
    w->ribbon->setTabVisible(w->rTabTree, false);
    w->ribbon->setTabVisible(w->rTabDesign, true);
    w->ribbon->setTabVisible(w->rTabGridTasarim, true);
    w->assignContexts();
    w->wireEvents();
    w->ribbon->setCurrentTab(w->rTabDesign);
    // Called directly so that the design page is in front even when the ribbon already stood on
    // rTabDesign, after the other tabs were hidden, and has no change to report.
    w->showPageOf(w->rTabDesign);
    w->frmDesign1->Load(dsg);
    w->cbDefaultOutput->setCurrentIndex(w->frmDesign1->GetDefatulReportType());
    w->exec();
    w->frmDesign1->FreeAll();
}

// A tab named in neither branch, such as rTabServis, keeps the page that is showing, so its
// commands can be used over the tree or the design.
void TFReportingToolMain::showPageOf(int tab)
{
    // "Tasarım" of tree mode (rTabTreeMain) holds the tree's commands: the tree's page.
    if (tab == rTabDesign || tab == rTabGridTasarim)
        PC->setCurrentWidget(frmDesign1);
    else if (tab == rTabTree || tab == rTabTreeDesign || tab == rTabTreeMain)
        PC->setCurrentIndex(0);
}

// The ribbon has already moved when this is called, so a refusal has to move it back. Going from
// rTabTree to rTabDesign by hand is refused; FCurrentTab keeps rTabTree and the page does not
// change.
bool TFReportingToolMain::ChangeTab(int tab)
{
    if (tab == rTabDesign && FCurrentTab == rTabTree && ribbon->isTabVisible(rTabTree)
        && !frmTree1->isLoading() && !frmDesign1->isLoading() && !FStartNewReport && !FEditRan) {
        // Without the blocker, moving the ribbon back would signal another change and call this
        // method again from within itself.
        const QSignalBlocker block(ribbon);
        ribbon->setCurrentTab(FCurrentTab);
        return false;
    }
    FCurrentTab = tab;
    showPageOf(tab);
    return true;
}

// The working connection and the list connection differ here: the tree is read from dbVELMORA,
// while DB is the one reports are run with. The name STD_REPORTS also marks the window as server
// mode in its title and in DownloadClick.
void ShowReportingToolOnMaster()
{
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    FSDM->dbVELMORA.ensureConnected();
    TFReportingToolMain::ShowReports(&FSDM->DB, ProgramType, QStringLiteral("STD_REPORTS"), &FSDM->dbVELMORA, UserG);
}

// An empty id means that no report is selected. The selection is tried twice; an exception from
// the second try is not caught here and passes on to the caller.
void TFReportingToolMain::RaporlaClick(bool quietOnCategory)
{
    QString guid;
    try {
        guid = frmTree1->GetSelectedReportUUID(true);
    } catch (const std::exception&) {
        // A report that failed to prepare is asked for once more, as the user sees it focused.
        guid = frmTree1->GetSelectedReportUUID(true);
    }
    if (!guid.isEmpty())
        ShowReportByGuid(guid, DB, DBList);
    else if (!quietOnCategory)
        ShowMsg(QStringLiteral("Raporlamak için ağaçtan bir rapor seçiniz."));
}

// Reads the id from the row itself, without preparing the report. On a category or with no row the
// id is empty, and the call is still made, with null for both databases.
void TFReportingToolMain::NewButtonClick()
{
    QTreeWidgetItem* item = frmTree1->TTree->currentItem();
    const QString guid = item && !TfrmTree::isCategory(item) ? item->text(TfrmTree::colGUID) : QString();
    ShowReportByGuid(guid, nullptr, nullptr);
}

void TFReportingToolMain::RaporDuzenleClick()
{
    QTreeWidgetItem* item = frmTree1->TTree->currentItem();
    if (!item || TfrmTree::isCategory(item))
        return;
    try {
        // Called for its effect, not its result: it prepares the focused report in the tree's
        // filter frame, and designer() below returns the definition held there.
        frmTree1->GetSelectedReportUUID(true);
    } catch (const std::exception&) {
        // Goes on with the definition the filter frame holds.
    }
    TVlmReportDesigner* held = frmTree1->designer();
    if (!held)
        return;
    DesignReport(held, FDatabaseName);
    // The modal window has closed by now and the caption may have been changed in it, so the row
    // takes its title from the definition again.
    item->setText(TfrmTree::colTITLE, held->ReportCaption());
}

// Maintains DB, the connection reports are run with, whereas ShowReports maintains the database
// that the tree is read from.
void TFReportingToolMain::BakimYapClick()
{
    if (!DB)
        throw AppError(QStringLiteral("Bağlantı yok."));
    TVlmReportDesigner::DBBakim(*DB);
}

void TFReportingToolMain::YetkilendirmeClick()
{
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFReportUserRights"), form, 0, QString(), true, this);
}

// Reports are copied into DB for the module of the tree. In server mode DBList is the central
// database already; otherwise the data module's central connection is the source, so that module
// must exist.
void TFReportingToolMain::DownloadClick()
{
    if (!DB)
        throw AppError(QStringLiteral("Bağlantı yok."));
    TVelmoraDB* server = nullptr;
    if (FDatabaseName == QLatin1String("STD_REPORTS")) {
        server = DBList;
    } else {
        if (!FSDM)
            throw AppError(QStringLiteral("Veri modülü yok."));
        server = &FSDM->dbVELMORA;
    }
    DownloadReportsFromServer(*server, *DB, frmTree1->FAktif_Modul);
}

// closeEvent clears FReportingToolMain at once, so the call that follows builds a new window
// instead of raising this one. WA_DeleteOnClose deletes later, from the event loop, and nothing of
// this object is used after close.
void TFReportingToolMain::Action1Execute()
{
    close();
    ShowReportingToolOnMaster();
}

void TFReportingToolMain::closeEvent(QCloseEvent* event)
{
    frmDesign1->FreeAll();
    // Deletion comes after this event, so the QPointer would still find the closing window; it is
    // cleared by hand. A modal design window has FTreeMode false and leaves the tree window's
    // pointer alone.
    if (FTreeMode && FReportingToolMain == this)
        FReportingToolMain.clear();
    TFormML::closeEvent(event);
}

} // namespace velmora
