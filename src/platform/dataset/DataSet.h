#pragma once

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataRow.h"
#include "platform/dataset/PagedRows.h"
#include "platform/dataset/PagedStatements.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

class AppError;
class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Handlers a form or module attaches, as it attaches event handlers to a dataset. Each runs
// where the base class's matching do...() step runs (see DataSet's protected hooks).
struct DataSetEvents {
    using Handler = std::function<void(DataSet&)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll;
    Handler onNewRecord;
    // A post failed after beforePost (a required field or the write): true abandons the post
    // silently (SilentAbort), the row staying in edit or insert; false lets the error pass.
    std::function<bool(DataSet&, const AppError&)> onPostError;
    // Fills the calculated fields of each row as it is read or posted.
    Handler onCalcFields;
    // When set and the dataset is filtered, a row is visible when this returns true.
    std::function<bool(DataSet&)> filterRecord;
    // Reading in batches: after each part that came from the event loop, and at the end.
    Handler onFetchProgress;
};

class DataSet;

// Told about changes, so that views (the table model) follow the dataset. An observer watches
// one dataset at a time and leaves its list when either of the two goes first.
class DataSetObserver {
public:
    DataSetObserver() = default;
    DataSetObserver(const DataSetObserver&) = delete;
    DataSetObserver& operator=(const DataSetObserver&) = delete;
    virtual ~DataSetObserver();
    virtual void dataSetReset() {}            // opened, closed, re-read or re-filtered
    virtual void rowChanged(int /*row*/) {}   // values of a visible row changed
    virtual void rowInserted(int /*row*/) {}  // a visible row was added at that position
    virtual void rowRemoved(int /*row*/) {}
    virtual void stateChanged() {}
    virtual void cursorMoved() {}           // the current row is another one
    virtual void readFailed(const QString& /*message*/) {} // a page could not be read
    // The row count read in the background arrived: rows [from, to) were added at the end.
    virtual void rowsCounted(int /*from*/, int /*to*/) {}
    virtual void insertingRowChanged() {} // a value of the row being inserted changed
    // The dataset is being destroyed: an observer that outlives it lets go of it here.
    virtual void dataSetDestroyed() {}

private:
    friend class DataSet;
    DataSet* m_observed = nullptr;
};

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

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
// cancels the insert and passes on.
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
    void clearParams() { m_params.clear(); }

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
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    DataField& field(int index) const { return *m_fields.at(static_cast<size_t>(index)); }
    DataField* findField(const QString& name) const; // case-insensitive
    DataField& fieldByName(const QString& name) const; // raises when missing
    bool hasPersistentFields() const { return m_persistentFields; }
    void clearFields();

    DataSetState state() const { return m_state; }
    bool isActive() const { return m_state != DataSetState::Inactive; }
    bool isEditing() const { return m_state == DataSetState::Edit; }
    bool isInserting() const { return m_state == DataSetState::Insert; }
    bool isBrowsing() const { return m_state == DataSetState::Browse; }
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
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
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
    int insertPosition() const { return isInserting() ? m_insertAt : -1; }
    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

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
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    void addObserver(DataSetObserver* observer);
    void removeObserver(DataSetObserver* observer);

    // Value of a visible row for views; NULL outside the rows. In paged mode a page that
    // cannot be read gives NULL values and tells the observers once (readFailed).
    QVariant rowValue(int row, int fieldIndex) const;

    // Paged mode: open and refresh read the count of the command, then pages of rows as they
    // are wanted, in the command's order completed by the update table's key (else by an
    // auto-increment column). Without such a key, with cached updates, a client filter or a
    // connection that writes no page statements, every row is read.
    bool isPaged() const { return m_paged; }
    void setPaged(bool paged) { m_paged = paged; }
    // Columns ("A;B") that name a row of the command's result, in place of the update table's
    // key: the pages are read in the command's order completed by them.
    const QString& pageKeyFields() const { return m_pageKeyFields; }
    void setPageKeyFields(const QString& fields) { m_pageKeyFields = fields; }
    // A result that no key names is read whole, unless this is on: then its pages are read by
    // their place in the command's own order, forwards only (a page far down skips the rows
    // before it in the database; no seeks, no reads from the end), a bookmark naming a place.
    bool pagesWithoutKey() const { return m_pagesWithoutKey; }
    void setPagesWithoutKey(bool on) { m_pagesWithoutKey = on; }
    void setPageSize(int rows, int cachedPages = 16);
    bool readsInPages() const { return m_paging; }
    // A list read in pages shows its first page without waiting for its count: the count is
    // read in the background (see BackgroundReader) and the rows grow when it arrives. Off by
    // default: the count is read with the first page.
    bool countsInBackground() const { return m_countInBackground; }
    void setCountInBackground(bool on) { m_countInBackground = on; }
    // True while that count is still being read: recordCount() is then the rows read so far.
    bool countPending() const { return m_countPending; }
    // True while a row located far from the rows in memory shows first in the list, its own
    // place being counted in the background; the rows then move there.
    bool positionPending() const { return m_pagedRows.provisional(); }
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
    int batchFirstRows() const { return m_batchFirst; }
    // True while rows are still coming.
    bool fetching() const { return m_fetching; }
    // Waits for the rest of the rows; raises the error of a read that failed.
    void fetchAll();

    // Replaces the order of the command text and reads again.
    void setOrder(const QList<SortTerm>& order);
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

    using Row = DataRow;

    void fire(const DataSetEvents::Handler& handler) { if (handler) handler(*this); }
    void checkActive() const;
    void checkConnection() const;
    QueryResult runCommand();
    QueryResult runStatement(const QString& sql, const QVariantList& extra = {});
    // The statement with its named parameters as "?" and their values, in order.
    std::pair<QString, QVariantList> boundStatement(const QString& sql, const QVariantList& extra = {}) const;
    void readRows();
    bool startBatches();
    void appendBatch(const QueryResult& part);
    void endBatches(const QString& error);
    bool startPaging();
    void countInBackground();
    std::vector<Row> readPage(const PagedRows::Request& request);
    Row gapRow();
    // The position of the first row that matches; with `placed` filled, the row and those after
    // it are to be shown first, their place read in the background (see placeFound).
    int pagedLocate(const std::vector<const DataField*>& fields, const QVariantList& values, int options,
                    std::vector<Row>* placed);
    std::vector<Row> rowsFrom(Row found);
    void placeFound(std::vector<Row> rows);
    bool rowMatches(const Row& row, const std::vector<const DataField*>& fields, const QVariantList& values,
                    int options) const;
    void bindColumns(const QVector<ColumnInfo>& columns);
    Row makeRow(const QVector<QVariant>& source);
    void calculate(Row& row);
    QVariant lookupValue(const DataField& field, const Row& row) const;
    Row& rowAt(int viewIndex);
    void loadResult(const QueryResult& result);
    void rebuildView();
    bool rowVisible(const Row& row);
    Row* currentRow();
    const Row* currentRow() const;
    void moveTo(int viewIndex, bool fireScroll);
    void postRow();
    void checkRequiredFields() const;
    void beginInsert(bool append);
    void writeInsert(Row& row);
    void writeUpdate(Row& row);
    void writeDelete(const Row& row);
    RowChange keyedChange(RowChange::Kind kind, const Row& row);
    void notifyReset();
    void notifyRowChanged(int viewIndex);
    void notifyRowInserted(int viewIndex);
    void notifyRowRemoved(int viewIndex);
    void notifyStateChanged();
    void notifyInsertingRowChanged();
    void masterChanged();
    void requeryForMaster();

    QVariant fieldValue(int index) const;
    QVariant fieldOldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);

    QString m_name;
    DataConnection* m_connection = nullptr;
    QString m_commandText;
    QHash<QString, QVariant> m_params; // keys upper-cased
    QString m_updateTable;
    DataSet* m_master = nullptr;
    std::vector<DataSet*> m_details;

    std::vector<std::unique_ptr<DataField>> m_fields;
    bool m_persistentFields = false;
    std::vector<int> m_fieldColumns; // result column of each data field, -1 for others

    DataSetState m_state = DataSetState::Inactive;
    std::vector<Row> m_rows;        // every row held, in order
    std::vector<Row> m_deletedRows; // deleted while cached updates are on
    std::vector<int> m_view;        // indexes into m_rows of the visible rows
    int m_cursor = -1;              // index into m_view
    bool m_bof = true;
    bool m_eof = true;
    quint64 m_nextRowId = 1;

    QVector<QVariant> m_buffer; // values being edited or inserted
    int m_insertAt = -1;        // view position of the row being inserted
    bool m_modified = false;

    const Row* m_evalRow = nullptr; // the row a filter handler is looking at
    Row* m_calcRow = nullptr;       // the row the calculation handler fills

    bool m_paged = false;
    bool m_paging = false;
    QString m_pageKeyFields;
    bool m_pagesWithoutKey = false;
    int m_pageSize = 200;
    int m_cachedPages = 16;
    PagedRows m_pagedRows;
    QStringList m_pageKeys;
    QList<SortTerm> m_pageOrder; // the order pages are read in; empty where rows cannot be sought
    mutable bool m_readFailed = false;
    bool m_countInBackground = false;
    bool m_countPending = false;
    QString m_positionStatement; // counts the rows before the row placeFound() shows
    QVariantList m_positionValues;
    std::unique_ptr<BackgroundReader> m_background;
    int m_batchFirst = 0;
    int m_batchRows = 5000;
    bool m_fetching = false;
    bool m_batchOpening = false; // waiting for the first part inside open or refresh
    bool m_batchColumnsBound = false;
    QString m_fetchError;

    bool m_cachedUpdates = false;
    bool m_filtered = false;
    QString m_filterText;
    QStringList m_keyColumns;
    QString m_keyColumnsTable;

    int m_disableCount = 0;
    std::vector<DataSetObserver*> m_observers;
};

} // namespace velmora
