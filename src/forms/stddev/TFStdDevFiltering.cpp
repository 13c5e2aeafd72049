// Filtering of the standard list form: the re-query, the grid's filter and sorting, the date
// bar, list tabs, branches and the pick-list combos.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/settings/SettingsSeams.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/ui/BranchPickers.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/feedback/Messages.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/GridFilterSql.h"
#include "forms/stddev/ListGridView.h"
#include "platform/grid/ui/GridView.h"
#include "forms/stddev/ListRestrictions.h"
#include "forms/stddev/PickListCombo.h"
#include "forms/stddev/PickListOptions.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace velmora {

// Decides which rows the standard list shows. The grid filter, the sorting and the list tabs store
// their condition and then call Filitrele, which passes the date range and the branch scope to
// listQuery and has it re-query tGrid. Filitrele looks tGrid up from DBG on each call and does
// nothing when that dataset is no TDDSet. With the detail page in front, the filter and branch
// actions reopen the detail dataset instead.
void TFStdDev::Filitrele()
{
    WaitCursorScope wait;
    tGrid = dynamic_cast<TDDSet*>(DBG->dataSet());
    if (!tGrid)
        return;
    // A changed row still in edit is posted before the re-query, but only while AP is 0.
    if (AP == 0 && tGrid->isActive() && tGrid->isEditingOrInserting() && tGrid->isModified()) {
        try {
            tGrid->post();
        } catch (const AppError& e) {
            ShowErrorFmt(QStringLiteral("Kayıt yapılamadı : %s"), {e.message()});
        }
    }
    // isHidden and isVisibleTo go by the hide flags inside the form, so the test also works before
    // the form itself is on screen; isVisible would be false then and the dates would be left out.
    if (TarihFiltresiAktif && !PStdT->isHidden() && SDTP1->isVisibleTo(PStdT) && SDTP2->isVisibleTo(PStdT)
        && SDTP1->date().isValid() && SDTP2->date().isValid())
        listQuery.setDateRange(TarihFilitrelemeAlani, {SDTP1->date(), SDTP2->date()});

    ListBranchScope branches;
    branches.boxVisible = BESubelerAction && BESubelerAction->isVisible();
    branches.boxValue = BESubeler->text();
    branches.allowedBranches = AllowedBranches;
    branches.hasKskodu = tDBG->findField(QStringLiteral("KSKODU")) != nullptr;
    branches.hasSkodu = tDBG->findField(QStringLiteral("SKODU")) != nullptr;
    branches.hasSubeid = tGrid->findField(QStringLiteral("SUBEID")) != nullptr;
    branches.subeZorunlu = tGrid->eSubeZorunlu;
    listQuery.requery(*tGrid, branches);
    RecordNoShow();
}

