/*
 * Carries out the row commands of a list form: new, edit, clone, delete, choose, save and cancel
 * for the list, and the same kind of work on its detail rows. A new or edited row is first put
 * into its state in the list, then showRecord switches to the record page, and save or cancel
 * leads back to the list page or ends the form, depending on AP. The form's flags for the record
 * grid and for save-and-new are shared with the page code, so their order of writing matters. Grid
 * focus changes and image clicks enter through an event filter.
 */
#include "forms/stdado/StdAdoRecordActions.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/PasswordGates.h"
#include "core/schema/SchemaInstaller.h"
#include "core/ui/FormOpener.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stdado/StdAdoColumns.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stdado/StdAdoRecordPage.h"
#include "forms/stddev/RecordClone.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <set>

namespace velmora {

namespace {

// The number of rows is put in front of this text, so a question begins, for example, with "3 Adet
// Seçili".
const QString DeleteQuestion = QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");

// The rows (dataset positions, 0-based) selected in a grid, with the current row added.
std::set<int> selectedRows(const GridView* grid, const DataSet& data)
{
    // A set, so overlapping ranges and the current row count once, and the positions come out in
    // ascending order.
    std::set<int> rows;
    // Ranges are cut at the record count: a range of 2 to 5 in a dataset of 4 rows gives 2 and 3.
    for (const auto& [first, last] : grid->selectedRanges())
        for (int row = first; row <= last && row < data.recordCount(); ++row)
            rows.insert(row);
    // recNo counts from 1 and the set from 0, so record 3 adds position 2. Without a current row
    // nothing is added, and an empty dataset gives an empty set.
    if (data.recNo() > 0)
        rows.insert(data.recNo() - 1);
    return rows;
}

// The events of the form's controls that the record actions follow: entering the record-page
// grid, leaving the detail grid, clicks on the header images and the record-page grid's
// column changes. Owned by the record actions, which the form destroys before its controls,
// so no event of a control being destroyed reaches them.
class RecordActionEvents : public QObject {
public:
    RecordActionEvents(StdAdoRecordActions& actions, StdAdoComponents& ui)
        : m_actions(actions)
        , m_ui(ui)
    {
    }

