/*
 * Turns what the user sets on the list's filter row, sort headers, date boxes, tabs and branch box
 * into conditions held in the form's shared ListQuery or the dataset's order. The handlers that
 * change the list's rows store their condition first and then call the form's filter callback, so
 * the query sees the new value. requery() does the reading: it saves a pending edit, takes the
 * date range and passes the branch scope along with the dataset. The view switches only change
 * grid options and apply them.
 */
#include "forms/stddev/StdDevListFilter.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/Messages.h"
#include "core/settings/SettingsSeams.h"
#include "core/ui/BranchPickers.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/DataSourceLink.h"
#include "core/datamodule/GridFilterSql.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/PickListCombo.h"
#include "forms/stddev/PickListOptions.h"
#include "forms/stddev/StdDevComponents.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/grid/FilterCriteria.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace velmora {

// The references bind through m_form, not the moved-from parameter, so m_form must stay declared
// before m_ui and m_fields. The form's widgets and fields must outlive this object.
StdDevListFilter::StdDevListFilter(Form form)
    : m_form(std::move(form))
    , m_ui(m_form.refs.ui)
    , m_fields(m_form.refs.fields)
{
}

void StdDevListFilter::requery()
{
    WaitCursorScope wait;
    // A reference, so the assignment below also updates the form's own tGrid; it becomes null when
    // the grid shows no TDDSet, and nothing is queried then.
    TDDSet*& list = m_fields.tGrid;
    list = dynamic_cast<TDDSet*>(m_ui.DBG->dataSet());
    if (!list)
        return;
    // An edit that was opened but not changed is not posted here.
    if (m_form.refs.mode.AP == 0 && list->isActive() && list->isEditingOrInserting() && list->isModified()) {
        try {
            list->post();
        } catch (const AppError& e) {
            ShowErrorFmt(QStringLiteral("Kayıt yapılamadı : %s"), {e.message()});
        }
    }
    QToolBar* bar = m_ui.PStdT;
    // isVisibleTo(bar) asks whether the box itself is hidden within the bar, so the test also
    // holds while the form is not yet on screen. When any condition fails, the range already in
    // listQuery is left as it was.
    if (m_fields.TarihFiltresiAktif && !bar->isHidden() && m_ui.SDTP1->isVisibleTo(bar) && m_ui.SDTP2->isVisibleTo(bar)
        && m_ui.SDTP1->date().isValid() && m_ui.SDTP2->date().isValid())
        m_fields.listQuery.setDateRange(m_fields.TarihFilitrelemeAlani, {m_ui.SDTP1->date(), m_ui.SDTP2->date()});
    m_fields.listQuery.requery(*list, branchScope(*list));
    m_form.recordNoShow();
}

ListBranchScope StdDevListFilter::branchScope(const TDDSet& list) const
{
    // The branch code fields are looked up on the form's own list, the branch id on the one
    // shown.
    const TDDSet& own = *m_fields.tDBG;
    ListBranchScope branches;
    // A form without the branch action counts as having its box hidden.
    branches.boxVisible = m_ui.BESubelerAction && m_ui.BESubelerAction->isVisible();
    branches.boxValue = m_ui.BESubeler->text();
    branches.allowedBranches = AllowedBranches;
    branches.hasKskodu = own.findField(QStringLiteral("KSKODU")) != nullptr;
    branches.hasSkodu = own.findField(QStringLiteral("SKODU")) != nullptr;
    branches.hasSubeid = list.findField(QStringLiteral("SUBEID")) != nullptr;
    branches.subeZorunlu = list.eSubeZorunlu;
    return branches;
}

