// Editing a dataset: insert, edit, post, cancel, delete, the row writes and cached updates.
#include "platform/dataset/DataSet.h"

#include "platform/Errors.h"
#include "platform/dataset/ValueCompare.h"

#include <algorithm>

namespace velmora {
namespace {

// Decides which columns an insert or update may name. Auto-increment fields are left out because
// their value comes back from writeRow.
bool writable(const DataField& field)
{
    return field.isData() && !field.isAutoIncrement() && !field.isReadOnly();
}

} // namespace

void DataSet::insert()
{
    beginInsert(false);
}

void DataSet::append()
{
    beginInsert(true);
}

// Opens the buffer for a new row; the stored rows stay as they are until postRow. An edit still
// open is posted first, and an error from that post ends the call before the insert has begun.
void DataSet::beginInsert(bool append)
{
    checkActive();
    checkBrowseMode();
    doBeforeInsert();
    doBeforeScroll();
    m_buffer = QVector<QVariant>(fieldCount());
    // A position among the visible rows: with the cursor at 3 of 10 rows, insert gives 3 and
    // append 10. Without a current row both give the end.
    m_insertAt = (append || m_cursor < 0) ? recordCount() : m_cursor;
    m_state = DataSetState::Insert;
    try {
        // The handler may fill fields, so the buffer and the Insert state must be in place; if it
        // raises, both are taken back. m_modified is cleared afterwards, so values set here do not
        // mark the row as modified.
        doOnNewRecord();
    } catch (...) {
        m_buffer.clear();
        m_state = DataSetState::Browse;
        throw;
    }
    m_modified = false;
    notifyStateChanged();
    doAfterInsert();
    doAfterScroll();
}

void DataSet::edit()
{
    checkActive();
    if (isEditingOrInserting())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    doBeforeEdit();
    m_buffer = currentRow()->values;
    m_state = DataSetState::Edit;
    m_modified = false;
    notifyStateChanged();
    doAfterEdit();
}

void DataSet::checkBrowseMode()
{
    if (isEditingOrInserting())
        post();
}

void DataSet::post()
{
    checkActive();
    if (!isEditingOrInserting())
        return;
    doBeforePost();
    try {
        postRow();
    } catch (const AppError& e) {
        // A true answer replaces the error with the silent abort. Either way an exception leaves
        // post, and after a failed check or write the buffer and state stay, so the row can be
        // corrected and posted again.
        if (events.onPostError && events.onPostError(*this, e))
            abortSilently();
        throw;
    }
}

void DataSet::checkRequiredFields() const
{
    for (const auto& f : m_fields) {
        if (f->isData() && f->isRequired() && !f->isAutoIncrement() && f->isNull())
            throw AppError(QStringLiteral("Field '%1' must have a value").arg(f->fieldName()));
    }
}

// Writes first and touches the stored rows after: the work is done on a separate Row, so when
// checkRequiredFields or the write raises, the buffer and the state are still there. With cached
// updates nothing is sent, and the status records what applyUpdates must do.
void DataSet::postRow()
{
    checkRequiredFields();
    if (isInserting()) {
        Row row;
        row.id = m_nextRowId++;
        row.values = m_buffer;
        row.original = QVector<QVariant>(fieldCount());
        row.status = UpdateStatus::Inserted;
        if (!m_cachedUpdates) {
            writeInsert(row);
            row.status = UpdateStatus::Unmodified;
        }
        // Runs after the write, so that lookups and calculated fields can use the auto-increment
        // value it brought back.
        calculate(row);
        if (m_paging) {
            // The row shows where it was made until the next read.
            m_cursor = std::min(m_insertAt, recordCount());
            m_pagedRows.insert(m_cursor, std::move(row));
            m_state = DataSetState::Browse;
            m_buffer.clear();
            m_bof = m_eof = false;
            notifyRowInserted(m_cursor);
            m_modified = false;
            notifyStateChanged();
            doAfterPost();
            masterChanged();
            return;
        }
        // Turns the visible position into one in m_rows. With m_view {2, 5, 7} and m_insertAt 1
        // the row goes in at 5, before the row it was made at; with m_insertAt 3, the visible
        // count, it goes to the very end.
        const size_t at = m_insertAt < recordCount() ? static_cast<size_t>(m_view[static_cast<size_t>(m_insertAt)])
                                                     : m_rows.size();
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        const quint64 id = m_rows[at].id;
        rebuildView();
        // The row is found again by its id, since its visible position may differ after
        // rebuildView. If it is not in the view, the cursor stays on the last visible row.
        m_cursor = recordCount() - 1;
        for (int v = 0; v < recordCount(); ++v) {
            if (m_rows[static_cast<size_t>(m_view[static_cast<size_t>(v)])].id == id)
                m_cursor = v;
        }
        m_state = DataSetState::Browse;
        m_buffer.clear();
        m_bof = m_eof = false;
        notifyRowInserted(m_cursor);
    } else {
        Row updated = *currentRow();
        updated.values = m_buffer;
        if (!m_cachedUpdates) {
            writeUpdate(updated);
        } else if (updated.status == UpdateStatus::Unmodified) {
            // An Inserted row stays Inserted when edited again: the database has not seen it yet,
            // so it still needs an insert.
            updated.status = UpdateStatus::Modified;
        }
        calculate(updated);
        if (m_paging)
            m_pagedRows.pin(m_cursor); // the row keeps its place until the next read
        Row& target = *currentRow();
        target = std::move(updated);
        m_state = DataSetState::Browse;
        m_buffer.clear();
        notifyRowChanged(m_cursor);
    }
    m_modified = false;
    notifyStateChanged();
    doAfterPost();
    masterChanged();
}

void DataSet::cancel()
{
    if (!isEditingOrInserting())
        return;
    doBeforeCancel();
    // Read before the state changes: a row being inserted was never among the stored rows, so no
    // row change is reported for it.
    const bool wasInserting = isInserting();
    m_buffer.clear();
    m_state = DataSetState::Browse;
    m_modified = false;
    notifyStateChanged();
    if (!wasInserting)
        notifyRowChanged(m_cursor);
    doAfterCancel();
    if (wasInserting)
        masterChanged();
}

void DataSet::deleteRecord()
{
    checkActive();
    // A row still being inserted exists only in the buffer, so deleting it is a cancel, without
    // the delete events.
    if (isInserting()) {
        cancel();
        return;
    }
    if (isEmpty())
        throw AppError(QStringLiteral("Boş veri kümesinde bu işlem yapılamaz."));
    if (isEditing()) {
        m_buffer.clear();
        m_state = DataSetState::Browse;
        notifyRowChanged(m_cursor);
    }
    doBeforeDelete();
    doBeforeScroll();
    if (m_paging) {
        // Written before the row is taken out, so a failed delete leaves it in place.
        writeDelete(*currentRow());
        const int removedAt = m_cursor;
        m_pagedRows.remove(m_cursor);
        m_cursor = std::min(m_cursor, recordCount() - 1);
        m_bof = m_cursor <= 0;
        m_eof = isEmpty();
        notifyRowRemoved(removedAt);
        doAfterDelete();
        doAfterScroll();
        masterChanged();
        return;
    }
    const size_t at = static_cast<size_t>(m_view[static_cast<size_t>(m_cursor)]);
    Row& row = m_rows[at];
    if (!m_cachedUpdates) {
        writeDelete(row);
    } else if (row.status != UpdateStatus::Inserted) {
        // Only a row the database already has must be remembered for applyUpdates; one inserted
        // and deleted before that simply disappears. The copy is taken before the erase, after
        // which the reference may no longer be used.
        row.status = UpdateStatus::Deleted;
        m_deletedRows.push_back(row);
    }
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
    const int removedAt = m_cursor;
    rebuildView();
    // When the last of 5 rows goes, the cursor moves from 4 to 3; when the only row goes, it
    // becomes -1.
    m_cursor = std::min(m_cursor, recordCount() - 1);
    m_bof = m_cursor <= 0;
    m_eof = isEmpty();
    notifyRowRemoved(removedAt);
    doAfterDelete();
    doAfterScroll();
    masterChanged();
}

// Addresses the row by its original key values, so an edited key column still finds the row as it
// is stored.
RowChange DataSet::keyedChange(RowChange::Kind kind, const Row& row)
{
    RowChange change;
    change.kind = kind;
    change.keyColumns = rowKeyColumns();
    change.table = updateTableName();
    for (const QString& key : change.keyColumns)
        change.keyValues.append(row.original.value(fieldByName(key).index()));
    return change;
}

void DataSet::writeInsert(Row& row)
{
    checkConnection();
    RowChange change;
    change.kind = RowChange::Kind::Insert;
    change.table = updateTableName();
    if (change.table.isEmpty())
        throw AppError(QStringLiteral("%1: Kayıt yazılamaz; tablo adı bilinmiyor.").arg(m_name));
    int autoIndex = -1;
    for (const auto& f : m_fields) {
        if (f->isData() && f->isAutoIncrement() && autoIndex < 0) {
            autoIndex = f->index();
            change.autoIncrementColumn = f->fieldName();
        }
        if (writable(*f) && !row.values[f->index()].isNull()) {
            change.columns.append(f->fieldName());
            change.values.append(row.values[f->index()]);
        }
    }
    const QVariant newId = m_connection->writeRow(change);
    if (autoIndex >= 0 && !newId.isNull())
        row.values[autoIndex] = DataField::convert(newId, field(autoIndex).kind());
    // From here on original holds what was written, which is what the next update compares with
    // and takes its key from.
    row.original = row.values;
}

void DataSet::writeUpdate(Row& row)
{
    checkConnection();
    RowChange change = keyedChange(RowChange::Kind::Update, row);
    for (const auto& f : m_fields) {
        const int i = f->index();
        // Only changed columns are sent; when none has changed, no statement runs and the row just
        // becomes unmodified.
        if (writable(*f) && !sameValue(row.values[i], row.original[i])) {
            change.columns.append(f->fieldName());
            change.values.append(row.values[i]);
        }
    }
    if (!change.columns.isEmpty())
        m_connection->writeRow(change);
    row.original = row.values;
    row.status = UpdateStatus::Unmodified;
}

void DataSet::writeDelete(const Row& row)
{
    checkConnection();
    m_connection->writeRow(keyedChange(RowChange::Kind::Delete, row));
}

void DataSet::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    if (!on && updatesPending())
        throw AppError(QStringLiteral("Bekleyen değişiklikler varken toplu güncelleme kapatılamaz."));
    m_cachedUpdates = on;
}

