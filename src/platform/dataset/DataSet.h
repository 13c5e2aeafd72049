#pragma once

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataRow.h"
#include "platform/dataset/DataSetEvents.h"
#include "platform/dataset/DataSetObserver.h"
#include "platform/dataset/DataSetStatus.h"
#include "platform/dataset/PagedRows.h"
#include "platform/dataset/PagedStatements.h"
#include "platform/dataset/RowMatch.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class BatchReading;
class DataSetCommand;
class DataSetFields;
class DataSetObservers;
class FieldBuffer;
class RowNavigation;
class PagedReading;
class RowEditing;
class RowStore;
class RowWriter;

// A client-side dataset: it runs its command text on a
// DataConnection, reads every row into memory, and offers typed fields with old and current
// values, the states browse/edit/insert, navigation, bookmarks, locate, master-detail and
// posting as INSERT/UPDATE/DELETE with bound values (or cached until applyUpdates()).
//
// Event order (the "platform step" a subclass places inside its own hook is the base hook):
//   open:   doBeforeOpen, read rows, doAfterOpen, doAfterScroll
//   close:  doBeforeClose, drop rows, doAfterClose
//   insert: post pending edit, doBeforeInsert, doBeforeScroll, new buffer, doOnNewRecord,
//           doAfterInsert, doAfterScroll
//   edit:   (empty dataset: insert instead) doBeforeEdit, buffer, doAfterEdit
//   post:   doBeforePost, write, doAfterPost
//   cancel: doBeforeCancel, drop buffer, doAfterCancel
//   delete: (inserting: cancel instead) doBeforeDelete, doBeforeScroll, write, doAfterDelete,
//           doAfterScroll
// An exception in a before-hook leaves the dataset as it was. An exception in doOnNewRecord
// cancels the insert and passes on. The dataset keeps that order and its state; the work is
// done by the parts it owns (see the private members).
class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // The component name (transactions find datasets by it).
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    DataConnection* connection() const { return m_connection; }
    void setConnection(DataConnection* connection) { m_connection = connection; }

    const QString& commandText() const { return m_commandText; }
    void setCommandText(const QString& text) { m_commandText = text; }
    // Named parameters of the command text (":NAME"). A parameter without a value takes the
    // master's field of the same name, else NULL.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();

    // The table posted rows are written to. Empty: the dataset cannot write.
    virtual QString updateTableName() const { return m_updateTable; }
    void setUpdateTableName(const QString& table) { m_updateTable = table; }

    // Master-detail: the detail re-reads with the master's values when the master moves,
    // opens, posts or cancels an insert.
    DataSet* master() const { return m_master; }
    void setMaster(DataSet* master);

    // Fields. Fields added before open are persistent: only those are bound, by name, and a
    // missing column fails the open. Without persistent fields every column becomes a field.
    DataField& addField(const QString& name, FieldKind kind, int size = 0, FieldRole role = FieldRole::Data);
    int fieldCount() const;
    DataField& field(int index) const;
    DataField* findField(const QString& name) const; // case-insensitive
    DataField& fieldByName(const QString& name) const; // raises when missing
    bool hasPersistentFields() const;
    void clearFields();

    DataSetState state() const { return m_status.state; }
    bool isActive() const { return m_status.state != DataSetState::Inactive; }
    bool isEditing() const { return m_status.state == DataSetState::Edit; }
    bool isInserting() const { return m_status.state == DataSetState::Insert; }
    bool isBrowsing() const { return m_status.state == DataSetState::Browse; }
    bool isEditingOrInserting() const { return isEditing() || isInserting(); }

    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }
    // Runs the command text again, keeping the state and the row position (by record number).
    void refresh();
    // Re-reads the current row from its table by key.
    void refreshCurrentRow();

    // Navigation over the visible rows. recNo is 1-based; 0 when there is no row.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;
    void setRecNo(int recNo);
    bool bof() const { return m_status.bof; }
    bool eof() const { return m_status.eof; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);

    // A bookmark names a row for the life of the open dataset.
    QByteArray bookmark() const;
    bool bookmarkValid(const QByteArray& bookmark) const;
    void gotoBookmark(const QByteArray& bookmark); // raises when the row is gone
    // Moves to the first row whose fields ("A;B") hold the values; false leaves the cursor.
    bool locate(const QString& fieldNames, const QVariantList& values, int options = 0);

    // Editing.
    void insert();
    void append();
    void edit();
    // Posts the pending row. A required data field (not auto-increment) without a value
    // refuses it with "Field 'NAME' must have a value".
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode(); // posts a pending edit or insert
    // The position among the visible rows where the row being inserted shows (before the row
    // now there; recordCount() when appended); -1 when not inserting. The row is not one of
    // the visible rows until it is posted, where it then stays until the next read.
    int insertPosition() const;
    bool isModified() const;
    void clearModified();

    // Cached updates: post and delete change only memory until applyUpdates().
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    // Writes every held change in one transaction (unless one is open already).
    void applyUpdates();
    // Drops every held change: rows take their read values again, deleted rows return.
    void cancelUpdates();
    // The held changes were written by other means (the owner's own statements): every row
    // keeps its current values as the values read, and deleted rows are forgotten.
    void acceptUpdates();
    // Gives a data field of the current row a value as read from the database (current and
    // read value alike), outside edit state and without events.
    void setReadValue(int fieldIndex, const QVariant& value);

    // Filtering through events.filterRecord.
    bool isFiltered() const { return m_filtered; }
    virtual void setFiltered(bool filtered);
    const QString& filterText() const { return m_filterText; }
    virtual void setFilterText(const QString& text);

    // While controls are disabled observers are not told; enabling tells them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;
    void addObserver(DataSetObserver* observer);
    void removeObserver(DataSetObserver* observer);

    // Value of a visible row for views; NULL outside the rows. In paged mode a page that
    // cannot be read gives NULL values and tells the observers once (readFailed).
    QVariant rowValue(int row, int fieldIndex) const;

    // Paged mode: open and refresh read the count of the command, then pages of rows as they
    // are wanted, in the command's order completed by the update table's key (else by an
    // auto-increment column). Without such a key, with cached updates, a client filter or a
    // connection that writes no page statements, every row is read.
    bool isPaged() const;
    void setPaged(bool paged);
    // Columns ("A;B") that name a row of the command's result, in place of the update table's
    // key: the pages are read in the command's order completed by them.
    const QString& pageKeyFields() const;
    void setPageKeyFields(const QString& fields);
    // A result that no key names is read whole, unless this is on: then its pages are read by
    // their place in the command's own order, forwards only (a page far down skips the rows
    // before it in the database; no seeks, no reads from the end), a bookmark naming a place.
    bool pagesWithoutKey() const;
    void setPagesWithoutKey(bool on);
    void setPageSize(int rows, int cachedPages = 16);
    bool readsInPages() const;
    // A list read in pages shows its first page without waiting for its count: the count is
    // read in the background (see BackgroundReader) and the rows grow when it arrives. Off by
    // default: the count is read with the first page.
    bool countsInBackground() const;
    void setCountInBackground(bool on);
    // True while that count is still being read: recordCount() is then the rows read so far.
    bool countPending() const;
    // A list shown in a view (set by the view) starts that count once control returns to the
    // event loop, its first page painted by then, not inside open(); a read that waits for the
    // count or must follow it (waitForCount(), another background read) starts it at once.
    // last() shows the last rows meanwhile, placed when the count comes.
    void setCountWhenShown(bool on);
    // True while the count is held back so.
    bool countHeld() const;
    // True while, after the count of a long list, the order values of the last row of every
    // page are read in the background, from which pages far from the rows in memory are then
    // read (the rows skipped being at most a page's).
    bool marksPending() const;
    // Waits for that count, so that recordCount() is every row (last() does not: it shows the
    // last rows at once, their numbers following from the count).
    void waitForCount();
    // True while a row located far from the rows in memory shows first in the list, its own
    // place being counted in the background; the rows then move there.
    bool positionPending() const;
    // Runs a read that only informs the view in the background where the connection can (see
    // BackgroundReader), else at once; done or failed runs either way, never after close().
    void readInBackground(const QString& slot, const QString& sql, const QVariantList& values,
                          BackgroundReader::Done done, BackgroundReader::Failed failed);
    // Cancels the background reads of a slot (every slot when empty).
    void cancelBackgroundReads(const QString& slot = {});
    // The statement writer of the connection; null when it has none.
    const PagedStatements* statements() const;
    // Aggregates over every row of the command text (see PagedStatements::aggregateStatement).
    QueryResult aggregate(const QList<AggregateTerm>& terms, const QStringList& groupBy = {});
    // Reading in batches, for a list that shows its first screen at once: open waits for the
    // first firstRows rows; the rest come from the event loop in parts of batchRows, added at
    // the end (observers: rowsCounted), until a close or a new read stops them. Used where the
    // connection has a background reader and the list is neither paged nor cached; else every
    // row is read at open. firstRows 0 turns it off.
    void setReadInBatches(int firstRows, int batchRows = 5000);
    int batchFirstRows() const;
    // True while rows are still coming.
    bool fetching() const;
    // Waits for the rest of the rows; raises the error of a read that failed.
    void fetchAll();

    // Replaces the order of the command text and reads again. `firstValue`, where the caller
    // knows it, is the value the first row holds in the order's first term (a grouping's first
    // group), from whose rows a list read in pages then reads its first page (see PagedReading).
    void setOrder(const QList<SortTerm>& order, const std::optional<QVariant>& firstValue = std::nullopt);
    QList<SortTerm> order() const;

    DataSetEvents events;