void TFStdDev::DBGDataControllerFilterBeforeChange(const FilterCriteria& criteria)
{
    const bool guestNameContains =
        settingsSeams().getConfig(QStringLiteral("Rezervasyon"),
                                  QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    FGridFilter = GridFilterText(criteria, GridFilterContextOf(DBG->dataSet(), guestNameContains));
    Filitrele();
}

void TFStdDev::DBGDataControllerSortingChanged()
{
    DataSet* data = DBG->dataSet();
    auto* list = dynamic_cast<TDDSet*>(data);
    if (!list)
        return;
    // Opened so that the fields are there for the isData lookup; a column whose field is not found
    // keeps the flag it came with.
    if (!list->isActive())
        list->open();
    std::vector<SortedColumn> columns = DBG->sortedColumns();
    for (SortedColumn& column : columns)
        if (const DataField* field = list->findField(column.fieldName))
            column.dataField = field->isData();
    const QString order = SortOrderText(columns);
    // An empty order text leaves the dataset open with its former eOrder. Otherwise it is closed
    // first, gets the new order, and Filitrele runs the query.
    if (order.isEmpty())
        return;
    list->close();
    list->eOrder = order;
    Filitrele();
}

void TFStdDev::AFilitreExecute()
{
    QWidget* page = PC->currentWidget();
    if (page == TSG) {
        if (DBG->dataSet())
            DBG->dataSet()->close();
        Filitrele();
    } else if (TSD && page == TSD) {
        if (tDetay)
            tDetay->CloseOpen();
    }
}

// The tag of SDTP1 picks the starting range, counted from today; a missing tag reads as 0.
// ReadFormValues calls this again once the settings row has replaced the tag.
void TFStdDev::SetTarihAralik()
{
    applyDateRange(InitialDateRange(SDTP1->property("tag").toInt(), Clock::instance().now().date()));
}

void TFStdDev::applyDateRange(const ListDateRange& range)
{
    // A change handler such as SDTP1Change derives SDTP2 from the first date. Both ends are known
    // here, so SDTP1 stays silent.
    const QSignalBlocker block(SDTP1);
    SDTP1->setDate(range.first);
    SDTP2->setDate(range.last);
}

// One index picks both the range and the caption, so the two lists must keep the same order. An
// index without a valid range changes nothing.
void TFStdDev::mnuDatePeriodsClick(int index)
{
    const ListDateRange range = PeriodDateRange(index, Clock::instance().now().date());
    if (!range.first.isValid())
        return;
    mnuDateSetter->setText(DatePeriodCaptions().at(index));
    applyDateRange(range);
    AFilitreExecute();
}

void TFStdDev::BBBuayClick()
{
    mnuDatePeriodsClick(2);
}

void TFStdDev::bbOncekGunClick()
{
    mnuDatePeriodsClick(1);
}

void TFStdDev::bbSonrakiGunClick()
{
    SDTP2->setDate(SDTP1->date().addDays(-1));
}

void TFStdDev::SDTP1Change()
{
    SDTP2->setDate(LastDateAfterFirstChanged(SDTP1->date(), SDTP2->date()));
}

void TFStdDev::buildTabs()
{
    if (FilitrelemeAlani.isEmpty())
        return;
    const QStringList captions = ListQuery::tabCaptions(TabSql, Tabs);
    if (captions.isEmpty())
        return;
    // Removing and adding tabs moves the current index, for which QTabBar emits currentChanged;
    // blocked, the rebuild cannot start a re-query through that signal.
    const QSignalBlocker block(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    for (const QString& caption : captions)
        TabG->addTab(caption);
    if (TabGenisligi > 0)
        TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(TabGenisligi));
    TabG->setFixedHeight(24);
    TabG->show();
}

void TFStdDev::TabGChange()
{
    WaitCursorScope wait;
    // A caption that is no date on a date tab bar raises here and keeps the old condition.
    listQuery.selectTab(TabG->tabText(TabG->currentIndex()), FilitrelemeAlani);
    Filitrele();
}

// The chosen text is stored first because Filitrele reads the branches from BESubeler. Any page
// other than the list page reopens the detail dataset, the record page included.
void TFStdDev::BESubelerPropertiesButtonClick()
{
    BESubeler->setText(ChooseBranches(BESubeler->text(), AllowedBranches));
    if (PC->currentWidget() == TSG)
        Filitrele();
    else if (DBD && DBD->dataSet())
        if (auto* detail = dynamic_cast<TDDSet*>(DBD->dataSet()))
            detail->CloseOpen();
}

void TFStdDev::AHizliModExecute()
{
    DBG->options().gridMode = !DBG->options().gridMode;
    DBG->applyOptions();
    // The check mark is the opposite of gridMode: switching gridMode from true to false checks the
    // action.
    action(QStringLiteral("AHizliMod"))->setChecked(!DBG->options().gridMode);
}

void TFStdDev::AGruplamaExecute()
{
    DBG->setGroupBox(action(QStringLiteral("AGruplama"))->isChecked());
}

void TFStdDev::AGrupAltBilgiExecute()
{
    DBG->options().groupFooters = action(QStringLiteral("AGrupAltBilgi"))->isChecked();
    DBG->applyOptions();
}

void TFStdDev::AAltBilgiExecute()
{
    DBG->options().footer = action(QStringLiteral("AAltBilgi"))->isChecked();
    DBG->applyOptions();
}

void TFStdDev::AGFilitreExecute()
{
    DBG->options().filterBoxAlways = action(QStringLiteral("AGFilitre"))->isChecked();
    DBG->applyOptions();
}

void TFStdDev::AOtoEditExecute()
{
    dsDBG->setAutoEdit(true);
    if (objectName() == QLatin1String("FUrun")) {
        DBG->options().editing = true;
        DBG->applyOptions();
    }
}

// Also leaves the section name in PickListSection, overwritten by each call. Dataset "TDBG" with
// field "Durum" keeps "TDBG.Durum" there, while the condition compares SECTION with 'TDBG.DURUM'.
QString TFStdDev::SabitlerFiltreMetni(const QString& dataSetName, const QString& fieldName)
{
    PickListSection = dataSetName + u'.' + fieldName;
    return QStringLiteral("SECTION = '%1' AND ACTIVE = 1 AND DELETED = 0").arg(PickListSection.toUpper());
}

void TFStdDev::SabitlerKombolariniBagla()
{
    PickListOptions::bind(findChildren<PickListCombo*>(), [this](const PickListCombo& combo) {
        return SabitlerFiltreMetni(combo.dataSetName(), combo.dataField());
    });
}

} // namespace velmora