void StdDevListFilter::filterChanging(const FilterCriteria& criteria)
{
    const bool guestNameContains =
        settingsSeams().getConfig(QStringLiteral("Rezervasyon"),
                                  QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    // FGridFilter is a reference to listQuery.gridFilter, so this assignment is all the next query
    // needs.
    m_fields.FGridFilter = GridFilterText(criteria, GridFilterContextOf(m_ui.DBG->dataSet(), guestNameContains));
    m_form.filter();
}

void StdDevListFilter::sortingChanged()
{
    auto* list = dynamic_cast<TDDSet*>(m_ui.DBG->dataSet());
    if (!list)
        return;
    if (!list->isActive())
        list->open();
    // A local copy: the flags set below serve only to build the order text. A column whose field
    // the list lacks keeps the flag it came with.
    std::vector<SortedColumn> columns = m_ui.DBG->sortedColumns();
    for (SortedColumn& column : columns)
        if (const DataField* field = list->findField(column.fieldName))
            column.dataField = field->isData();
    const QString order = SortOrderText(columns);
    // Tested before the list is closed, so a sort that yields no order leaves the rows on screen.
    if (order.isEmpty())
        return;
    list->close();
    list->eOrder = order;
    m_form.filter();
}

void StdDevListFilter::refilter()
{
    QWidget* page = m_ui.PC->currentWidget();
    // The detail is reread only when its page exists and is current; on the record page nothing
    // happens.
    if (page == m_ui.TSG) {
        if (m_ui.DBG->dataSet())
            m_ui.DBG->dataSet()->close();
        m_form.filter();
    } else if (m_ui.TSD && page == m_ui.TSD) {
        if (m_fields.tDetay)
            m_fields.tDetay->CloseOpen();
    }
}

void StdDevListFilter::setInitialRange()
{
    // A box without a tag property gives 0, which is then the initial period used.
    showRange(InitialDateRange(m_ui.SDTP1->property("tag").toInt(), Clock::instance().now().date()));
}

void StdDevListFilter::showRange(const ListDateRange& range)
{
    // Without the block, setting the first date would run its change handler against the old last
    // date before the new one is in place.
    const QSignalBlocker block(m_ui.SDTP1);
    m_ui.SDTP1->setDate(range.first);
    m_ui.SDTP2->setDate(range.last);
}

void StdDevListFilter::choosePeriod(int index)
{
    const ListDateRange range = PeriodDateRange(index, Clock::instance().now().date());
    // An unknown index is caught here by its invalid range, before the caption lookup below, which
    // needs an index within the list.
    if (!range.first.isValid())
        return;
    m_ui.mnuDateSetter->setText(DatePeriodCaptions().at(index));
    showRange(range);
    refilter();
}

void StdDevListFilter::lastDateBeforeFirst()
{
    // With 10 March as the first date, the last becomes 9 March.
    m_ui.SDTP2->setDate(m_ui.SDTP1->date().addDays(-1));
}

void StdDevListFilter::firstDateChanged()
{
    m_ui.SDTP2->setDate(LastDateAfterFirstChanged(m_ui.SDTP1->date(), m_ui.SDTP2->date()));
}

void StdDevListFilter::buildTabs()
{
    if (m_fields.FilitrelemeAlani.isEmpty())
        return;
    const QStringList captions = ListQuery::tabCaptions(m_fields.TabSql, m_fields.Tabs);
    if (captions.isEmpty())
        return;
    QTabBar* tabs = m_ui.TabG;
    // Removing and adding tabs changes the current one, and each change would otherwise signal and
    // could start a query while the bar is half built.
    const QSignalBlocker block(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (const QString& caption : captions)
        tabs->addTab(caption);
    // A width of 0 or less keeps the style's own tab width.
    if (m_fields.TabGenisligi > 0)
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(m_fields.TabGenisligi));
    tabs->setFixedHeight(24);
    tabs->show();
}

void StdDevListFilter::tabChanged()
{
    WaitCursorScope wait;
    // Comes before the query, so a caption that raises here leaves the rows unread.
    m_fields.listQuery.selectTab(m_ui.TabG->tabText(m_ui.TabG->currentIndex()), m_fields.FilitrelemeAlani);
    m_form.filter();
}

void StdDevListFilter::chooseBranches()
{
    m_ui.BESubeler->setText(ChooseBranches(m_ui.BESubeler->text(), AllowedBranches));
    if (m_ui.pageShown(m_ui.TSG))
        m_form.filter();
    else if (m_ui.DBD && m_ui.DBD->dataSet())
        if (auto* detail = dynamic_cast<TDDSet*>(m_ui.DBD->dataSet()))
            detail->CloseOpen();
}

void StdDevListFilter::toggleQuickMode()
{
    ListGridView::Options& options = m_ui.DBG->options();
    // The action shows the opposite of gridMode: going from true to false reads all rows and
    // checks it. Options are changed in place and take effect through applyOptions().
    options.gridMode = !options.gridMode;
    m_ui.DBG->applyOptions();
    m_ui.action(QStringLiteral("AHizliMod"))->setChecked(!options.gridMode);
}

void StdDevListFilter::showGroupBox()
{
    m_ui.DBG->setGroupBox(m_ui.action(QStringLiteral("AGruplama"))->isChecked());
}

void StdDevListFilter::showGroupFooters()
{
    m_ui.DBG->options().groupFooters = m_ui.action(QStringLiteral("AGrupAltBilgi"))->isChecked();
    m_ui.DBG->applyOptions();
}

void StdDevListFilter::showFooter()
{
    m_ui.DBG->options().footer = m_ui.action(QStringLiteral("AAltBilgi"))->isChecked();
    m_ui.DBG->applyOptions();
}

void StdDevListFilter::showFilterBox()
{
    m_ui.DBG->options().filterBoxAlways = m_ui.action(QStringLiteral("AGFilitre"))->isChecked();
    m_ui.DBG->applyOptions();
}

void StdDevListFilter::autoEdit()
{
    m_fields.dsDBG->setAutoEdit(true);
    if (m_form.refs.widget.objectName() == QLatin1String("FUrun")) {
        m_ui.DBG->options().editing = true;
        m_ui.DBG->applyOptions();
    }
}

QString StdDevListFilter::pickListFilter(const QString& dataSetName, const QString& fieldName)
{
    // PickListSection is shared state that each call overwrites, and it keeps the given case; only
    // the filter text is upper-cased. For example, "tDBG" and "Renk" store "tDBG.Renk" and filter
    // on SECTION = 'TDBG.RENK'.
    PickListSection = dataSetName + u'.' + fieldName;
    return QStringLiteral("SECTION = '%1' AND ACTIVE = 1 AND DELETED = 0").arg(PickListSection.toUpper());
}

void StdDevListFilter::bindPickLists()
{
    // findChildren searches the whole widget tree, so combos nested in pages and panels are bound
    // too, but one added later needs another call.
    PickListOptions::bind(m_form.refs.widget.findChildren<PickListCombo*>(),
                          [](const PickListCombo& combo) { return pickListFilter(combo.dataSetName(), combo.dataField()); });
}

} // namespace velmora
