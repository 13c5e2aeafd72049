// The table upkeep and the change tracking that a cached-update transaction (TDDTransaction)
// relies on. They act only on datasets that belong to a transaction or ask for column
// defaults; the transaction machinery fills them in.
#include "core/data/TDDSet.h"

namespace velmora {

void TDDSet::InitDefaultValues()
{
    if (!eInitDefaultValues)
        return;
    eInitDefaultValues = false; // acts once per setting; reading the server's defaults comes with the transaction work
}

bool TDDSet::HasChanges() const
{
    return !m_changes.insertedRows.isEmpty() || !m_changes.updatedRows.isEmpty() || !m_changes.deletedIds.isEmpty()
        || !m_changes.modifiedFields.isEmpty() || isEditingOrInserting();
}

bool TDDSet::HasUncommittedChanges() const
{
    return !m_changes.insertedRows.isEmpty() || !m_changes.updatedRows.isEmpty() || !m_changes.deletedIds.isEmpty()
        || !m_changes.modifiedFields.isEmpty() || isModified();
}

qint64 TDDSet::GetBookmarkValue() const
{
    quint32 key = 1;
    for (const char byte : bookmark()) {
        const QString text = QString::number(key) + QString::number(static_cast<unsigned char>(byte));
        key = static_cast<quint32>(text.toULongLong() & 0xFFFFFFFFu);
    }
    return static_cast<qint32>(key);
}

void TDDSet::collectPendingFieldNames()
{
}

void TDDSet::postBookkeeping()
{
    m_postIsNew = false;
    m_lastPostBookmark.clear();
}

void TDDSet::deleteBookkeeping()
{
    m_deletedFirstValue = QVariant();
}

void TDDSet::clearChangeLists()
{
    m_changes.deletedIds.clear();
    m_changes.insertedRows.clear();
    m_changes.updatedRows.clear();
    m_changes.writtenDeletes.clear();
    m_changes.writtenInserts.clear();
    m_changes.writtenUpdates.clear();
}

} // namespace velmora
