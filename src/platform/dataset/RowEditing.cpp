/*
 * Drives the switch between browsing a row and changing it. Starting an insert or edit fills the
 * shared buffer and sets the shared state; posting builds a DataRow from that buffer, writes it
 * unless updates are cached, stores it and returns to browsing. With cached updates the row's
 * status records what is still to be written, and those changes are later applied, cancelled or
 * accepted together. Observers hear of a change after the store and state have taken it.
 */
#include "platform/dataset/RowEditing.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetObservers.h"
#include "platform/dataset/FieldBuffer.h"
#include "platform/dataset/RowStore.h"
#include "platform/dataset/RowWriter.h"

namespace velmora {

void RowEditing::toBrowse()
{
    m_parts.buffer.clear();
    m_parts.status.state = DataSetState::Browse;
}

void RowEditing::insert(bool append)
{
    checkActive(m_owner);
    checkBrowseMode();
    m_parts.step(DataSetStep::BeforeInsert);
    m_parts.step(DataSetStep::BeforeScroll);
    const int cursor = m_parts.rows.cursor();
    // Inserting takes the cursor's place; appending, or having no current row, takes the place
    // after the last. With the cursor at 2 of 5 rows, insert(false) starts at 2 and insert(true)
    // at 5.
    m_parts.buffer.startInsert((append || cursor < 0) ? m_parts.rows.count() : cursor);
    m_parts.status.state = DataSetState::Insert;
    try {
        m_parts.step(DataSetStep::NewRecord);
    } catch (...) {
        // If the NewRecord step raises, no half-started insert remains, and stateChanged() has not
        // been sent yet.
        toBrowse();
        throw;
    }
    // Cleared after the NewRecord step, so values filled in there do not count as a modification.
    m_parts.buffer.setModified(false);
    m_parts.observers.stateChanged();
    m_parts.step(DataSetStep::AfterInsert);
    m_parts.step(DataSetStep::AfterScroll);
}

void RowEditing::edit()
{
    checkActive(m_owner);
    if (m_owner.isEditingOrInserting())
        return;
    if (m_owner.isEmpty()) {
        insert(false);
        return;
    }
    m_parts.step(DataSetStep::BeforeEdit);
    m_parts.buffer.startEdit(*m_parts.rows.current());
    m_parts.status.state = DataSetState::Edit;
    m_parts.buffer.setModified(false);
    m_parts.observers.stateChanged();
    m_parts.step(DataSetStep::AfterEdit);
}

void RowEditing::checkBrowseMode()
{
    if (m_owner.isEditingOrInserting())
        post();
}

void RowEditing::post()
{
    checkActive(m_owner);
    if (!m_owner.isEditingOrInserting())
        return;
    m_parts.step(DataSetStep::BeforePost);
    try {
        postRow();
    } catch (const AppError& e) {
        // A handler that returns true has abortSilently() end the post; otherwise the same error
        // goes on. After a failed write toBrowse() has not run, so the entry is still in the
        // buffer.
        if (m_owner.events.onPostError && m_owner.events.onPostError(m_owner, e))
            abortSilently();
        throw;
    }
}

void RowEditing::postRow()
{
    m_parts.buffer.checkRequired();
    const bool cached = m_owner.cachedUpdates();
    if (m_owner.isInserting()) {
        DataRow row;
        row.id = m_parts.rows.newId();
        row.values = m_parts.buffer.values();
        row.original = QVector<QVariant>(m_owner.fieldCount());
        row.status = UpdateStatus::Inserted;
        if (!cached) {
            // Written before the row enters the store, so a failed write leaves no row behind. The
            // call may also fill in a generated key, which calculate() and the store then see.
            m_parts.writer.insert(row);
            row.status = UpdateStatus::Unmodified;
        }
        m_parts.buffer.calculate(row);
        // insertAt() is read before toBrowse() clears the buffer.
        m_parts.rows.setCursor(m_parts.rows.insert(m_parts.buffer.insertAt(), std::move(row), m_parts.visible));
        toBrowse();
        m_parts.status.bof = m_parts.status.eof = false;
        m_parts.observers.rowInserted(m_parts.rows.cursor());
    } else {
        // A copy is changed and written, so the stored row stays as it was if the write raises.
        DataRow updated = *m_parts.rows.current();
        updated.values = m_parts.buffer.values();
        // When cached, only an Unmodified row becomes Modified; one still Inserted keeps that
        // status and is later written as a single insert with its latest values.
        if (!cached)
            m_parts.writer.update(updated);
        else if (updated.status == UpdateStatus::Unmodified)
            updated.status = UpdateStatus::Modified;
        m_parts.buffer.calculate(updated);
        m_parts.rows.replaceCurrent(std::move(updated));
        toBrowse();
        m_parts.observers.rowChanged(m_parts.rows.cursor());
    }
    m_parts.buffer.setModified(false);
    m_parts.observers.stateChanged();
    m_parts.step(DataSetStep::AfterPost);
    m_parts.step(DataSetStep::DetailsFollow);
}

void RowEditing::cancel()
{
    if (!m_owner.isEditingOrInserting())
        return;
    m_parts.step(DataSetStep::BeforeCancel);
    // Remembered before toBrowse() resets the state. A cancelled insert never reached the store,
    // so no stored row is reported as changed.
    const bool wasInserting = m_owner.isInserting();
    toBrowse();
    m_parts.buffer.setModified(false);
    m_parts.observers.stateChanged();
    if (!wasInserting)
        m_parts.observers.rowChanged(m_parts.rows.cursor());
    m_parts.step(DataSetStep::AfterCancel);
    if (wasInserting)
        m_parts.step(DataSetStep::DetailsFollow);
}

void RowEditing::remove()
{
    checkActive(m_owner);
    if (m_owner.isInserting()) {
        cancel();
        return;
    }
    if (m_owner.isEmpty())
        throw AppError(QStringLiteral("Boş veri kümesinde bu işlem yapılamaz."));
    if (m_owner.isEditing()) {
        toBrowse();
        m_parts.observers.rowChanged(m_parts.rows.cursor());
    }
    m_parts.step(DataSetStep::BeforeDelete);
    m_parts.step(DataSetStep::BeforeScroll);
    // Rows read in pages are never held: cached updates read every row.
    const bool hold = m_owner.cachedUpdates() && !m_parts.rows.paged();
    if (!hold)
        m_parts.writer.remove(*m_parts.rows.current());
    // Taken before the removal, which can move the cursor: removing the last of 3 rows moves it
    // from 2 to 1, but observers need 2.
    const int removedAt = m_parts.rows.cursor();
    m_parts.rows.removeCurrent(hold, m_parts.visible);
    m_parts.status.bof = m_parts.rows.cursor() <= 0;
    m_parts.status.eof = m_owner.isEmpty();
    m_parts.observers.rowRemoved(removedAt);
    m_parts.step(DataSetStep::AfterDelete);
    m_parts.step(DataSetStep::AfterScroll);
    m_parts.step(DataSetStep::DetailsFollow);
}

void RowEditing::applyHeld()
{
    checkActive(m_owner);
    checkBrowseMode();
    if (!m_parts.rows.changesHeld())
        return;
    m_parts.writer.applyHeld(m_parts.rows);
    m_parts.observers.reset();
}

void RowEditing::cancelHeld()
{
    checkActive(m_owner);
    cancel();
    m_parts.rows.cancelChanges(m_parts.visible);
    m_parts.status.bof = m_parts.rows.cursor() <= 0;
    m_parts.status.eof = m_owner.isEmpty();
    m_parts.observers.reset();
}

void RowEditing::acceptHeld()
{
    checkActive(m_owner);
    m_parts.rows.acceptChanges();
}

void RowEditing::setReadValue(int fieldIndex, const QVariant& value)
{
    checkActive(m_owner);
    if (m_owner.isEditingOrInserting())
        throw AppError(QStringLiteral("%1: Düzenleme sırasında okunan değer yazılamaz.").arg(m_owner.name()));
    DataRow* row = m_parts.rows.current();
    if (!row || fieldIndex < 0 || fieldIndex >= m_owner.fieldCount() || !m_owner.field(fieldIndex).isData())
        return;
    // Both copies get the converted value, so a later update finds no difference in this field and
    // does not write it.
    row->values[fieldIndex] = DataField::convert(value, m_owner.field(fieldIndex).kind());
    row->original[fieldIndex] = row->values[fieldIndex];
    m_parts.observers.rowChanged(m_parts.rows.cursor());
}

} // namespace velmora
