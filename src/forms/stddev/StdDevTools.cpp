/*
 * Provides the side tools of a list form: choosing required fields, opening the history, rights
 * and settings forms, selecting rows, loading rows from XML or the clipboard, and handling grid
 * navigator buttons and keys. wire creates the navigators and the key preview, which then call
 * back into recordGridButton, detailGridButton and keyDown. Tools that act on the active grid or
 * table first call a Form callback to refresh the shared fields in m_fields and then read them.
 * The clipboard import drives the form's own add and save actions line by line, so pages may
 * change while it runs.
 */
#include "forms/stddev/StdDevTools.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/PasswordGates.h"
#include "core/rights/UserRights.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ClipboardText.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TFLCSecim.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/Launchers.h"
#include "core/util/ProgramIdentity.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/FormKeyTable.h"
#include "forms/stddev/GridNavigator.h"
#include "forms/stddev/KeyPreview.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/PastedCells.h"
#include "forms/stddev/PastedRows.h"
#include "forms/stddev/PastedRowsImport.h"
#include "forms/stddev/StdDevComponents.h"
#include "platform/dataset/DataSetXmlFile.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>

#include <utility>

namespace velmora {

StdDevTools::StdDevTools(Form form)
    : m_form(std::move(form))
    , m_widget(m_form.refs.widget)
    , m_ui(m_form.refs.ui)
    , m_fields(m_form.refs.fields)
{
}

// Used by the import to leave the record page after a failed line. The page logic is called
// directly, since the tab widget sends no signal when the page is already current.
void StdDevTools::showListPage()
{
    m_ui.PC->setCurrentWidget(m_ui.TSG);
    m_form.pageChanged();
}

void StdDevTools::wire()
{
    // Builds one navigator inside a grid's layout. The view becomes its Qt parent and deletes it,
    // so the pointers kept in m_fields must not be deleted or used after the view is gone.
    const auto navigator = [](ListGridView* view, const char* name) {
        auto* bar = new GridNavigator(view);
        bar->setObjectName(QLatin1String(name));
        view->layout()->addWidget(bar);
        return bar;
    };
    m_fields.RDBDNavigator = navigator(m_ui.RDBD, "RDBDNavigator");
    m_fields.RDBDNavigator->onButtonClick = [this](int button) { return recordGridButton(button); };
    m_fields.DBDNavigator = navigator(m_ui.DBD, "DBDNavigator");
    m_fields.DBDNavigator->onButtonClick = [this](int button) { return detailGridButton(button); };
    QObject::connect(m_ui.RDBD->table(), &QAbstractItemView::doubleClicked, &m_widget, guard([this](auto&&...) {
                         ListGridView* grid = m_ui.RDBD;
                         if (!grid || !grid->dataSet() || !grid->dataSet()->isActive())
                             return;
                         // The new row's first column opens for typing, so the clicked cell opens none.
                         if (grid->gridView()->inserting())
                             grid->gridView()->appendRowAndEdit();
                         else
                             grid->dataSet()->append();
                     }));
    new KeyPreview(&m_widget, [this](QKeyEvent* event) { return keyDown(event); });
}

void StdDevTools::chooseRequiredFields()
{
    // The lines below depend on ShowError not returning; otherwise users below level 5 would reach
    // the dialog.
    if (UserLevel < 5)
        ShowError(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
    TDDSet* list = m_fields.tGrid;
    if (!list)
        return;
    QStringList names;
    QList<bool> ticked;
    // names and ticked are filled side by side, so an index means the same field in both lists and
    // in the dataset. The loop after the dialog relies on that.
    for (int i = 0; i < list->fieldCount(); ++i) {
        names << list->field(i).fieldName();
        ticked << list->field(i).isRequired();
    }
    TFLCSecim dialog(&m_widget);
    dialog.setEntries(names, ticked);
    if (dialog.exec() != 1)
        return;
    ticked = dialog.checkedStates();
    QString text;
    // Bounded by both lengths in case the dialog returns fewer states. Each ticked name is
    // followed by a comma, so KOD and TIP ticked out of KOD, AD and TIP give "KOD,TIP," with a
    // trailing comma.
    for (int i = 0; i < list->fieldCount() && i < ticked.size(); ++i) {
        list->field(i).setRequired(ticked.at(i));
        if (ticked.at(i))
            text += names.at(i) + u',';
    }
    ListFormLayout::saveRequiredFields(m_widget.objectName(), text);
    // Updates the running form too, so the new choice counts from the next save without reopening.
    m_fields.ZorunluAlan = text;
}

void StdDevTools::showRecordHistory()
{
    // Sets AktifTable to the table in use now; the value read before this call could belong to
    // another grid.
    m_form.findActiveTable();
    TDDSet* table = m_fields.AktifTable;
    if (!table || !table->isActive() || table->isEmpty() || table->fieldCount() == 0)
        return;
    QPointer<QDialog> form;
    // The log is filtered by the value of the first field and the table name, so the first field
    // has to identify the row. That is also why a table without fields is turned away above.
    OpenForm(QStringLiteral("TFLog"), form, 0, LogFilterOfRow(table->field(0).asString(), table->TableNameFind()), true,
             &m_widget);
}

void StdDevTools::editRights()
{
    if (!AskSystemPassword())
        return;
    const QString caption = m_widget.windowTitle();
    // Set before the form is opened, so it is available while that form starts up.
    RightsFormCaption = caption;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFYetkiTDev"), form, 0, RightsFilter(caption), true, &m_widget);
    // Drops the cached rights once OpenForm has returned, so later checks read what was just
    // edited.
    ClearRightsCache();
}

void StdDevTools::editSettings()
{
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    // Settings are looked up by window title, whereas the required fields are stored under the
    // object name. Changing the title therefore affects this filter but not those.
    OpenForm(QStringLiteral("TFConfig"), form, 0, ConfigFilterOfForm(m_widget.windowTitle()), true, &m_widget);
    ClearConfigCache();
}

void StdDevTools::selectAll()
{
    m_form.findActiveView();
    if (m_fields.AktifTblView)
        m_fields.AktifTblView->gridView()->selectAll();
}

void StdDevTools::selectNone()
{
    m_form.findActiveView();
    if (m_fields.AktifTblView)
        m_fields.AktifTblView->gridView()->selectNone();
}

void StdDevTools::readRowsFromFile()
{
    TDDSet* record = m_fields.tRec();
    if (!record)
        return;
    const QString path = AskOpenFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Dosyadan Oku"));
    if (path.isEmpty())
        return;
    // The file is read completely before the dataset is touched, so a load that throws leaves the
    // dataset as it was, closed if it was closed. The rows are added to those already there.
    const QueryResult rows = DataSetXmlFile::load(path);
    if (!record->isActive())
        record->open();
    DataSetXmlFile::appendRows(*record, rows);
}

bool StdDevTools::recordGridButton(int button)
{
    if (m_ui.RDBD && button == GridNavigator::Bookmark)
        m_ui.RDBD->toggleColumnAutoWidth();
    else if (m_ui.RDBD && button == GridNavigator::Filter)
        m_ui.RDBD->toggleFilterRow();
    else
        return false;
    return true;
}

bool StdDevTools::detailGridButton(int button)
{
    if (!m_ui.DBD)
        return false;
    if (button == GridNavigator::Bookmark)
        m_ui.DBD->toggleColumnAutoWidth();
    // Filter is reported as handled although nothing is toggled for it, unlike on the record grid.
    return button == GridNavigator::Bookmark || button == GridNavigator::Filter;
}

bool StdDevTools::keyDown(QKeyEvent* event)
{
    using Action = FormKeyTable::Action;
    QWidget* focused = QApplication::focusWidget();
    SetStatusText(focused ? focused->objectName() : QString(), 0);
    TDDSet* list = m_fields.tGrid;
    FormKeyTable::Context context;
    context.focus = FormKeyTable::focusOf(focused);
    context.recordPage = m_ui.pageShown(m_ui.TSR);
    // SaveAndInsert below uses list without a test, so the key table may return that action only
    // when listOpen is true.
    context.listOpen = list && list->isActive();
    context.keepsCtrlInsert = FormKeyTable::keepsCtrlInsert(m_widget.objectName());
    const Action act = FormKeyTable::action(event->key(), event->modifiers(), context);
    // Determined before any action runs, so NextControl refreshes the count according to the page
    // the key was pressed on.
    const bool listPage = m_ui.PC && m_ui.PC->currentWidget() == m_ui.TSG;
    switch (act) {
    case Action::Calculator: RunCalculator(); break;
    case Action::Directory:
        if (FormRegistry::isRegistered(QStringLiteral("TFRehber"))) {
            QPointer<QDialog> directory;
            ShowFormModal(QStringLiteral("TFRehber"), directory, 0, &m_widget);
        }
        break;
    case Action::SaveAndInsert:
        // A row that is merely being browsed is put into edit first, so that post has something to
        // store. This works on the dataset directly and does not pass through the form's save
        // action.
        if (list->isBrowsing())
            list->edit();
        list->post();
        list->insert();
        break;
    case Action::FirstRow:
    case Action::LastRow:
        // Picks the list on the list page, the detail table on the detail page and nothing on the
        // record page. The browsing test keeps the keys from leaving a row with unsaved changes.
        if (TDDSet* data = listPage ? list : m_ui.pageShown(m_ui.TSD) ? m_fields.tDetay : nullptr;
            data && data->isActive() && data->isBrowsing())
            act == Action::FirstRow ? data->first() : data->last();
        break;
    case Action::NextControl:
        m_form.focusNext();
        if (listPage)
            m_form.showCount();
        break;
    case Action::ClearCombo:
    case Action::ClearLookupCell:
    // For these actions the focused control decides whether the key is dropped, instead of the
    // general rule at the end.
    case Action::OpenComboList: return FormKeyTable::applyToControl(act, focused);
    default: break;
    }
    return FormKeyTable::drops(act);
}

DataField* StdDevTools::fieldOfHeading(const ListGridView& view, const QString& heading)
{
    return PastedRows::fieldOf(view.dataSet(), view.gridView()->columns(), heading);
}

void StdDevTools::importPastedRows()
{
    if (!Confirm(QStringLiteral("Excelden Kolon Başlıkları ile  Hafızaya Aldığınız Satırları ")
                 + m_ui.mnuFormCaption->text() + QStringLiteral(" ne  Kopyalacaktır ; Emin misiniz ?")))
        return;
    // The record grid only while it is shown with its rows: that is where the add action
    // appends on the record page.
    ListGridView* view = m_ui.DBG;
    if (m_ui.pageShown(m_ui.TSR) && m_ui.RDBD && m_ui.cxStdRGrid && !m_ui.cxStdRGrid->isHidden() && m_ui.RDBD->dataSet()
        && m_fields.tRec())
        view = m_ui.RDBD;
    // Read after the confirmation, so the user can still copy the rows while the question is open.
    // Blank text ends the import here, before any row is added.
    const QString text = ReadClipboardText();
    if (text.trimmed().isEmpty())
        ShowError(QStringLiteral(
            "Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya kopyalayınız!"));
    const QList<QStringList> lines = PastedCells::lines(text);
    const bool hasHeader = Confirm(QStringLiteral("İlk satırda kolon başlıkları var mı?"));
    // Created after the last question, so the wait window does not cover a dialog that needs an
    // answer.
    const WaitFormScope wait(QStringLiteral("Excelden Veriler Okunuyor")); // on every way out
    DataSet* data = view->dataSet();
    if (!data)
        return;
    // Fixed once, before the first line is added. Adding to the list can bring up the record page,
    // and testing the page again later would then give a different answer.
    const bool onList = view == m_ui.DBG;
    // Lines for the list are stored through the form's save action, with its checks; lines for the
    // record grid are posted straight to their dataset. The lambdas are handed over before run,
    // which does the work.
    PastedRowsImport import(*data, view->gridView()->columns());
    import.mayAdd = [this] {
        // Looked up again on every call, because the enabled state of the add action can change
        // between two lines.
        QAction* insert = m_ui.action(QStringLiteral("AEkle"));
        return insert && insert->isEnabled();
    };
    import.add = m_form.add;
    import.save = [this, onList, data] { onList ? m_form.save() : data->post(); };
    import.afterFailed = [this, onList] {
        // A failed line on the list can leave the form on the record page, so it is brought back
        // to the list. The record grid import stays where it is.
        if (onList && m_ui.pageShown(m_ui.TSR))
            showListPage();
    };
    import.beforeError = [] { CloseWaitForm(); };
    import.progress = [](int line, int count) {
        SetWaitText(QStringLiteral("Excelden Satırlar Alınıyor %1/%2").arg(line).arg(count));
        // Repaints and timers only: a click in the form must not start another action mid-import.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    import.run(lines, hasHeader);
}

} // namespace velmora
