// Standard list form: the tools (required fields, record history, form rights, form settings,
// selection, rows from a file), the navigators of the record and detail grids, and the keys.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/TFLCSecim.h"
#include "core/rights/UserRights.h"
#include "core/util/Launchers.h"
#include "core/util/ProgramIdentity.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/FormKeyTable.h"
#include "forms/stddev/GridNavigator.h"
#include "forms/stddev/KeyPreview.h"
#include "forms/stddev/ListFormLayout.h"
#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataSetXmlFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace velmora {

void TFStdDev::wireTools()
{
    // Adding the bar to the view's layout also makes the view its owner, so the bar goes when the
    // grid goes.
    const auto navigator = [](ListGridView* view, const char* name) {
        auto* bar = new GridNavigator(view);
        bar->setObjectName(QLatin1String(name));
        view->layout()->addWidget(bar);
        return bar;
    };
    RDBDNavigator = navigator(RDBD, "RDBDNavigator");
    RDBDNavigator->onButtonClick = [this](int button) { return RDBDNavigatorButtonClick(button); };
    DBDNavigator = navigator(DBD, "DBDNavigator");
    DBDNavigator->onButtonClick = [this](int button) { return DBDNavigatorButtonClick(button); };
    // The data set is looked up at each double-click, since it may have been closed or exchanged
    // after wiring.
    connect(RDBD->table(), &QAbstractItemView::doubleClicked, this, guard([this](auto&&...) {
                if (!RDBD || !RDBD->dataSet() || !RDBD->dataSet()->isActive())
                    return;
                // The new row's first column opens for typing, so the clicked cell opens none.
                if (RDBD->gridView()->inserting())
                    RDBD->gridView()->appendRowAndEdit();
                else
                    RDBD->dataSet()->append();
            }));
    new KeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
}

void TFStdDev::AZorunluExecute()
{
    if (UserLevel < 5)
        ShowError(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
    if (!tGrid)
        return;
    // Both lists follow the field order of tGrid, so one index means the same field here, in the
    // dialog and in the loop that reads the ticks back.
    QStringList names;
    QList<bool> ticked;
    for (int i = 0; i < tGrid->fieldCount(); ++i) {
        names << tGrid->field(i).fieldName();
        ticked << tGrid->field(i).isRequired();
    }
    TFLCSecim dialog(this);
    dialog.setEntries(names, ticked);
    if (dialog.exec() != 1)
        return;
    ticked = dialog.checkedStates();
    QString text;
    // Stops at the shorter of the two counts, so a short answer from the dialog leaves the
    // remaining fields untouched. With fields A, B and C and ticks on A and C, text becomes
    // "A,C,", with a comma after the last name too.
    for (int i = 0; i < tGrid->fieldCount() && i < ticked.size(); ++i) {
        tGrid->field(i).setRequired(ticked.at(i));
        if (ticked.at(i))
            text += names.at(i) + u',';
    }
    ListFormLayout::saveRequiredFields(objectName(), text);
    // The member takes the new text as well, so the next ZorunluAlanKontrol splits the new list
    // without the layout being loaded again.
    ZorunluAlan = text;
}

// Opens the log for the current row of the active table, found through the value of its first
// field and the table's name. The first field must therefore be the one that identifies the row;
// the field count is tested so that field(0) exists.
void TFStdDev::AKayitGecmisiExecute()
{
    AktifTableBul();
    if (!AktifTable || !AktifTable->isActive() || AktifTable->isEmpty() || AktifTable->fieldCount() == 0)
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFLog"), form, 0, LogFilterOfRow(AktifTable->field(0).asString(), AktifTable->TableNameFind()),
             true, this);
}

// The rights are looked up by the window title, so a changed title leads to another set of them.
// The cache is cleared after OpenForm returns, so that later checks don't answer from values read
// before the edit.
void TFStdDev::AYetkilerExecute()
{
    if (!AskSystemPassword())
        return;
    const QString caption = windowTitle();
    RightsFormCaption = caption;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFYetkiTDev"), form, 0, RightsFilter(caption), true, this);
    ClearRightsCache();
}

// Works like AYetkilerExecute, with the settings filtered by window title and their own cache
// cleared at the end.
void TFStdDev::btnFormCalismaParametreleriClick()
{
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFConfig"), form, 0, ConfigFilterOfForm(windowTitle()), true, this);
    ClearConfigCache();
}

