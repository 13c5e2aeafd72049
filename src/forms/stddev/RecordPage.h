#pragma once

#include "forms/stddev/RecordActionRules.h"
#include "platform/dataset/DataSet.h"

#include <QList>
#include <QString>

namespace velmora {

class TDDSet;

// What the record page does to the data: the list's row it edits, the record grid's rows
// under it, saving, dropping and moving along the list. The form asks, shows its pages and
// keeps the focus; this holds no widget.
class RecordPage {
public:
    RecordPage() = default;
    RecordPage(const RecordPage&) = delete;
    RecordPage& operator=(const RecordPage&) = delete;

    enum class Move { First, Prior, Next, Last };

    TDDSet* list = nullptr;      // the list's dataset (tGrid)
    bool browser = false;        // a save that stays on the row (Browser)
    bool closeAfterSave = false; // the form closes after this save (KaydettenSonraKapatma)

    // The record grid's dataset (tRec). A row added to it posts an inserted list row first,
    // then runs the dataset's own before-insert handler, which it gets back when unbound.
    TDDSet* recordData() const { return m_record; }
    void setRecordData(TDDSet* dataSet);

    // Whether leaving the page drops work: an edited row or held changes of the list.
    bool hasUnsavedChanges() const;
    // Posts the list's row and sends its held changes, then the record grid's (with its
    // filter off while they go; a refused one keeps them), and closes the record grid
    // unless the form closes after the save.
    void save();
    // Drops the pending row and the held changes of the record grid (then closes it) when
    // withRecordGrid, and of the list.
    void drop(bool withRecordGrid);
    void move(Move how);
    // Deletes the record grid's rows (0-based, any order), the last one first.
    void deleteRecordRows(QList<int> rows);
    // Deletes the list's rows (0-based, any order) in one transaction of their own, held
    // changes sent with them. A refusal leaves every one of them (the list as the database
    // kept it) and shows why through the delete refusal's text, ending with SilentAbort.
    void deleteListRows(QList<int> rows);
    // Opens the record grid's rows while the record page shows and closes them when it does
    // not; the same for detail (on its last row) with detailShown. A dataset that cannot open
    // gets its table's missing columns added.
    void followPages(bool recordShown, TDDSet* detail, bool detailShown);
    // The form closes: a pending edit of the list is saved when the user agrees (a refusal is
    // told and the row dropped), then the list and detail are closed.
    void closeData(TDDSet* detail);
    // What the record actions' rules read of the list (rights, page and record grid are the
    // form's).
    RecordActionInputs actionInputs() const;
    // The list's position as the navigator shows it: "row / rows", a new row counted.
    QString positionText() const;
    // The first field of the list's row: what a chosen row hands to its opener.
    QString selectedValue() const;

private:
    void beforeRecordInsert(DataSet& dataSet);

    TDDSet* m_record = nullptr;
    DataSetEvents::Handler m_recordOwnBeforeInsert;
};

} // namespace velmora