protected:
    // The hooks. The base versions run the attached handlers (the platform step).
    virtual void doBeforeOpen() { fire(events.beforeOpen); }
    virtual void doAfterOpen() { fire(events.afterOpen); }
    virtual void doBeforeClose() { fire(events.beforeClose); }
    virtual void doAfterClose() { fire(events.afterClose); }
    virtual void doBeforeInsert() { fire(events.beforeInsert); }
    virtual void doAfterInsert() { fire(events.afterInsert); }
    virtual void doBeforeEdit() { fire(events.beforeEdit); }
    virtual void doAfterEdit() { fire(events.afterEdit); }
    virtual void doBeforePost() { fire(events.beforePost); }
    virtual void doAfterPost() { fire(events.afterPost); }
    virtual void doBeforeCancel() { fire(events.beforeCancel); }
    virtual void doAfterCancel() { fire(events.afterCancel); }
    virtual void doBeforeDelete() { fire(events.beforeDelete); }
    virtual void doAfterDelete() { fire(events.afterDelete); }
    virtual void doBeforeScroll() { fire(events.beforeScroll); }
    virtual void doAfterScroll() { fire(events.afterScroll); }
    virtual void doOnNewRecord() { fire(events.onNewRecord); }

    // The key columns that name a row of the update table for UPDATE, DELETE and re-reads.
    QStringList rowKeyColumns();

