// Standard list form: edit, view, insert, save, cancel, close, back, choose and row
// navigation.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsSeams.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "platform/Errors.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridView.h"

#include <QAction>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace velmora {

namespace {

// Sets a flag for the life of a scope, also when it ends by an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Sets false and not the earlier value, so with two scopes nested on one flag the end of the
    // inner one would clear it for the outer one too.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

// False as well when the form has no record page or no page control, so callers need no test of
// their own.
bool TFStdDev::onRecordPage() const
{
    return TSR && PC && PC->currentWidget() == TSR;
}

bool TFStdDev::onDetailPage() const
{
    return TSD && PC && PC->currentWidget() == TSD;
}

void TFStdDev::showListPage()
{
    PC->setCurrentWidget(TSG);
    // Qt reports a page change only when the page really changes; the direct call makes the update
    // happen even if the list page was already shown.
    PCChange(this);
}

// With the setting at "1", the value also passed as default, the form is only hidden and keeps its
// state; with another value it is closed.
void TFStdDev::hideOrClose()
{
    if (settingsSeams().getConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                                  QStringLiteral("1"))
        == QLatin1String("1"))
        hide();
    else
        close();
}

void TFStdDev::AYenileExecute()
{
    Browser = false;
    if (!YetkiYenile)
        ShowError(QStringLiteral("Yetkiniz Yok"));
    // A row being inserted counts as a record even if the list is otherwise empty. The lines below
    // use tGrid untested, so they rely on ShowError not returning, whereas ShowMsg needs the
    // return after it.
    if (!tGrid || !tGrid->isActive() || (!tGrid->isInserting() && tGrid->isEmpty()))
        ShowError(QStringLiteral("Kayıt Yok!"));
    if (!tGrid->eAllowedUpdateKinds.testFlag(ukModify)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu"));
        return;
    }
    tGrid->edit();
    RecordShow();
}

void TFStdDev::AGorExecute()
{
    if (!tGrid || !tGrid->isActive() || tGrid->isEmpty())
        ShowError(QStringLiteral("Kayıt Yok!"));
    // FormShow may have turned auto edit on for AP 1; viewing turns it off before the record page
    // appears.
    dsDBG->setAutoEdit(false);
    RecordShow();
}