    // Only listens: it returns false for every event, so the grids and images still handle their
    // own focus and clicks. The calls go through guarded because an exception must not pass
    // through Qt's event delivery.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_ui.RDBD && watched == m_ui.RDBD->table()) {
                // Done on each entry, since the table may have been given another selection model
                // since the last one.
                followColumns();
                guarded([this] { m_actions.recordGridEntered(); });
            }
            break;
        case QEvent::FocusOut:
            // Leaving the grid, not the window losing the focus for a while.
            if (m_ui.DBD && watched == m_ui.DBD->table()
                && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
                && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                guarded([this] { m_actions.detailLeft(); });
            break;
        case QEvent::MouseButtonPress:
            if (watched == m_ui.LogImage)
                guarded([this] { m_actions.showChangeLog(); });
            else if (watched == m_ui.GuvenlikImage)
                guarded([this] { m_actions.showRights(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void followColumns()
    {
        QItemSelectionModel* selection = m_ui.RDBD->table()->selectionModel();
        // Connecting the same model twice would run the action twice for each column change. The
        // QPointer becomes null when a model is destroyed, so a new model at the same address is
        // not mistaken for the old one.
        if (!selection || selection == m_followed)
            return;
        m_followed = selection;
        connect(selection, &QItemSelectionModel::currentColumnChanged, this,
                [this] { guarded([this] { m_actions.recordGridColumnEntered(); }); });
    }

    StdAdoRecordActions& m_actions;
    StdAdoComponents& m_ui;
    QPointer<QItemSelectionModel> m_followed;
};

} // namespace

StdAdoRecordActions::StdAdoRecordActions(Form form)
    : m_form(std::move(form))
    , m_ui(m_form.ui)
    , m_list(m_form.list)
{
}

StdAdoRecordActions::~StdAdoRecordActions() = default;

// Must run while both grids exist, since their tables are taken without a null test; that means
// before StdAdoPages::removeEmptyPages drops a page.
void StdAdoRecordActions::followControls()
{
    m_events = std::make_unique<RecordActionEvents>(*this, m_ui);
    for (QObject* control : std::initializer_list<QObject*>{m_ui.RDBD->table(), m_ui.DBD->table(), m_ui.LogImage, m_ui.GuvenlikImage})
        control->installEventFilter(m_events.get());
}

// QTabWidget sends no change signal for a page that is already shown, so the page's data is
// refreshed by calling pageChanged directly. Otherwise the switch itself raises it.
void StdAdoRecordActions::showPage(QWidget* page)
{
    if (m_ui.PC->currentWidget() == page)
        m_form.pageChanged();
    else
        m_ui.PC->setCurrentWidget(page);
}

// Returns record numbers counted from 1, converted from the positions counted from 0 that
// selectedRows gives. A closed list gives an empty result.
QList<int> StdAdoRecordActions::selectedListRows() const
{
    QList<int> recNos;
    if (!m_list.isActive())
        return recNos;
    for (int row : selectedRows(m_ui.DBG, m_list))
        recNos.append(row + 1);
    return recNos;
}

// Brings the current list row onto the record page and opens that page's grid. The callers have
// already put the list into insert or edit mode. A form without a record page only gets the focus
// in its list, where the row can be edited directly.
void StdAdoRecordActions::showRecord()
{
    m_form.showCount();
    if (!m_ui.TSR || m_ui.PC->indexOf(m_ui.TSR) < 0) {
        m_ui.DBG->table()->setFocus();
        return;
    }
    m_ui.BtnVazgec->setVisible(true);
    DataSet* grid = m_ui.recordData();
    // Whether the grid was open before the record page opened it.
    const bool wasOpen = grid && grid->isActive();
    try {
        showPage(m_ui.TSR);
    } catch (const AppError&) {
        // The page opens its grid: a failure is offered the repair below.
    }
    if (!grid)
        return;
    // Written after the page switch because pageChanged sets the same flag; the value read before
    // the switch is the one that save and cancel need.
    m_form.recordGridWasOpen = wasOpen;
    try {
        StartWait();
        try {
            // Repeated on purpose: a failure during the page switch was swallowed above, and this
            // second open brings it up again with its message for the question below.
            grid->open();
        } catch (...) {
            // The wait display must end before the error is handled, or it would still be running
            // behind the question.
            StopWait();
            throw;
        }
        StopWait();
        m_form.columns.showBooleanTexts();
    } catch (const AppError& error) {
        const QString question = Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
            + QLatin1Char('\n') + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + error.message();
        auto* table = dynamic_cast<TDDSet*>(grid);
        if (ConfirmBox(question) && table)
            AddMissingColumns(*table);
    }
}

// A closed list is read first, as a row can only be inserted into an open one. For a read-only
// list no row is inserted, but the record page is still shown.
void StdAdoRecordActions::newRecord()
{
    if (!m_list.isActive())
        m_form.filter();
    if (!m_form.page.listReadOnly())
        m_list.insert();
    showRecord();
    // The buttons are touched only when the record page exists, because removing that page sets
    // their pointers to null.
    if (m_ui.TSR && m_ui.PC->indexOf(m_ui.TSR) >= 0)
        for (QPushButton* button : {m_ui.BtnKaydet, m_ui.BitBtn10, m_ui.KYaz, m_ui.BitBtn22})
            button->setEnabled(true);
}

void StdAdoRecordActions::editRecord()
{
    // The button's state carries the user's right to edit, so testing it here also covers calls
    // that do not come from the button.
    if (!m_ui.EditRec->isEnabled() || !m_form.mode.hasRows())
        return;
    if (!m_form.page.listReadOnly())
        m_list.edit();
    showRecord();
}

// Works only from the list page and on a list that can be written. The current row is always part
// of the selection, so one row is deleted even when nothing is marked.
void StdAdoRecordActions::deleteRows()
{
    if (m_ui.PC->currentWidget() != m_ui.TSG || m_form.page.listReadOnly() || !m_form.mode.hasRows())
        return;
    const std::set<int> rows = selectedRows(m_ui.DBG, m_list);
    if (!ConfirmBox(QString::number(rows.size()) + QLatin1Char(' ') + Translate(DeleteQuestion))) {
        m_form.showCount();
        return;
    }
    m_form.page.deleteRows(rows);
    m_form.showCount();
}

// Hands the current row's first field to the caller and ends the form. Outside choice mode it only
// moves the focus to the list.
void StdAdoRecordActions::choose()
{
    if (!m_form.mode.SecModu) {
        m_ui.DBG->table()->setFocus();
        return;
    }
    const auto* box = qobject_cast<const QLineEdit*>(m_form.widget.focusWidget());
    // Text in the focused box means that the user is still searching, so the first press filters.
    // The focus then moves to the grid, and the next press finds no box and chooses.
    if (box && !box->text().isEmpty()) {
        m_form.filter();
        // The next press chooses from what the box found.
        m_ui.DBG->table()->setFocus();
        return;
    }
    // Without rows the value is set to empty, so a value from an earlier choice cannot be taken
    // for this one.
    SelectedValue = m_form.mode.hasRows() && m_list.fieldCount() > 0 ? m_list.field(0).asString() : QString();
    // The flags are set before done(), so they are already right when the form ends and its caller
    // goes on.
    m_form.mode.SecModu = false;
    m_form.mode.Secildi = true;
    m_form.done(99);
}

void StdAdoRecordActions::cloneRecord()
{
    if (!m_form.mode.hasRows())
        return;
    RecordClone::cloneCurrentRow(m_list, {});
    showRecord();
}

void StdAdoRecordActions::showDetail()
{
    if (!m_ui.TSD || m_ui.PC->indexOf(m_ui.TSD) < 0)
        return;
    showPage(m_ui.TSD);
}

// Throws for the first empty required field, which stops save and recordGridEntered before they
// write anything. A hidden form or a closed list is not checked.
void StdAdoRecordActions::checkRequired()
{
    if (!m_form.widget.isVisible() || !m_list.isActive())
        return;
    if (const std::optional<QString> name = m_form.page.emptyRequiredField(m_form.columns.design().requiredFields))
        throw AppError(*name + Translate(QStringLiteral(" Alanı Doldurulması Zorunludur\rLütfen Kaydetmeden Önce Bu Alanı Doldurunuz")));
}

// Two kinds of failure leave here: a missing required field throws, while a refusal by the page
// shows its message and returns false. In both cases the record page stays open for correction.
bool StdAdoRecordActions::save()
{
    checkRequired();
    DataSet* grid = m_ui.recordData();
    if (const std::optional<QString> refused = m_form.page.save(grid)) {
        ShowMsg(*refused);
        return false;
    }
    // Closed only when the record page had opened it, and only after the save, which still needs
    // its rows.
    if (grid && !m_form.recordGridWasOpen)
        grid->close();
    // With AP 1 or -1 the form was opened for a single record: the saved row's first field becomes
    // the result and the form ends. With other values the list page is shown again.
    if (m_form.mode.AP == 1 || m_form.mode.AP == -1) {
        SelectedValue = m_form.mode.hasRows() && m_list.fieldCount() > 0 ? m_list.field(0).asString() : QString();
        if (!m_form.saveAndNew)
            m_form.done(ModalResult::Ok);
    } else {
        showPage(m_ui.TSG);
    }
    m_form.widget.unsetCursor();
    return true;
}

void StdAdoRecordActions::cancel()
{
    // The page is also told whether the grid was closed before the record page opened it. After
    // that only AP 1 closes the form; save ends it for -1 as well.
    m_form.page.drop(m_ui.recordData(), !m_form.recordGridWasOpen);
    if (m_form.mode.AP == 1) {
        m_form.close();
    } else {
        showPage(m_ui.TSG);
    }
}

void StdAdoRecordActions::saveAndNew()
{
    // With AP at 0, save() returns to the list page instead of ending the form, which has to stay
    // open for the new row. The value is not set back afterwards.
    m_form.mode.AP = 0;
    m_form.saveAndNew = true;
    try {
        // A row that could not be saved stays for correction: no new row over it.
        if (save())
            m_form.newRecord();
    } catch (...) {
        // The flag is cleared on this path too; a missing required field throws out of save(), and
        // a flag left set would affect the next ordinary save.
        m_form.saveAndNew = false;
        throw;
    }
    m_form.saveAndNew = false;
}

void StdAdoRecordActions::deleteRecordGridRow()
{
    // The tests come before the question, so the user is not asked about a row that does not
    // exist.
    DataSet* grid = m_ui.recordData();
    if (grid && grid->isActive() && !grid->isEmpty()
        && Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        grid->deleteRecord();
}

// A new list row is posted as soon as the user enters the record grid, so that the grid's rows are
// entered under a stored row. An edited row is already stored and needs nothing.
void StdAdoRecordActions::recordGridEntered()
{
    if (!m_list.isInserting())
        return;
    checkRequired();
    try {
        m_list.post();
    } catch (const AppError& error) {
        ShowMsg(error.message());
        // The focus goes back to the previous control, so the user does not start filling in the
        // grid under a row that was refused.
        m_form.focusPrevious();
        return;
    }
    // Posting ended the insert; edit mode lets the user go on changing the same row and save it
    // later.
    m_list.edit();
}

// Opens the drop-down by itself when the user reaches the design's autoOpenField. This happens
// only for a lookup field that is still empty, so passing over a filled cell does not disturb it.
void StdAdoRecordActions::recordGridColumnEntered()
{
    DataSet* grid = m_ui.recordData();
    QItemSelectionModel* selection = grid ? m_ui.RDBD->table()->selectionModel() : nullptr;
    if (!selection || !grid->isActive() || m_form.columns.design().autoOpenField.isEmpty())
        return;
    const int column = selection->currentIndex().column();
    // The column is -1 when the grid has no current cell, and it can lie beyond the grid's own
    // column list.
    if (column < 0 || column >= static_cast<int>(m_ui.RDBD->columns().size()))
        return;
    DataField* field = grid->findField(m_ui.RDBD->columns()[size_t(column)].fieldName);
    if (!field || field->fieldName().compare(m_form.columns.design().autoOpenField, Qt::CaseInsensitive) != 0 || field->role() != FieldRole::Lookup
        || !field->isNull())
        return;
    if (DataSet* lookup = field->lookupDataSet) {
        try {
            // Sorted by the field the lookup displays, so the entries appear in the order of what
            // the user reads.
            lookup->setOrder({SortTerm{field->lookupResultField, false}});
        } catch (const AppError& error) {
            // An unsorted drop-down serves as well.
            qDebug("lookup order: %s", qUtf8Printable(error.message()));
        }
    }
    // Alt+Down is the usual key for opening a drop-down. The events are posted, not sent, so they
    // arrive after the current column change has finished; Qt's queue then owns and deletes them.
    QWidget* target = m_ui.RDBD->table();
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier));
}

void StdAdoRecordActions::addDetail()
{
    if (DataSet* data = m_ui.detailData()) {
        data->append();
        m_ui.DBD->table()->setFocus();
    }
}

void StdAdoRecordActions::editDetail()
{
    DataSet* data = m_ui.detailData();
    if (!data || !data->isActive() || data->isEmpty())
        return;
    data->edit();
    m_ui.DBD->table()->setFocus();
}

void StdAdoRecordActions::deleteDetails()
{
    DataSet* data = m_ui.detailData();
    if (!data || !data->isActive() || data->isEmpty())
        return;
    // The current row is included here as well, so the number in the question is at least one.
    const std::set<int> rows = selectedRows(m_ui.DBD, *data);
    if (!ConfirmBox(QString::number(rows.size()) + QLatin1Char(' ') + Translate(DeleteQuestion)))
        return;
    StdAdoRecordPage::deleteDetailRows(*data, rows);
}

void StdAdoRecordActions::cloneDetail()
{
    DataSet* data = m_ui.detailData();
    if (!data || !data->isActive() || data->isEmpty())
        return;
    StdAdoRecordPage::cloneDetailRow(*data);
}

// Closing and opening reads the rows again from the database. The boolean texts are set once more
// after the open, as showRecord also does.
void StdAdoRecordActions::refreshDetail()
{
    if (DataSet* data = m_ui.detailData()) {
        data->close();
        data->open();
        m_form.columns.showBooleanTexts();
    }
}

void StdAdoRecordActions::leaveDetail()
{
    // With AP 2 the form was opened for its detail alone, so leaving the detail ends the form
    // instead of showing the list.
    if (m_form.mode.AP == 2) {
        m_form.done(ModalResult::Ok);
        return;
    }
    showPage(m_ui.TSG);
}

// Asks only when a value was really changed. Answering no does not discard anything: the row stays
// in edit mode with its changes.
void StdAdoRecordActions::detailLeft()
{
    DataSet* data = m_ui.detailData();
    if (!data || !data->isEditingOrInserting() || !data->isModified())
        return;
    if (Confirm(QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        data->post();
}

void StdAdoRecordActions::showChangeLog()
{
    // The log is looked up by the row's first field and the table's name. A row with 15 in that
    // field is found by KAYITNO 15 and its table; without rows the key is empty.
    const QString key = m_form.mode.hasRows() && m_list.fieldCount() > 0 ? m_list.field(0).asString() : QString();
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFLog"), form, 0,
             QStringLiteral("KAYITNO=") + SQLQuote(key) + QStringLiteral(" AND [TABLOADI]=") + SQLQuote(m_list.TableNameFind()),
             true, nullptr);
}

void StdAdoRecordActions::showRights()
{
    if (!AskSystemPassword())
        return;
    const QString caption = m_form.widget.windowTitle();
    // Set before the rights form opens, so the caption is available to it from the start. The
    // filter then covers two rows, the form's own and the one for its menu.
    RightsFormCaption = caption;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFYetkiTDev"), form, 0,
             QStringLiteral("(FORM=") + SQLQuote(caption) + QStringLiteral(" OR FORM=") + SQLQuote(caption + QStringLiteral(" Menu"))
                 + QLatin1Char(')'),
             true, nullptr);
}

} // namespace velmora
