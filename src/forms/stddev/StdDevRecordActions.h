#pragma once

#include "forms/stddev/FormRights.h"
#include "forms/stddev/RecordPage.h"
#include "forms/stddev/StdDevFields.h"

#include <QString>
#include <functional>

class QMenuBar;

namespace velmora {

class AppError;
class DataSet;

// The standard list form's record actions as its actions run them: edit, view, insert, save,
// cancel, close, back, choose, clone and delete, the moves along the list, the close query,
// the rights and the enabled state of the actions. The data work is RecordPage's; this asks,
// shows the pages and the messages. It reaches the form through its references and the calls
// below, never the form class itself; each refusal ends its action with its message.
class StdDevRecordActions {
public:
    struct Form {
        StdDevFormRefs refs;
        std::function<void()> recordShow;         // RecordShow
        std::function<void()> recordNoShow;       // RecordNoShow
        std::function<void()> cancel;             // BtnVazgecClick
        std::function<void()> pageChanged;        // PCChange
        std::function<void()> updateOtherDetails; // UpdateBatch_DigerDetayTablolar
        std::function<QString()> detailCaption;   // CTSD_Olustur
        std::function<void(int)> done;
        std::function<void()> closeStep; // FormClose
        std::function<void()> focusNext; // the form's focusNextChild
    };

    explicit StdDevRecordActions(Form form);

    // The list's post errors, and the enabled state following the list, the page and the
    // list grid's activation (choose in pick mode, else edit).
    void wire();

    // The list page shown, its page logic run.
    void showListPage();
    // The list's current row added to the list grid's selection.
    void selectFocusedRow();

    void edit();   // AYenileExecute
    void view();   // AGorExecute
    void insert(); // AEkleExecute
    // AKaydetExecute: required fields, the open cell editor's value, the record page's save
    // and the other details; then the chosen row to the opener (and the form ends) when
    // opened on a row, else the list page. KaydettenSonraKapatma ends it after the save.
    void save();
    // BtnVazgecClick: asks before unsaved changes are dropped, then the list page (or the
    // form closes when it was opened on the record).
    void cancel();
    // KapatExecute: the record page drops its new grid row or cancels, the detail page goes
    // back, a modal form closes, another is hidden or closed as "Sistem" says.
    void closePage();
    // ADgeriExecute: the list page, or the form ends when it was opened on the detail.
    void back();
    // ASecExecute: in pick mode SelectedValue, Secildi and the result 99; else the record.
    void choose();
    void move(RecordPage::Move how);
    // ASilExecute: on the record page the record grid's selected rows unasked; on the list
    // the selected rows with the focused one, after a question with their count.
    void deleteRows();
    // ACogaltExecute: a new row holding the current row's values, on the list or on the
    // record grid, without the fields AddCloneIgnore named.
    void cloneRow();
    void addCloneIgnore(const QString& fieldName);
    // ZorunluAlanKontrol: ends the save with a message when a required field of ZorunluAlan
    // is empty.
    void checkRequired();
    // tDBGPostError: tells the user (repairing a clashing counter when asked) and abandons
    // the post, the row staying in edit or insert.
    bool postError(DataSet& dataSet, const AppError& error);

    // FormCloseQuery: whether the form may close; asks before an unsaved edit of the record
    // page is dropped.
    bool closeQuery();
    // passCloseQuery: the close query, then the close step; false when the form stays open.
    bool passCloseQuery();
    // Runs end (the base's close or modal result) after passCloseQuery, unless this close
    // passed it already; false when the form stays open.
    bool endAfterCloseQuery(const std::function<void()>& end);

    // Yetkilendirme: the rights of group on the caption's actions and on menu's items.
    void applyRights(const QString& group, const QString& caption, QMenuBar* menu);
    const FormRights& rights() const { return m_rights; }
    // UpdateRecordActions: the enabled state from the rights, the list's state and the page.
    void updateActions();

private:
    void hideOrClose();

    Form m_form;
    StdDevComponents& m_ui;
    StdDevFields& m_fields;
    ListForm& m_mode;
    FormRights m_rights;
    bool m_closing = false; // the close query has passed for this close
};

} // namespace velmora
