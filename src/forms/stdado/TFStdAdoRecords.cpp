// The record actions of TFStdAdo: insert, edit, delete, clone and choose on the list page,
// save and cancel on the record page, the detail page's buttons, and the change-log and
// rights entries.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/Translate.h"
#include "core/schema/SchemaInstaller.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/PasswordGates.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/RecordClone.h"
#include "forms/stddev/RequiredFields.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <set>

namespace velmora {

namespace {

// Follows the number of rows, as in "3 Adet Seçili ...". It is kept untranslated here and goes
// through Translate when the question is asked.
const QString DeleteQuestion = QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");

// The rows (dataset positions, 0-based) selected in a grid, with the current row added.
std::set<int> selectedRows(const GridView* grid, const DataSet& data)
{
    std::set<int> rows;
    // Ranges include both ends and are cut at the record count: a range 2 to 9 over five records
    // gives 2, 3 and 4. The set drops rows that occur in more than one range.
    for (const auto& [first, last] : grid->selectedRanges())
        for (int row = first; row <= last && row < data.recordCount(); ++row)
            rows.insert(row);
    // recNo counts from 1 and the rows here from 0, so record 3 is row 2. Without a current record
    // nothing is added.
    if (data.recNo() > 0)
        rows.insert(data.recNo() - 1);
    return rows;
}

// Makes page the active page; the page logic (PCChange) runs once either way.
void showPage(TFStdAdo& form, QWidget* page)
{
    // Selecting the page already shown raises no change signal, so PCChange is called directly in
    // that case.
    if (form.PC->currentWidget() == page)
        form.PCChange();
    else
        form.PC->setCurrentWidget(page);
}

} // namespace

// The events of the form's controls that the record actions follow: entering the record-page
// grid, leaving the detail grid, clicks on the header images and the record-page grid's
// column changes. Owned by the form and destroyed before its controls, so no event of a
// control being destroyed reaches the form.
class RecordActionEvents : public QObject {
public:
    explicit RecordActionEvents(TFStdAdo& form)
        : m_form(form)
    {
    }

