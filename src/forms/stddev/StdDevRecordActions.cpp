/*
 * Carries out the record actions of a form whose tabs hold a list page, a record page and a detail
 * page. An action tests the state of the datasets, asks the user where data could be lost, hands
 * the data work to the record page object or the dataset, and changes pages through the callbacks
 * in Form. wire ties dataset, tab and grid events to updateActions, so the enabled states follow
 * what the actions do. Flags shared through m_fields and m_mode steer the flow: Browser marks a
 * save made for a move, while AP, Modal and SecModu decide how the form ends.
 */
#include "forms/stddev/StdDevRecordActions.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/UserRights.h"
#include "core/settings/SettingsSeams.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/ListPostError.h"
#include "forms/stddev/RecordActionRules.h"
#include "forms/stddev/RecordClone.h"
#include "forms/stddev/RequiredFields.h"
#include "forms/stddev/StdDevComponents.h"
#include "platform/Errors.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridView.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>

namespace velmora {

namespace {

// Flattens the selected ranges into single row numbers. Both ends of a range are included, so the
// ranges 2 to 4 and 7 to 7 give 2, 3, 4, 7.
QList<int> selectedRows(const GridView& grid)
{
    QList<int> rows;
    for (const auto& [first, last] : grid.selectedRanges())
        for (int r = first; r <= last; ++r)
            rows << r;
    return rows;
}

} // namespace

// The references are taken from m_form, not from the parameter, which has been moved from by then.
// This relies on m_form being declared before them in the class, as members are initialised in
// declaration order.
StdDevRecordActions::StdDevRecordActions(Form form)
    : m_form(std::move(form))
    , m_ui(m_form.refs.ui)
    , m_fields(m_form.refs.fields)
    , m_mode(m_form.refs.mode)
{
}

void StdDevRecordActions::wire()
{
    // The list dataset and the list grid are used unchecked here, so both must exist before wire
    // is called.
    TDDSet& list = *m_fields.tDBG;
    list.events.onPostError = [this](DataSet& dataSet, const AppError& error) { return postError(dataSet, error); };
    // Puts updateActions behind whatever handler is already installed. The old handler is copied
    // into the lambda before the slot is overwritten; capturing the slot by reference would make
    // the new handler call itself without end. A second call to wire would stack another layer on
    // top.
    const auto chain = [this](DataSetEvents::Handler& handler) {
        DataSetEvents::Handler previous = handler;
        handler = [this, previous](DataSet& dataSet) {
            if (previous)
                previous(dataSet);
            updateActions();
        };
    };
    chain(list.events.afterScroll);
    chain(list.events.afterOpen);
    chain(list.events.afterClose);
    chain(list.events.afterPost);
    chain(list.events.afterCancel);
    chain(list.events.afterDelete);
    QWidget* form = &m_form.refs.widget;
    if (m_fields.dsDBG)
        QObject::connect(m_fields.dsDBG, &DataSourceLink::dataStateChanged, form, [this] { updateActions(); });
    if (m_ui.PC)
        QObject::connect(m_ui.PC, &QTabWidget::currentChanged, form, [this] { updateActions(); });
    // SecModu is read when a row is activated, not when the signal is connected, so a form that
    // enters or leaves pick mode later still behaves correctly.
    QObject::connect(m_ui.DBG, &ListGridView::rowActivated, form, guard([this](auto&&...) {
                         if (m_mode.SecModu)
                             choose();
                         else
                             edit();
                     }));
}

void StdDevRecordActions::showListPage()
{
    // Setting the page that is already current emits no currentChanged signal, so the page logic
    // is called explicitly instead of being left to the signal.
    m_ui.PC->setCurrentWidget(m_ui.TSG);
    m_form.pageChanged();
}

void StdDevRecordActions::hideOrClose()
{
    // The exact value "1" hides the window, which keeps the form and its state in memory. Any
    // other value closes it.
    if (settingsSeams().getConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                                  QStringLiteral("1"))
        == QLatin1String("1"))
        m_form.refs.widget.hide();
    else
        m_form.refs.widget.close();
}