bool DataSet::updatesPending() const
{
    if (!m_deletedRows.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const Row& r) { return r.status != UpdateStatus::Unmodified; });
}

UpdateStatus DataSet::updateStatus() const
{
    const Row* row = currentRow();
    return row ? row->status : UpdateStatus::Unmodified;
}

void DataSet::applyUpdates()
{
    checkActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    checkConnection();
    // Inside a transaction that is already open, commit and rollback are left to whoever began it.
    const bool ownTransaction = !m_connection->inTransaction();
    if (ownTransaction)
        m_connection->beginTransaction();
    // The writes change originals and statuses, so they run on a copy: after a failure m_rows and
    // m_deletedRows still hold the pending changes for another try.
    std::vector<Row> rows = m_rows;
    try {
        // Deletes go first, so a key they free can be taken by an inserted or changed row.
        for (const Row& row : m_deletedRows)
            writeDelete(row);
        for (Row& row : rows) {
            if (row.status == UpdateStatus::Inserted)
                writeInsert(row);
            else if (row.status == UpdateStatus::Modified)
                writeUpdate(row);
            row.status = UpdateStatus::Unmodified;
        }
        if (ownTransaction)
            m_connection->commitTransaction();
    } catch (...) {
        if (ownTransaction && m_connection->inTransaction())
            m_connection->rollbackTransaction();
        throw;
    }
    m_rows = std::move(rows);
    m_deletedRows.clear();
    notifyReset();
}

void DataSet::cancelUpdates()
{
    checkActive();
    cancel();
    std::vector<Row> kept;
    for (Row& row : m_rows) {
        if (row.status == UpdateStatus::Inserted)
            continue;
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    // Deleted rows come back at the end of m_rows, not where they stood.
    for (Row& row : m_deletedRows) {
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    m_deletedRows.clear();
    rebuildView();
    // The empty case is split off because clamp needs an upper bound that is not below 0.
    m_cursor = isEmpty() ? -1 : std::clamp(m_cursor, 0, recordCount() - 1);
    m_bof = m_cursor <= 0;
    m_eof = isEmpty();
    notifyReset();
}

} // namespace velmora