    // Only listens: it returns false for every event, so the controls go on to handle focus and
    // clicks in their usual way.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_form.RDBD && watched == m_form.RDBD->table()) {
                // The selection model is checked at each entry because the table may have received
                // a new one since the last time.
                followColumns();
                guarded([this] { m_form.RDBDEnter(); });
            }
            break;
        case QEvent::FocusOut:
            // Leaving the grid, not the window losing the focus for a while.
            if (m_form.DBD && watched == m_form.DBD->table()
                && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
                && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                guarded([this] { m_form.DBDExit(); });
            break;
        case QEvent::MouseButtonPress:
            if (watched == m_form.LogImage)
                guarded([this] { m_form.KaytTarihesiLog1Click(); });
            else if (watched == m_form.GuvenlikImage)
                guarded([this] { m_form.YetkiTanmlar1Click(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Connects once for each selection model. The test against m_followed prevents a second
    // connection, which would run RDBDColEnter twice for one column change.
    void followColumns()
    {
        QItemSelectionModel* selection = m_form.RDBD->table()->selectionModel();
        if (!selection || selection == m_followed)
            return;
        m_followed = selection;
        connect(selection, &QItemSelectionModel::currentColumnChanged, this,
                [this] { guarded([this] { m_form.RDBDColEnter(); }); });
    }

    TFStdAdo& m_form;
    // A QPointer, so that a destroyed selection model reads as null and a new one at the same
    // address is not mistaken for it.
    QPointer<QItemSelectionModel> m_followed;
};

// Connects the record page, the detail page and the menu entries to their handlers. The controls
// named here are used without a null check, so they must all exist before the call.
void TFStdAdo::wireRecordActions()
{
    m_recordEvents = std::make_unique<RecordActionEvents>(*this);
    for (QObject* control : std::initializer_list<QObject*>{RDBD->table(), DBD->table(), LogImage, GuvenlikImage})
        control->installEventFilter(m_recordEvents.get());
    LogImage->setToolTip(QStringLiteral("Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız"));
    GuvenlikImage->setToolTip(QStringLiteral("Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız"));

    const auto on = [this](QPushButton* button, void (TFStdAdo::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(NewRec, &TFStdAdo::NewRecClick);
    on(EditRec, &TFStdAdo::EditRecClick);
    on(DeleteRec, &TFStdAdo::KayitSil);
    on(SelectRec, &TFStdAdo::SelectRecClick);
    on(SelectRecBYKCHE, &TFStdAdo::SelectRecClick);
    on(CloneRec, &TFStdAdo::CloneRecClick);
    on(BtnDetay, &TFStdAdo::BtnDetayClick);
    on(BtnKaydet, &TFStdAdo::BtnKaydetClick);
    on(BtnVazgec, &TFStdAdo::BtnVazgecClick);
    on(BitBtn10, &TFStdAdo::BitBtn10Click);
    on(BitBtn22, &TFStdAdo::SatirSil);
    on(BtnAdd, &TFStdAdo::BtnAddClick);
    on(BitBtn3, &TFStdAdo::BitBtn3Click);
    on(BitBtn4, &TFStdAdo::BitBtn4Click);
    on(BitBtn6, &TFStdAdo::BitBtn6Click);
    on(BitBtn9, &TFStdAdo::BitBtn9Click);
    on(BitBtn1, &TFStdAdo::BitBtn1Click);
    connect(DBG->table(), &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { EditRecClick(); }); });
    connect(DBD->table(), &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { BitBtn3Click(); }); });
    // Both entries are found in the pop-up menu by object name, so a rename there must be repeated
    // here.
    for (const char* name : {"KaytTarihesiLog1", "YetkiTanmlar1"}) {
        QAction* entry = PupM->findChild<QAction*>(QLatin1String(name));
        const bool log = qstrcmp(name, "KaytTarihesiLog1") == 0;
        connect(entry, &QAction::triggered, this, [this, log] {
            guarded([this, log] { log ? KaytTarihesiLog1Click() : YetkiTanmlar1Click(); });
        });
    }
}

bool TFStdAdo::listReadOnly() const
{
    return recordPage.listReadOnly();
}

bool TFStdAdo::listInBatch() const
{
    return recordPage.listInBatch();
}

// Turns the 0-based rows into record numbers counted from 1: rows 0 and 4 become 1 and 5. A closed
// list gives an empty result.
QList<int> TFStdAdo::selectedListRows() const
{
    QList<int> recNos;
    if (!tDBG->isActive())
        return recNos;
    for (int row : selectedRows(DBG, *tDBG))
        recNos.append(row + 1);
    return recNos;
}

// Goes to the record page and opens its grid. The list row should already be in its insert or edit
// state, as NewRecClick and EditRecClick arrange. A form without a record page only gets the focus
// back on the list.
void TFStdAdo::RecordShow()
{
    RecordNoShow();
    if (!TSR || PC->indexOf(TSR) < 0) {
        DBG->table()->setFocus();
        return;
    }
    BtnVazgec->setVisible(true);
    DataSet* recordGrid = recordData();
    // Whether the grid was open before the record page opened it.
    const bool wasOpen = recordGrid && recordGrid->isActive();
    try {
        showPage(*this, TSR);
    } catch (const AppError&) {
        // The page opens its grid: a failure is offered the repair below.
    }
    if (!recordGrid)
        return;
    // Set from the state taken before the page change. saveRecord and BtnVazgecClick read it and
    // leave a grid open that was open before.
    tAcikRD = wasOpen;
    try {
        StartWait();
        // The wait display must end before the outer handler asks its question, whatever was
        // thrown; the error is then passed on unchanged.
        try {
            recordGrid->open();
        } catch (...) {
            StopWait();
            throw;
        }
        StopWait();
        showBooleanTexts();
    } catch (const AppError& error) {
        const QString question = Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
            + QLatin1Char('\r') + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + error.message();
        auto* table = dynamic_cast<TDDSet*>(recordGrid);
        // The repair needs both a yes and a TDDSet; for another kind of dataset the question ends
        // without effect.
        if (ConfirmBox(question) && table)
            AddMissingColumns(*table);
    }
}

// Opens the list first if necessary, since a row can be inserted only into an open dataset. A
// read-only list gets no new row, but its record page is still shown.
void TFStdAdo::NewRecClick()
{
    if (!tDBG->isActive())
        Filitrele();
    if (!listReadOnly())
        tDBG->insert();
    RecordShow();
    if (TSR && PC->indexOf(TSR) >= 0)
        for (QPushButton* button : {BtnKaydet, BitBtn10, KYaz, BitBtn22})
            button->setEnabled(true);
}

void TFStdAdo::EditRecClick()
{
    // The button's state is tested here because a double click on the list also arrives here,
    // without passing through the button.
    if (!EditRec->isEnabled() || !hasRows())
        return;
    if (!listReadOnly())
        tDBG->edit();
    RecordShow();
}

// Works on the list page only. The selected rows are collected before the question, so the number
// shown is the number handed to deleteRows; the counter is refreshed after either answer.
void TFStdAdo::KayitSil()
{
    if (PC->currentWidget() != TSG || listReadOnly() || !hasRows())
        return;
    const std::set<int> rows = selectedRows(DBG, *tDBG);
    if (!ConfirmBox(QString::number(rows.size()) + QLatin1Char(' ') + Translate(DeleteQuestion))) {
        RecordNoShow();
        return;
    }
    recordPage.deleteRows(rows);
    RecordNoShow();
}

// In choosing mode, text in the focused box is first run as a search, and only a further press
// makes the choice. Outside that mode the press only returns the focus to the list.
void TFStdAdo::SelectRecClick()
{
    if (!SecModu) {
        DBG->table()->setFocus();
        return;
    }
    const auto* box = qobject_cast<const QLineEdit*>(focusWidget());
    if (box && !box->text().isEmpty()) {
        Filitrele();
        // The next press chooses from what the box found.
        DBG->table()->setFocus();
        return;
    }
    // The first field of the current row is the chosen value; without rows it is empty. All
    // results are set before done, since the caller goes on as soon as the dialog ends.
    SelectedValue = hasRows() && tDBG->fieldCount() > 0 ? tDBG->field(0).asString() : QString();
    SecModu = false;
    Secildi = true;
    done(99);
}

void TFStdAdo::CloneRecClick()
{
    if (!hasRows())
        return;
    RecordClone::cloneCurrentRow(*tDBG, {});
    RecordShow();
}

void TFStdAdo::BtnDetayClick()
{
    // Forms without a detail page come through here too.
    if (!TSD || PC->indexOf(TSD) < 0)
        return;
    showPage(*this, TSD);
}

void TFStdAdo::BtnPostClick()
{
    close();
    unsetCursor();
}

// Raises an error naming the empty field, which stops the caller before anything is posted. A
// hidden form or a closed list is not checked.
void TFStdAdo::ZorunluAlanKontrol()
{
    if (!isVisible() || !tDBG->isActive())
        return;
    if (const std::optional<QString> name = recordPage.emptyRequiredField(ZorunluAlanlar))
        throw AppError(*name + Translate(QStringLiteral(" Alanı Doldurulması Zorunludur\rLütfen Kaydetmeden Önce Bu Alanı Doldurunuz")));
}

// Returns false when the save was refused and its reason shown; an empty required field leaves as
// an exception instead. After a save the form either ends with Ok or goes back to the list,
// depending on AP.
bool TFStdAdo::saveRecord()
{
    ZorunluAlanKontrol();
    DataSet* recordGrid = recordData();
    if (const std::optional<QString> refused = recordPage.save(recordGrid)) {
        ShowMsg(*refused);
        return false;
    }
    // Closes the grid only if RecordShow was the one to open it.
    if (recordGrid && !tAcikRD)
        recordGrid->close();
    // For these start pages the saved row's first field is handed back to the caller. With
    // KaydetYeni set, the form stays open.
    if (AP == 1 || AP == -1) {
        SelectedValue = hasRows() && tDBG->fieldCount() > 0 ? tDBG->field(0).asString() : QString();
        if (!KaydetYeni)
            done(ModalResult::Ok);
    } else {
        showPage(*this, TSG);
    }
    unsetCursor();
    return true;
}

void TFStdAdo::BtnKaydetClick()
{
    saveRecord();
}

// Gives up the changes; the second argument asks for the record grid to be closed unless it was
// open beforehand. A form started on the record page closes, others return to the list.
void TFStdAdo::BtnVazgecClick()
{
    recordPage.drop(recordData(), !tAcikRD);
    if (AP == 1) {
        close();
    } else {
        showPage(*this, TSG);
    }
}

void TFStdAdo::BitBtn10Click()
{
    // With AP at 0, saveRecord goes back to the list page and does not end the dialog, so
    // NewRecClick can follow. The value stays 0 afterwards, and a later cancel returns to the list
    // too.
    AP = 0;
    KaydetYeni = true;
    try {
        // A row that could not be saved stays for correction: no new row over it.
        if (saveRecord())
            NewRecClick();
    } catch (...) {
        // The mark is cleared on the error path as well, or the next ordinary save would still
        // count as save-and-new.
        KaydetYeni = false;
        throw;
    }
    KaydetYeni = false;
}

void TFStdAdo::SatirSil()
{
    DataSet* recordGrid = recordData();
    // The conditions are tested in this order, so the question appears only when there is a row to
    // delete.
    if (recordGrid && recordGrid->isActive() && !recordGrid->isEmpty()
        && Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        recordGrid->deleteRecord();
}

// Stores a new list row before lines are entered in the record grid, then reopens it for editing
// so the record page can still change it. Rows that are not new pass straight through.
void TFStdAdo::RDBDEnter()
{
    if (!tDBG->isInserting())
        return;
    ZorunluAlanKontrol();
    try {
        tDBG->post();
    } catch (const AppError& error) {
        ShowMsg(error.message());
        // The row could not be stored, so the focus leaves the grid again and the user can correct
        // the fields.
        focusPreviousChild();
        return;
    }
    tDBG->edit();
}

// Drops the list of a lookup column down by itself, but only in the column named by FieldDown and
// only while the field is empty, so moving across filled cells opens nothing.
void TFStdAdo::RDBDColEnter()
{
    DataSet* recordGrid = recordData();
    QItemSelectionModel* selection = recordGrid ? RDBD->table()->selectionModel() : nullptr;
    if (!selection || !recordGrid->isActive() || FieldDown.isEmpty())
        return;
    const int column = selection->currentIndex().column();
    // The column is -1 without a current cell, and the model may have more columns than the grid
    // describes; both would index outside the list.
    if (column < 0 || column >= static_cast<int>(RDBD->columns().size()))
        return;
    DataField* field = recordGrid->findField(RDBD->columns()[size_t(column)].fieldName);
    if (!field || field->fieldName().compare(FieldDown, Qt::CaseInsensitive) != 0 || field->role() != FieldRole::Lookup
        || !field->isNull())
        return;
    if (DataSet* lookup = field->lookupDataSet) {
        try {
            lookup->setOrder({SortTerm{field->lookupResultField, false}});
        } catch (const AppError& error) {
            // An unsorted drop-down serves as well.
            qDebug("lookup order: %s", qUtf8Printable(error.message()));
        }
    }
    QWidget* target = RDBD->table();
    // Posted and not sent, so the keys arrive after the column change has finished. Qt deletes
    // posted events itself, which is why they are created with new.
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier));
}

void TFStdAdo::BtnAddClick()
{
    if (DataSet* detail = detailData()) {
        detail->append();
        DBD->table()->setFocus();
    }
}

// Also reached by a double click on the detail grid, possibly with no rows in it, hence the test.
void TFStdAdo::BitBtn3Click()
{
    DataSet* detail = detailData();
    if (!detail || !detail->isActive() || detail->isEmpty())
        return;
    detail->edit();
    DBD->table()->setFocus();
}

void TFStdAdo::BitBtn4Click()
{
    DataSet* detail = detailData();
    if (!detail || !detail->isActive() || detail->isEmpty())
        return;
    // The current row counts as selected, so the button also works without a marked range, and the
    // question then speaks of one row.
    const std::set<int> rows = selectedRows(DBD, *detail);
    if (!ConfirmBox(QString::number(rows.size()) + QLatin1Char(' ') + Translate(DeleteQuestion)))
        return;
    StdAdoRecordPage::deleteDetailRows(*detail, rows);
}

void TFStdAdo::BitBtn6Click()
{
    DataSet* detail = detailData();
    if (!detail || !detail->isActive() || detail->isEmpty())
        return;
    StdAdoRecordPage::cloneDetailRow(*detail);
}

// Closing and opening reads the detail rows afresh. The boolean texts are set again afterwards, as
// RecordShow does after opening its grid.
void TFStdAdo::BitBtn9Click()
{
    if (DataSet* detail = detailData()) {
        detail->close();
        detail->open();
        showBooleanTexts();
    }
}

void TFStdAdo::BitBtn1Click()
{
    // A form started on the detail page has no list to return to, so the button ends it with Ok.
    if (AP == 2) {
        done(ModalResult::Ok);
        return;
    }
    showPage(*this, TSG);
}

// Asks only when values were really changed. After a no, the row stays in edit with its changes
// and nothing is discarded here.
void TFStdAdo::DBDExit()
{
    DataSet* detail = detailData();
    if (!detail || !detail->isEditingOrInserting() || !detail->isModified())
        return;
    if (Confirm(QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        detail->post();
}

// Opens the log limited to one record: the first field's value together with the list's table
// name. Without rows the key is empty. Both values are quoted because they become part of a
// condition.
void TFStdAdo::KaytTarihesiLog1Click()
{
    const QString key = hasRows() && tDBG->fieldCount() > 0 ? tDBG->field(0).asString() : QString();
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFLog"), form, 0,
             QStringLiteral("KAYITNO=") + SQLQuote(key) + QStringLiteral(" AND [TABLOADI]=") + SQLQuote(tDBG->TableNameFind()),
             true, nullptr);
}

void TFStdAdo::YetkiTanmlar1Click()
{
    if (!AskSystemPassword())
        return;
    const QString caption = windowTitle();
    // Set before the form opens, so the caption is in place while that form is being built.
    RightsFormCaption = caption;
    QPointer<QDialog> form;
    // Rights are kept under the caption and under the caption with " Menu" added: a form titled
    // "Stok" shows the rows of "Stok" and "Stok Menu". The brackets keep the OR together if more
    // conditions are added.
    OpenForm(QStringLiteral("TFYetkiTDev"), form, 0,
             QStringLiteral("(FORM=") + SQLQuote(caption) + QStringLiteral(" OR FORM=") + SQLQuote(caption + QStringLiteral(" Menu"))
                 + QLatin1Char(')'),
             true, nullptr);
}

} // namespace velmora