private:
    friend class DataField;
    friend class ForwardRows;

    void fire(const DataSetEvents::Handler& handler) { if (handler) handler(*this); }
    void runStep(DataSetStep step);
    void readRows();
    // The cursor on the first row (-1 when there is none) after a new read.
    void startAtFirstRow();
    void masterChanged();
    void requeryForMaster();
    // The filter's judgement of a row, for the parts that keep the visible rows.
    std::function<bool(const DataRow&)> visibility();
    QVariant lookupValue(const DataField& field, const DataRow& row) const;
    // What a field reads and writes (see FieldBuffer).
    QVariant fieldValue(int index) const;
    QVariant fieldOldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);

    QString m_name;
    DataConnection* m_connection = nullptr;
    QString m_commandText;
    QString m_updateTable;
    DataSet* m_master = nullptr;
    std::vector<DataSet*> m_details;
    DataSetStatus m_status;
    bool m_cachedUpdates = false;
    bool m_filtered = false;
    QString m_filterText;

    // The parts that do the work, each of one job (see their headers).
    std::unique_ptr<DataSetObservers> m_observers;
    std::unique_ptr<DataSetFields> m_fields;
    std::unique_ptr<DataSetCommand> m_command;
    std::unique_ptr<RowStore> m_rows;
    std::unique_ptr<FieldBuffer> m_buffer;
    std::unique_ptr<RowWriter> m_writer;
    std::unique_ptr<PagedReading> m_pages;
    std::unique_ptr<BatchReading> m_batches;
    std::unique_ptr<RowEditing> m_editing;
    std::unique_ptr<RowNavigation> m_navigation;
};

} // namespace velmora
