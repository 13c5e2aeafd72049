// The change tracking a cached-update transaction (TDDTransaction) writes from. It runs only
// on datasets that belong to a transaction.
#include "core/data/TDDSet.h"

namespace velmora {

bool TDDSet::HasChanges() const
{
    // A row merely opened for editing counts here; HasUncommittedChanges asks isModified()
    // instead.
    return !m_changes.insertedRows.isEmpty() || !m_changes.updatedRows.isEmpty() || !m_changes.deletedIds.isEmpty()
        || !m_changes.modifiedFields.isEmpty() || isEditingOrInserting();
}

bool TDDSet::HasUncommittedChanges() const
{
    return !m_changes.insertedRows.isEmpty() || !m_changes.updatedRows.isEmpty() || !m_changes.deletedIds.isEmpty()
        || !m_changes.modifiedFields.isEmpty() || isModified();
}

// Appends the decimal digits of each byte to the key and keeps the low 32 bits. Bytes 5 and 10
// turn 1 into 15 and then 1510; an empty bookmark gives 1. The last cast is signed, so a key can
// be negative.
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
    m_changes.pendingFieldNames.clear();
    if (!cachedUpdates())
        return;
    for (int i = 0; i < fieldCount(); ++i) {
        const DataField& f = field(i);
        if (!f.isData())
            continue;
        const QVariant old = f.oldValue();
        // The NULL test comes separately, so a NULL that became a value counts even where both
        // give the same text.
        if ((old.isNull() && !f.isNull()) || DataField::textOf(old, f.kind()) != f.asString())
            m_changes.pendingFieldNames.append(f.fieldName());
    }
}

void TDDSet::postBookkeeping()
{
    if (!m_changes.pendingFieldNames.isEmpty()) {
        // A row posted twice keeps the fields of both posts: all of them are still unwritten.
        const qint64 key = GetBookmarkValue();
        // If an earlier post left "ADI" and this one changed ADI and KOD, the entry becomes
        // "ADI,KOD".
        QStringList names = m_changes.modifiedFields.value(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : std::as_const(m_changes.pendingFieldNames)) {
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
        m_changes.modifiedFields.insert(key, names.join(QLatin1Char(',')));
    }
    m_changes.pendingFieldNames.clear();
    const QByteArray current = bookmark();
    // A new row is known by its bookmark after the post, an edited one by the bookmark taken
    // before it. A row already in insertedRows is not added to updatedRows when edited again, so
    // it stays a single insert.
    if (m_postIsNew && !m_changes.insertedRows.contains(current)) {
        m_changes.insertedRows.append(current);
    } else if (!m_postIsNew && !m_changes.insertedRows.contains(m_lastPostBookmark)
               && !m_changes.updatedRows.contains(m_lastPostBookmark)) {
        m_changes.updatedRows.append(m_lastPostBookmark);
    }
    m_postIsNew = false;
    m_lastPostBookmark.clear();
}

void TDDSet::deleteBookkeeping()
{
    if (!m_deletedBookmark.isEmpty()) {
        m_changes.insertedRows.removeAll(m_deletedBookmark);
        m_changes.updatedRows.removeAll(m_deletedBookmark);
        // A failed conversion returns 0, so without this flag a first field that is not a number
        // would be recorded as id 0.
        bool isNumber = false;
        const qint32 id = m_deletedFirstValue.toInt(&isNumber);
        if (!m_deletedFirstValue.isNull() && isNumber && !m_changes.deletedIds.contains(id))
            m_changes.deletedIds.append(id);
    }
    // Forgotten at once, so that the remembered row cannot be counted for a later delete.
    m_deletedFirstValue = QVariant();
    m_deletedBookmark.clear();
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