// The active view is determined again on each call, because the focus may have moved to another
// grid since the last one.
void TFStdDev::ATumunuSecExecute()
{
    AktifTblViewBul();
    if (AktifTblView)
        AktifTblView->gridView()->selectAll();
}

void TFStdDev::ATumBirakExecute()
{
    AktifTblViewBul();
    if (AktifTblView)
        AktifTblView->gridView()->selectNone();
}

void TFStdDev::BBDosyadanOkuExecute()
{
    if (!tRec())
        return;
    const QString path = AskOpenFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Dosyadan Oku"));
    if (path.isEmpty())
        return;
    // The file is read before the record table is opened, so a load that throws leaves the table
    // as it was.
    const QueryResult rows = DataSetXmlFile::load(path);
    if (!tRec()->isActive())
        tRec()->open();
    DataSetXmlFile::appendRows(*tRec(), rows);
}

// Gives two navigator buttons a meaning of their own: Bookmark toggles the automatic column width
// and Filter the filter row. True tells the navigator that the click was dealt with here; other
// buttons, or a missing grid, give false.
bool TFStdDev::RDBDNavigatorButtonClick(int button)
{
    if (RDBD && button == GridNavigator::Bookmark)
        RDBD->toggleColumnAutoWidth();
    else if (RDBD && button == GridNavigator::Filter)
        RDBD->toggleFilterRow();
    else
        return false;
    return true;
}

// Unlike the record grid, the detail grid reports Filter as dealt with but toggles no filter row.
bool TFStdDev::DBDNavigatorButtonClick(int button)
{
    if (!DBD)
        return false;
    if (button == GridNavigator::Bookmark)
        DBD->toggleColumnAutoWidth();
    return button == GridNavigator::Bookmark || button == GridNavigator::Filter;
}

// Collects the state of the form into a context, lets FormKeyTable turn key and context into one
// action, and carries that action out here. The table holds the key rules; this method holds what
// they do. The result says whether the key is to be dropped.
bool TFStdDev::FormKeyDown(QKeyEvent* event)
{
    using Action = FormKeyTable::Action;
    QWidget* focused = QApplication::focusWidget();
    SetStatusText(focused ? focused->objectName() : QString(), 0);
    FormKeyTable::Context context;
    context.focus = FormKeyTable::focusOf(focused);
    context.recordPage = onRecordPage();
    context.listOpen = tGrid && tGrid->isActive();
    context.keepsCtrlInsert = FormKeyTable::keepsCtrlInsert(objectName());
    const Action act = FormKeyTable::action(event->key(), event->modifiers(), context);
    const bool listPage = PC && PC->currentWidget() == TSG;
    switch (act) {
    case Action::Calculator: RunCalculator(); break;
    case Action::Directory:
        if (FormRegistry::isRegistered(QStringLiteral("TFRehber"))) {
            QPointer<QDialog> directory;
            ShowFormModal(QStringLiteral("TFRehber"), directory, 0, this);
        }
        break;
    case Action::SaveAndInsert:
        // A row that is just being browsed is put into edit before the post, while one already
        // being edited or inserted is posted directly. The insert follows the post, so the new row
        // starts after the old one has been handed over.
        if (tGrid->isBrowsing())
            tGrid->edit();
        tGrid->post();
        tGrid->insert();
        break;
    case Action::FirstRow:
    case Action::LastRow:
        // The list page moves tGrid and the detail page tDetay; elsewhere data is null and nothing
        // moves. The browsing test keeps a row under edit from being left by the jump.
        if (TDDSet* data = listPage ? tGrid : onDetailPage() ? tDetay : nullptr; data && data->isActive() && data->isBrowsing())
            act == Action::FirstRow ? data->first() : data->last();
        break;
    case Action::NextControl:
        focusNextChild();
        if (listPage)
            RecordNoShow();
        break;
    case Action::ClearCombo:
    case Action::ClearLookupCell:
    // For these three the control's own answer is returned, so the key is dropped or passed on by
    // what applyToControl reports and not by drops().
    case Action::OpenComboList: return FormKeyTable::applyToControl(act, focused);
    default: break;
    }
    return FormKeyTable::drops(act);
}

} // namespace velmora
