/*
 * Builds the standard list form, connects its widgets, actions and dataset events to handlers, and
 * carries out the ListForm operations on its datasets. The constructor creates the components and
 * five helper objects, which call back into the form instead of into each other. FormCreate then
 * builds pages and tabs, and FormShow opens the data, picks the starting page from AP and applies
 * the rights. Several ListForm methods work on tGrid when it is set and fall back to tDBG
 * otherwise.
 */
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <utility>

namespace velmora {

// While this constructor runs, virtual calls such as CreateParams reach this class's versions, not
// a descendant's. FormCreate run from here has the same limit, whereas a descendant calling it
// from its own constructor gets its own overrides.
TFStdDev::TFStdDev(QWidget* parent, bool runFormCreate) : TFormML(parent)
{
    setObjectName(QStringLiteral("FStdDev"));
    resize(800, 600); // the designed size
    buildComponents();
    CreateParams();
    if (runFormCreate)
        FormCreate();
}

TFStdDev::~TFStdDev()
{
    // The views and sources go before the datasets they observe.
    delete PC;
    // onRecordPage and onDetailPage test PC, so a late call during the rest of the teardown finds
    // null and not a deleted widget.
    PC = nullptr;
    // The three sources are created without a parent in buildComponents, so Qt's parent ownership
    // does not delete them.
    delete dsDBG;
    delete dsDBD;
    delete dsRDBD;
}

void TFStdDev::FormCreate()
{
    m_pages->create();
    buildTabs();
    m_pages->applyButtonShortcuts();
    SabitlerKombolariniBagla();
    // Until this is set, the page and tab signals connected in buildComponents are ignored, so
    // building the pages and tabs does not run PCChange or TabGChange on a half-made form.
    m_created = true;
}

void TFStdDev::FormShow()
{
    m_pages->placeForShow();
    WaitCursorScope wait;
    m_pages->openPages();
    // AP picks the starting state once the pages are open: 2 goes straight to the detail page, 1
    // stays where it is but turns on auto edit for the list source, and other values change
    // nothing here.
    if (AP == 2)
        ADetayExecute(this);
    else if (AP == 1)
        dsDBG->setAutoEdit(true);
    // Passes the window title as it stands now, so a descendant has to set its title before the
    // form is shown for it to count here.
    Yetkilendirme(UserG, windowTitle(), StdMenu);
    TFormML::FormShow();
    CaptionKaydet();
}

void TFStdDev::CreateParams()
{
    // A window of its own, with its own task-bar entry.
    setWindowFlag(Qt::Window, true);
}

// The order matters: build supplies the widgets and actions that the connections look up, and the
// helpers must exist before a connected handler can run, since most handlers only forward to one
// of them.
void TFStdDev::buildComponents()
{
    build(this);
    const StdDevFormRefs refs{*this, *this, *this, *this};
    // The helpers get lambdas over the form's methods because they need each other: this one
    // reaches m_pages, which is created further down. Going through the form also lets a virtual
    // such as PCChange or RecordShow arrive at a descendant's override when it is called later.
    m_outputs = std::make_unique<StdDevOutputActions>(StdDevOutputActions::Form{
        refs, [this] { AktifTblViewBul(); }, [this] { AktifTableBul(); }, [this] { AKaydetExecute(); },
        [this] { PCChange(this); }, [this] { AlanlariOku(); }, [this] { selectFocusedRow(); }});
    m_tools = std::make_unique<StdDevTools>(StdDevTools::Form{
        refs, [this] { AktifTblViewBul(); }, [this] { AktifTableBul(); }, [this] { AEkleExecute(); },
        [this] { AKaydetExecute(); }, [this] { PCChange(this); }, [this] { RecordNoShow(); },
        [this] { focusNextChild(); }});
    m_records = std::make_unique<StdDevRecordActions>(StdDevRecordActions::Form{
        refs, [this] { RecordShow(); }, [this] { RecordNoShow(); }, [this] { BtnVazgecClick(this); },
        [this] { PCChange(this); }, [this] { UpdateBatch_DigerDetayTablolar(); }, [this] { return CTSD_Olustur(); },
        [this](int result) { done(result); }, [this] { FormClose(); },
        [this] { focusNextChild(); }});
    m_pages = std::make_unique<StdDevPages>(StdDevPages::Form{
        refs, [this] { Filitrele(); }, [this] { PCChange(this); }, [this] { SetTarihAralik(); }});
    m_filter = std::make_unique<StdDevListFilter>(
        StdDevListFilter::Form{refs, [this] { Filitrele(); }, [this] { RecordNoShow(); }});
    // ADetayExecute takes a sender, so it does not fit the table of parameterless handlers in
    // wireActions and is connected here.
    connect(action(QStringLiteral("ADetay")), &QAction::triggered, this, guard([this](auto&&...) { ADetayExecute(this); }));
    wireActions();
    const QList<QAction*> periods = mnuDatePeriods->actions();
    // The position in the menu is the period number handed to choosePeriod. The third entry has i
    // = 2 and so does the same as BBBuayClick, and the second matches bbOncekGunClick; reordering
    // the menu changes what its entries choose.
    for (int i = 0; i < periods.size(); ++i)
        connect(periods.at(i), &QAction::triggered, this, guard([this, i](auto&&...) { mnuDatePeriodsClick(i); }));
    connect(SDTP1, &QDateEdit::dateChanged, this, guard([this](auto&&...) { SDTP1Change(); }));
    connect(PC, &QTabWidget::currentChanged, this, guard([this](auto&&...) {
                if (m_created)
                    PCChange(PC);
            }));

    dsDBG = new DataSourceLink;
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    dsDBD = new DataSourceLink;
    dsDBD->setObjectName(QStringLiteral("dsDBD"));
    dsRDBD = new DataSourceLink;
    dsRDBD->setObjectName(QStringLiteral("dsRDBD"));
    dsDBG->setDataSet(tDBG.get());
    DBG->setDataSource(dsDBG);
    connect(dsDBG, &DataSourceLink::dataStateChanged, this, guard([this](auto&&...) { dsDBGStateChange(); }));
    connect(DBG, &ListGridView::filterChanging, this,
            guard([this](const FilterCriteria& criteria) { DBGDataControllerFilterBeforeChange(criteria); }));
    connect(DBG, &ListGridView::sortingChanged, this, guard([this](auto&&...) { DBGDataControllerSortingChanged(); }));
    // Enter on the last column goes through the action and not straight to AEkleExecute, so
    // everything connected to AEkle runs.
    connect(DBG, &ListGridView::enterOnLastColumn, this, guard([this](auto&&...) {
                if (QAction* insert = action(QStringLiteral("AEkle")))
                    insert->trigger();
            }));
    connect(TabG, &QTabBar::currentChanged, this, guard([this](auto&&...) {
                if (m_created)
                    TabGChange();
            }));
    wireDataSets();
}


// Ties actions to handlers by object name. A new action needs a row with its name and a
// parameterless member of this class; two names may share a handler, as AYazdir and ADYazdir both
// print.
void TFStdDev::wireActions()
{
    using Handler = void (TFStdDev::*)();
    const std::pair<const char*, Handler> handlers[] = {
        {"AHizliMod", &TFStdDev::AHizliModExecute},   {"AGruplama", &TFStdDev::AGruplamaExecute},
        {"AGrupAltBilgi", &TFStdDev::AGrupAltBilgiExecute}, {"AAltBilgi", &TFStdDev::AAltBilgiExecute},
        {"AGFilitre", &TFStdDev::AGFilitreExecute},   {"AOtoEdit", &TFStdDev::AOtoEditExecute},
        {"AFilitre", &TFStdDev::AFilitreExecute},     {"ACogalt", &TFStdDev::ACogaltExecute},
        {"AYenile", &TFStdDev::AYenileExecute},       {"AGor", &TFStdDev::AGorExecute},
        {"AEkle", &TFStdDev::AEkleExecute},           {"AKaydet", &TFStdDev::AKaydetExecute},
        {"Kapat", &TFStdDev::KapatExecute},           {"ADgeri", &TFStdDev::ADgeriExecute},
        {"ASil", &TFStdDev::ASilExecute},             {"AIlkKayit", &TFStdDev::AIlkKayitExecute},
        {"AOnceki", &TFStdDev::AOncekiExecute},       {"ASonraki", &TFStdDev::ASonrakiExecute},
        {"ASonKayit", &TFStdDev::ASonKayitExecute},   {"ASec", &TFStdDev::ASecExecute},
        {"AZorunlu", &TFStdDev::AZorunluExecute},     {"AKayitGecmisi", &TFStdDev::AKayitGecmisiExecute},
        {"AKayitGecmisi2", &TFStdDev::AKayitGecmisiExecute}, {"AYetkiler", &TFStdDev::AYetkilerExecute},
        {"AYetkiler2", &TFStdDev::AYetkilerExecute},  {"ATumunuSec", &TFStdDev::ATumunuSecExecute},
        {"btnFormCalismaParametreleri", &TFStdDev::btnFormCalismaParametreleriClick},
        {"ATumBirak", &TFStdDev::ATumBirakExecute},   {"BBDosyadanOku", &TFStdDev::BBDosyadanOkuExecute},
        {"AExceldenOku", &TFStdDev::ExceldenOku},     {"AYazdir", &TFStdDev::AYazdirExecute},
        {"ADYazdir", &TFStdDev::AYazdirExecute},      {"AListele", &TFStdDev::AListeleExecute},
        {"AExceleGonder", &TFStdDev::AExceleGonderExecute}, {"AHTMLGonder", &TFStdDev::AHTMLGonderExecute},
        {"AXMLGonder", &TFStdDev::AXMLGonderExecute}, {"ATextGonder", &TFStdDev::ATextGonderExecute},
        {"AVmExcel", &TFStdDev::AVmExcelExecute},     {"ADexcel", &TFStdDev::ADexcelExecute},
        {"ARaporlama", &TFStdDev::ARaporlamaExecute}, {"AShowSQL", &TFStdDev::AShowSQLExecute},
        {"ACopyClip", &TFStdDev::ACopyClipExecute},   {"ADilTablo", &TFStdDev::ADilTabloExecute},
        {"AFormTasKaydet", &TFStdDev::ListeAlanlariniKaydet}, {"AKolonTasSifirla", &TFStdDev::AKolonTasSifirlaExecute},
        {"AOtoKolonGenis", &TFStdDev::AOtoKolonGenisExecute}, {"AEkranaSig", &TFStdDev::AEkranaSigExecute},
        {"AFormTasAc", &TFStdDev::AFormTasAcExecute}, {"AFormSil", &TFStdDev::AFormSilExecute},
        {"btnFormBoyutlariniKaydet", &TFStdDev::btnFormBoyutlariniKaydetClick},
        {"ABelgeler", &TFStdDev::ABelgelerExecute},
    };
    // The inner lambda copies fn, because the handler table and this helper are gone by the time
    // an action is triggered.
    const auto on = [this](QAction* act, Handler fn) {
        connect(act, &QAction::triggered, this, guard([this, fn](auto&&...) { (this->*fn)(); }));
    };
    for (const auto& [name, fn] : handlers)
        on(action(QLatin1String(name)), fn);
    on(findChild<QAction*>(QStringLiteral("BBBuay")), &TFStdDev::BBBuayClick);
    on(findChild<QAction*>(QStringLiteral("bbOncekGun")), &TFStdDev::bbOncekGunClick);
    on(BESubelerButton, &TFStdDev::BESubelerPropertiesButtonClick);
    // Read, and written when missing; the form makes no further use of it.
    GetConfig(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("1"));
}

// Routes dataset events to the form's methods. The virtual ones are looked up when the event
// fires, so a descendant's tDBGBeforePost runs even though the wiring is done in the base
// constructor; descendants should override these methods and not assign the events again.
void TFStdDev::wireDataSets()
{
    TDDSet& list = *tDBG;
    list.events.beforeOpen = [this](DataSet&) { tDBGBeforeOpen(); };
    list.events.afterOpen = [this](DataSet&) { tDBGAfterOpen(); };
    list.events.beforePost = [this](DataSet&) { tDBGBeforePost(); };
    list.events.afterPost = [this](DataSet&) { tDBGAfterPost(); };
    list.events.afterCancel = [this](DataSet&) { CancelBatch_DigerDetayTablolar(); };
    list.events.beforeDelete = [this](DataSet&) { tDBGBeforeDelete(); };
    list.events.onNewRecord = [this](DataSet&) { tDBGNewRecord(); };
    // Moving to another row, by whatever route, renews the record number display.
    list.events.afterScroll = [this](DataSet&) { RecordNoShow(); };
    TDBD->events.beforeOpen = [this](DataSet&) { TDBDBeforeOpen(); };
    m_records->wire();
    m_tools->wire();
}

bool TFStdDev::freesOnClose() const
{
    return MdiMode;
}

void TFStdDev::changeEvent(QEvent* event)
{
    TFormML::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; only the
    // loss counts as deactivating.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

void TFStdDev::resizeEvent(QResizeEvent* event)
{
    TFormML::resizeEvent(event);
    // Runs through guarded because Qt does not support exceptions leaving an event handler.
    guarded([this] { FormResize(); });
}

// ListForm

QString TFStdDev::eFilter() const
{
    return tGrid ? tGrid->eFilter : tDBG->eFilter;
}

void TFStdDev::setEFilter(const QString& filter)
{
    (tGrid ? tGrid : tDBG.get())->eFilter = filter;
}

// Unlike its neighbours this has no fallback to tDBG: with tGrid null, nothing is closed.
void TFStdDev::closeData()
{
    if (tGrid && tGrid->isActive())
        tGrid->close();
}

void TFStdDev::reopenData()
{
    TDDSet& list = tGrid ? *tGrid : *tDBG;
    list.close();
    // A SELECT given to setTableSource sets eNotClrCT and must survive the reopening. Otherwise
    // the old text is dropped, so that OpenFix does not start from the previous query.
    if (!list.eNotClrCT)
        list.setCommandText(QString());
    if (!list.OpenFix())
        return;
}

// Opens a closed dataset first, then adds the row at the end; the form's own AEkleExecute uses
// insert instead.
void TFStdDev::insertRow()
{
    TDDSet& list = tGrid ? *tGrid : *tDBG;
    if (!list.isActive())
        list.open();
    list.append();
}

// Does nothing, and gives no message, when the dataset does not allow changes; AYenileExecute is
// the route that tells the user.
void TFStdDev::editRow()
{
    TDDSet& list = tGrid ? *tGrid : *tDBG;
    if (list.eAllowedUpdateKinds.testFlag(ukModify))
        list.edit();
}

bool TFStdDev::hasRows() const
{
    const TDDSet& list = tGrid ? *tGrid : *tDBG;
    return list.isActive() && !list.isEmpty();
}

QString TFStdDev::commandText() const
{
    return (tGrid ? tGrid : tDBG.get())->commandText();
}

// Takes either a table name or a query and sets it on tDBG, whatever tGrid is. The dataset is left
// closed, so the caller has to open it again to see rows.
void TFStdDev::setTableSource(const QString& tableOrSql)
{
    TDDSet& list = *tDBG;
    list.close();
    // Leading blanks and letter case do not matter: " select NAME from OPTIONS" becomes the
    // command text, while "OPTIONS" becomes the table name with the command text emptied.
    if (tableOrSql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        list.setCommandText(tableOrSql);
        list.eNotClrCT = true;
        list.eTableName.clear();
    } else {
        list.eTableName = tableOrSql;
        list.setCommandText(QString());
    }
    DBG->options().columnAutoWidth = true;
    DBG->applyOptions();
}

} // namespace velmora