void TFStdDev::AEkleExecute()
{
    // While the record page shows its own grid, a new row goes into that grid's dataset and the
    // list record stays as it is.
    if (onRecordPage() && cxStdRGrid && !cxStdRGrid->isHidden() && tRec()) {
        RDBD->table()->setFocus();
        if (!tRec()->isActive())
            tRec()->open();
        tRec()->append();
        RDBD->focusFirstVisibleColumn();
        return;
    }
    // A pending row is saved before the next one is inserted. Refusing leaves it in edit, and an
    // exception from the save skips the insert.
    if (onRecordPage() && tGrid && tGrid->isEditingOrInserting()) {
        if (!Confirm(QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        AKaydetExecute();
    }
    Browser = false;
    if (!tGrid)
        return;
    if (!tGrid->isActive())
        tGrid->open();
    if (!tGrid->eAllowedUpdateKinds.testFlag(ukInsert)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    tGrid->insert();
    RecordShow();
}

void TFStdDev::AKaydetExecute()
{
    // Clears KaydettenSonraKapatma on each way out, including an exception from the required-field
    // check, so a request to stay open lasts for one save only.
    struct ResetCloseAfterSave {
        TFStdDev* form;
        ~ResetCloseAfterSave() { form->KaydettenSonraKapatma = false; }
    } reset{this};
    WaitCursorScope wait;

    tGrid = dynamic_cast<TDDSet*>(DBG->dataSet());
    if (tGrid && !tGrid->db() && FSDM)
        tGrid->setDB(&FSDM->DB);
    ZorunluAlanKontrol();
    if (tGrid && tGrid->isActive() && PC->currentWidget() == TSG) {
        // An open cell editor hands its value over as the focus leaves it.
        QWidget* focused = focusWidget();
        focusNextChild();
        if (focused)
            focused->setFocus();
    }
    recordPage.save();
    // Comes after the main save, so a descendant's extra tables are not written when that save
    // ends in an exception.
    UpdateBatch_DigerDetayTablolar();
    if (KaydettenSonraKapatma)
        return;
    // In these modes the save hands over the selected value and does not go back to the list.
    // Browser, which moveList sets, returns before the form is closed or the page changes.
    if (AP == 1 || AP == -1 || Browser) {
        SelectedValue = recordPage.selectedValue();
        if (Browser)
            return;
        if (Modal)
            done(1);
        else
            close();
        return;
    }
    showListPage();
}

void TFStdDev::BtnVazgecClick(QObject*)
{
    // Taking the focus away and back makes an open editor hand over its value, so the check below
    // also sees a change still being typed.
    if (QWidget* focused = focusWidget()) {
        focusNextChild();
        focused->setFocus();
    }
    if (recordPage.hasUnsavedChanges()
        && !Confirm(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    recordPage.drop(RDBD && RDBD->dataSet());
    if (AP == 1)
        close();
    else
        showListPage();
}

void TFStdDev::KapatExecute()
{
    WaitCursorScope wait;
    repaint();
    if (onRecordPage()) {
        // A new row in the record grid is cancelled on its own and the page stays; the next call
        // finds no insert and leaves through BtnVazgecClick.
        if (tRec() && tRec()->isActive() && tRec()->isInserting())
            tRec()->cancel();
        else
            BtnVazgecClick(this);
    } else if (onDetailPage()) {
        ADgeriExecute();
    } else if (Modal) {
        close();
    } else {
        hideOrClose();
    }
}

void TFStdDev::ADgeriExecute()
{
    // With AP 2 the form was opened directly on the detail page, so going back ends or hides it
    // instead of showing the list.
    if (AP != 2) {
        showListPage();
        return;
    }
    if (Modal)
        done(1);
    else
        hideOrClose();
}

// Asks only when the record page is shown and the list row is being edited or inserted. A yes
// cancels that row, so nothing is pending when the data is closed.
bool TFStdDev::FormCloseQuery()
{
    if (!onRecordPage() || !tGrid || !tGrid->isActive() || tGrid->isBrowsing())
        return true;
    if (!Confirm(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")))
        return false;
    tGrid->cancel();
    return true;
}

bool TFStdDev::passCloseQuery()
{
    bool mayClose = true;
    guarded([&] { mayClose = FormCloseQuery(); });
    if (!mayClose)
        return false;
    // Set while the close step runs, so a close or done called from inside it does not ask the
    // user a second time.
    FlagScope closing(m_closing);
    guarded([this] { FormClose(); });
    return true;
}

void TFStdDev::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !passCloseQuery()) {
        event->ignore();
        return;
    }
    FlagScope closing(m_closing);
    TFormML::closeEvent(event);
}

void TFStdDev::done(int result)
{
    // A modal result ends the form as the close button does: a refused close query keeps it
    // open with its pending row.
    if (!m_closing && !passCloseQuery())
        return;
    FlagScope closing(m_closing);
    TFormML::done(result);
}

void TFStdDev::ASecExecute()
{
    if (!SecModu) {
        RecordShow();
        return;
    }
    // The value is read before done, because the close step that done passes through closes the
    // form's data.
    SelectedValue = recordPage.selectedValue();
    SecModu = false;
    Secildi = true;
    done(99);
}

void TFStdDev::moveList(RecordPage::Move how)
{
    if (!tGrid || !tGrid->isActive())
        return;
    if (!tGrid->isBrowsing()) {
        // With Browser set, AKaydetExecute saves the pending row and returns without closing the
        // form or switching to the list, so the move carries on from the same page.
        FlagScope browsing(Browser);
        AKaydetExecute();
    }
    recordPage.move(how);
    if (how == RecordPage::Move::Next) {
        ListGridView* view = onRecordPage() ? RDBD : onDetailPage() ? DBD : nullptr;
        if (view && view->dataSet() && !view->dataSet()->isActive())
            view->dataSet()->open();
        mnuFormCaption->setText(CTSD_Olustur());
    }
    // selectFocusedRow only adds to the selection, so the old one is dropped first; otherwise each
    // move would leave another row selected.
    DBG->gridView()->selectNone();
    selectFocusedRow();
}

void TFStdDev::selectFocusedRow()
{
    if (!tGrid || !tGrid->isActive() || tGrid->isEmpty() || !DBG->gridView()->model())
        return;
    QTableView* table = DBG->table();
    // recNo counts from 1 and the model's records from 0; viewRow then turns the record into its
    // place on screen. Record 5 is index 4, yet may stand in row 0 of a sorted view. A negative
    // result means there is no row to select.
    const int row = DBG->gridView()->model()->viewRow(tGrid->recNo() - 1);
    if (row >= 0 && table->selectionModel())
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TFStdDev::AIlkKayitExecute()
{
    moveList(RecordPage::Move::First);
}

void TFStdDev::AOncekiExecute()
{
    moveList(RecordPage::Move::Prior);
}

void TFStdDev::ASonrakiExecute()
{
    moveList(RecordPage::Move::Next);
}

void TFStdDev::ASonKayitExecute()
{
    moveList(RecordPage::Move::Last);
}

} // namespace velmora