void StdDevRecordActions::selectFocusedRow()
{
    TDDSet* list = m_fields.tGrid;
    if (!list || !list->isActive() || list->isEmpty() || !m_ui.DBG->gridView()->model())
        return;
    QTableView* table = m_ui.DBG->table();
    // recNo counts from 1 and the model from 0, so record 5 is looked up as 4. viewRow turns that
    // into the displayed row, and a negative answer leaves the selection alone.
    const int row = m_ui.DBG->gridView()->model()->viewRow(list->recNo() - 1);
    if (row >= 0 && table->selectionModel())
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void StdDevRecordActions::edit()
{
    TDDSet*& list = m_fields.tGrid;
    // Clears the move marker, so that the save following this edit ends by the normal route
    // instead of stopping early.
    m_fields.Browser = false;
    if (!m_fields.YetkiYenile)
        ShowError(QStringLiteral("Yetkiniz Yok"));
    // A list in insert state passes although it is empty, because the row being typed is the one
    // to continue with. The lines below use list unchecked and so depend on ShowError not
    // returning.
    if (!list || !list->isActive() || (!list->isInserting() && list->isEmpty()))
        ShowError(QStringLiteral("Kayıt Yok!"));
    if (!list->eAllowedUpdateKinds.testFlag(ukModify)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu"));
        return;
    }
    list->edit();
    m_form.recordShow();
}

void StdDevRecordActions::view()
{
    TDDSet* list = m_fields.tGrid;
    if (!list || !list->isActive() || list->isEmpty())
        ShowError(QStringLiteral("Kayıt Yok!"));
    // With auto-edit off, typing on the record page does not put the row into edit by itself; edit
    // asks for that state explicitly.
    m_fields.dsDBG->setAutoEdit(false);
    m_form.recordShow();
}

void StdDevRecordActions::insert()
{
    TDDSet* record = m_fields.tRec();
    // On the record page with its grid showing, the new row goes into the record grid and the list
    // is left as it is. In every other case the new row belongs to the list.
    if (m_ui.pageShown(m_ui.TSR) && m_ui.cxStdRGrid && !m_ui.cxStdRGrid->isHidden() && record) {
        m_ui.RDBD->table()->setFocus();
        if (!record->isActive())
            record->open();
        record->append();
        m_ui.RDBD->focusFirstVisibleColumn();
        return;
    }
    // A reference to the field, not a copy of the pointer: save below assigns m_fields.tGrid anew,
    // possibly to null, and the code after it must see the new value.
    TDDSet*& list = m_fields.tGrid;
    // A pending edit has to be stored before another row can start. If save throws, for instance
    // on an empty required field, the insert is not reached and the user stays on the unfinished
    // row.
    if (m_ui.pageShown(m_ui.TSR) && list && list->isEditingOrInserting()) {
        if (!Confirm(QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        save();
    }
    m_fields.Browser = false;
    if (!list)
        return;
    if (!list->isActive())
        list->open();
    // Tested after the list has been opened, so a refused insert still leaves the list open.
    if (!list->eAllowedUpdateKinds.testFlag(ukInsert)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    list->insert();
    m_form.recordShow();
}

void StdDevRecordActions::save()
{
    // Clears the flag on every way out, exceptions included, so a request to keep the form as it
    // is after saving holds for one save and does not leak into the next.
    struct ResetCloseAfterSave {
        bool& closeAfterSave;
        ~ResetCloseAfterSave() { closeAfterSave = false; }
    } reset{m_fields.KaydettenSonraKapatma};
    WaitCursorScope wait;

    TDDSet*& list = m_fields.tGrid;
    // The grid decides which dataset is the list, so the field is refreshed from it on each save.
    // The cast gives null when the grid's dataset is of another type, which is why list is tested
    // from here on.
    list = dynamic_cast<TDDSet*>(m_ui.DBG->dataSet());
    if (list && !list->db() && FSDM)
        list->setDB(&FSDM->DB);
    checkRequired();
    if (list && list->isActive() && m_ui.PC->currentWidget() == m_ui.TSG) {
        // An open cell editor hands its value over as the focus leaves it.
        QWidget* focused = m_form.refs.widget.focusWidget();
        m_form.focusNext();
        if (focused)
            focused->setFocus();
    }
    // The record goes first and the other detail tables after it. An exception from either skips
    // everything below, so the form neither closes nor changes page after a failed save.
    m_fields.recordPage.save();
    m_form.updateOtherDetails();
    if (m_fields.KaydettenSonraKapatma)
        return;
    // The saved row is published in SelectedValue for the opener before the form ends. When
    // Browser is set by move, the function stops right after that, because the user is only
    // stepping to another row and the form has to stay.
    if (m_mode.AP == 1 || m_mode.AP == -1 || m_fields.Browser) {
        SelectedValue = m_fields.recordPage.selectedValue();
        if (m_fields.Browser)
            return;
        if (m_mode.Modal)
            m_form.done(1);
        else
            m_form.refs.widget.close();
        return;
    }
    showListPage();
}

void StdDevRecordActions::cancel()
{
    // Moving the focus away and back makes an open editor hand over its value, so the test for
    // unsaved changes below also sees what was typed last.
    if (QWidget* focused = m_form.refs.widget.focusWidget()) {
        m_form.focusNext();
        focused->setFocus();
    }
    if (m_fields.recordPage.hasUnsavedChanges()
        && !Confirm(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    m_fields.recordPage.drop(m_ui.RDBD && m_ui.RDBD->dataSet());
    // AP of 1 closes the form here, but -1 does not, although save treats the two alike.
    if (m_mode.AP == 1)
        m_form.refs.widget.close();
    else
        showListPage();
}

void StdDevRecordActions::closePage()
{
    WaitCursorScope wait;
    m_form.refs.widget.repaint();
    if (m_ui.pageShown(m_ui.TSR)) {
        TDDSet* record = m_fields.tRec();
        // A row being added in the record grid is dropped on its own and the page stays open. A
        // second call then finds no such row and cancels the record itself.
        if (record && record->isActive() && record->isInserting())
            record->cancel();
        else
            m_form.cancel();
    } else if (m_ui.pageShown(m_ui.TSD)) {
        back();
    } else if (m_mode.Modal) {
        m_form.refs.widget.close();
    } else {
        hideOrClose();
    }
}

void StdDevRecordActions::back()
{
    // AP of 2 means the detail page is what the form was opened for, so there is no list to return
    // to and the form ends instead.
    if (m_mode.AP != 2) {
        showListPage();
        return;
    }
    if (m_mode.Modal)
        m_form.done(1);
    else
        hideOrClose();
}

void StdDevRecordActions::choose()
{
    if (!m_mode.SecModu) {
        m_form.recordShow();
        return;
    }
    // The value and the Secildi flag are set before done, so they are in place when the opener
    // continues. The result 99 differs from the 1 that save and back pass.
    SelectedValue = m_fields.recordPage.selectedValue();
    m_mode.SecModu = false;
    m_mode.Secildi = true;
    m_form.done(99);
}

void StdDevRecordActions::move(RecordPage::Move how)
{
    TDDSet* list = m_fields.tGrid;
    if (!list || !list->isActive())
        return;
    if (!list->isBrowsing()) {
        // With Browser true, save stores the row and returns without closing the form or changing
        // the page. The rollback restores the old value even when save throws, in which case the
        // move does not happen.
        const QScopedValueRollback<bool> browsing(m_fields.Browser, true);
        save();
    }
    m_fields.recordPage.move(how);
    if (how == RecordPage::Move::Next) {
        ListGridView* view = m_ui.pageShown(m_ui.TSR) ? m_ui.RDBD : m_ui.pageShown(m_ui.TSD) ? m_ui.DBD : nullptr;
        if (view && view->dataSet() && !view->dataSet()->isActive())
            view->dataSet()->open();
        m_ui.mnuFormCaption->setText(m_form.detailCaption());
    }
    // selectFocusedRow adds to the selection, so without clearing it first every row passed on the
    // way would stay selected and be counted by a later delete.
    m_ui.DBG->gridView()->selectNone();
    selectFocusedRow();
}

void StdDevRecordActions::deleteRows()
{
    TDDSet* record = m_fields.tRec();
    if (m_ui.pageShown(m_ui.TSR) && m_ui.cxStdRGrid && !m_ui.cxStdRGrid->isHidden() && record && record->isActive()) {
        // The selected rows of the record grid, without a question.
        m_fields.recordPage.deleteRecordRows(selectedRows(*m_ui.RDBD->gridView()));
        m_form.recordNoShow();
        return;
    }
    TDDSet* list = m_fields.tGrid;
    if (!list || !list->isActive() || !list->eAllowedUpdateKinds.testFlag(ukDelete) || m_ui.pageShown(m_ui.TSD))
        return;
    QList<int> rows = selectedRows(*m_ui.DBG->gridView());
    // With two or more rows selected, exactly those are deleted. With none or one, the current
    // record joins them: row 1 selected while recNo is 4 gives rows 1 and 3, and the question
    // names 2 records.
    if (rows.size() <= 1 && !list->isEmpty()) {
        selectFocusedRow();
        const int focused = list->recNo() - 1;
        if (!rows.contains(focused))
            rows << focused;
    }
    const QString question = QString::number(rows.size()) + u' '
                             + Translate(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (!rows.isEmpty() && ConfirmBox(question)) {
        try {
            m_fields.recordPage.deleteListRows(rows);
        } catch (...) {
            // The display is refreshed after a failed delete as well as after a finished or
            // declined one; the error then travels on to the caller.
            m_form.recordNoShow();
            throw;
        }
    }
    m_form.recordNoShow();
}

void StdDevRecordActions::cloneRow()
{
    TDDSet* source = nullptr;
    TDDSet* record = m_fields.tRec();
    // Off the record page the list row is the source. On the record page it is the record grid's
    // row, and when that grid is hidden, closed or empty nothing is cloned.
    if (!m_ui.pageShown(m_ui.TSR))
        source = m_fields.tGrid;
    else if (m_ui.cxStdRGrid && !m_ui.cxStdRGrid->isHidden() && record && record->isActive() && !record->isEmpty())
        source = record;
    if (!source || !source->isActive() || source->isEmpty())
        return;
    RecordClone::cloneCurrentRow(*source, m_fields.FIgnoreList);
    if (source == m_fields.tGrid)
        m_form.recordShow();
    else if (m_ui.RDBD)
        m_ui.RDBD->focusFirstVisibleColumn();
}

void StdDevRecordActions::addCloneIgnore(const QString& fieldName)
{
    m_fields.FIgnoreList.append(fieldName);
}

void StdDevRecordActions::checkRequired()
{
    // Split again on every check, so a change to ZorunluAlan takes effect with the next save. The
    // check is skipped while the form is not visible, and the message names just the first empty
    // field.
    m_fields.ZorunluAlanlar = RequiredFields::split(m_fields.ZorunluAlan);
    TDDSet* list = m_fields.tGrid;
    if (!m_form.refs.widget.isVisible() || !list || !list->isActive())
        return;
    if (const DataField* empty = RequiredFields::firstEmpty(*list, m_fields.ZorunluAlanlar))
        ShowErrorFmt(RequiredFields::emptyFieldMessage(), {empty->fieldName()});
}

bool StdDevRecordActions::postError(DataSet& dataSet, const AppError& error)
{
    return ListPostError::report(dataSet, error, FSDM ? &FSDM->DB : nullptr);
}

bool StdDevRecordActions::closeQuery()
{
    TDDSet* list = m_fields.tGrid;
    if (!m_ui.pageShown(m_ui.TSR) || !list || !list->isActive() || list->isBrowsing())
        return true;
    if (!Confirm(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")))
        return false;
    list->cancel();
    return true;
}

bool StdDevRecordActions::passCloseQuery()
{
    // Starts as true and is assigned only when closeQuery returns, so an error absorbed by guarded
    // does not keep the form open.
    bool mayClose = true;
    guarded([&] { mayClose = closeQuery(); });
    if (!mayClose)
        return false;
    // While the close step runs the flag is up, so a close or modal result it triggers through
    // endAfterCloseQuery goes straight to its end without asking again.
    const QScopedValueRollback<bool> closing(m_closing, true);
    guarded([this] { m_form.closeStep(); });
    return true;
}

bool StdDevRecordActions::endAfterCloseQuery(const std::function<void()>& end)
{
    if (!m_closing && !passCloseQuery())
        return false;
    // The rollback restores the previous value rather than false, so a nested call leaves the flag
    // up for the outer close that is still running.
    const QScopedValueRollback<bool> closing(m_closing, true);
    end();
    return true;
}

void StdDevRecordActions::applyRights(const QString& group, const QString& caption, QMenuBar* menu)
{
    const QList<QAction*> items = menu ? menu->actions() : QList<QAction*>();
    // The rights are worked out from the caption and the number of top-level menu items, with a
    // callback that looks up one digit at a time for the group.
    m_rights = FormRights::compute(RightsActive, caption, static_cast<int>(items.size()),
                                   [&group](const QString& form, QChar digit) { return HasRight(group, form, digit); });
    m_fields.YetkiEkle = m_rights.granted(QChar(u'2'));
    m_fields.YetkiYenile = m_rights.granted(QChar(u'3'));
    m_fields.YetkiSil = m_rights.granted(QChar(u'4'));
    m_fields.YetkiSec = m_rights.granted(QChar(u'5'));
    m_fields.YetkiCogalt = m_rights.granted(QChar(u'6'));
    m_fields.YetkiYazdir = m_rights.granted(QChar(u'7'));
    m_fields.YetkiListele = m_rights.granted(QChar(u'8'));
    m_fields.YetkiDetay = m_rights.granted(QChar(u'9'));
    // The Yetki flags above are set in either case; the actions, menu items and grid options
    // change only when rights were applied.
    if (m_rights.applied()) {
        m_ui.applyRights(m_rights, items);
        if (!m_ui.TSR && m_ui.DBG) {
            // Without a record page the list grid is where rows are edited and added.
            m_ui.DBG->options().editing = m_fields.YetkiYenile;
            m_ui.DBG->options().inserting = m_fields.YetkiEkle;
            m_ui.DBG->options().appending = m_fields.YetkiEkle;
            m_ui.DBG->applyOptions();
            if (m_fields.dsDBG)
                m_fields.dsDBG->setAutoEdit(m_fields.YetkiYenile);
        }
    }
    updateActions();
}

void StdDevRecordActions::updateActions()
{
    if (!m_fields.tGrid || !m_ui.hasActions())
        return;
    RecordActionInputs in = m_fields.recordPage.actionInputs();
    in.rights = m_rights;
    QWidget* page = m_ui.PC ? m_ui.PC->currentWidget() : nullptr;
    // The test for a null page matters: without it, a form with neither tabs nor a record page
    // would compare null with null and count as the record page. Anything unmatched falls back to
    // the list.
    in.page = page && page == m_ui.TSR ? StdDevPage::Record
            : page && page == m_ui.TSD ? StdDevPage::Detail
                                       : StdDevPage::List;
    in.recordGridVisible = m_ui.cxStdRGrid && !m_ui.cxStdRGrid->isHidden();
    m_ui.setRecordActionStates(RecordActionRules::compute(in));
}

} // namespace velmora
