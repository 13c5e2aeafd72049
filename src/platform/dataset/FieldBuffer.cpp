/*
 * Holds the values of the row being edited or inserted and decides which row a field reads from at
 * any moment. A row starts in makeRow(), which fills its lookup and calculated fields; startEdit()
 * or startInsert() then sets up the buffer that setValue() changes. While a calculation or filter
 * handler runs, m_filling or m_judged points value() at the row in question instead of the current
 * one.
 */
#include "platform/dataset/FieldBuffer.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetFields.h"
#include "platform/dataset/DataSetObservers.h"
#include "platform/dataset/RowStore.h"

#include <QScopeGuard>
#include <algorithm>

namespace velmora {

void FieldBuffer::startInsert(int at)
{
    m_buffer = QVector<QVariant>(m_parts.fields.count());
    m_insertAt = at;
}

void FieldBuffer::startEdit(const DataRow& row)
{
    // A copy, so changes to data fields stay in the buffer and the stored row keeps its values.
    m_buffer = row.values;
}

void FieldBuffer::clear()
{
    m_buffer.clear();
}

void FieldBuffer::checkRequired() const
{
    for (const auto& f : m_parts.fields.all()) {
        if (f->isData() && f->isRequired() && !f->isAutoIncrement() && f->isNull())
            throw AppError(QStringLiteral("Field '%1' must have a value").arg(f->fieldName()));
    }
}

QVariant FieldBuffer::value(int index) const
{
    // The order matters: a handler can run while another row is being edited, and must see its own
    // row, not the buffer. An index out of range, as in a cleared buffer, gives an empty value.
    if (m_filling)
        return m_filling->values.value(index);
    if (m_judged)
        return m_judged->values.value(index);
    if (m_owner.isEditingOrInserting())
        return m_buffer.value(index);
    const DataRow* row = m_parts.rows.current();
    return row ? row->values.value(index) : QVariant();
}

QVariant FieldBuffer::oldValue(int index) const
{
    // A row being inserted has no earlier values; the current row would be a different one.
    if (m_owner.isInserting())
        return {};
    const DataRow* row = m_parts.rows.current();
    return row ? row->original.value(index) : QVariant();
}

void FieldBuffer::setValue(int index, const QVariant& value)
{
    const DataField& f = m_parts.fields.at(index);
    // Lookup and calculated fields skip the state and read-only checks and do not mark the row as
    // modified.
    if (!f.isData()) {
        if (m_filling) {
            m_filling->values[index] = value;
        } else if (m_owner.isEditingOrInserting()) {
            m_buffer[index] = value;
            if (m_owner.isInserting())
                m_parts.observers.insertingRowChanged();
        } else if (DataRow* row = m_parts.rows.current()) {
            row->values[index] = value;
        }
        return;
    }
    if (!m_owner.isEditingOrInserting())
        throw AppError(QStringLiteral("%1: Veri kümesi düzenleme ya da ekleme durumunda değil.").arg(m_owner.name()));
    if (f.isReadOnly())
        throw AppError(QStringLiteral("%1 alanı değiştirilemez.").arg(f.fieldName()));
    m_buffer[index] = value;
    m_modified = true;
    for (const auto& other : m_parts.fields.all()) {
        // Refreshes the lookups that depend on the changed field. With keyFields "A; B", a change
        // to b matches, since keys are trimmed and compared without case.
        const QStringList keys = other->keyFields.split(QLatin1Char(';'));
        if (other->role() == FieldRole::Lookup && std::any_of(keys.begin(), keys.end(), [&f](const QString& key) {
                return key.trimmed().compare(f.fieldName(), Qt::CaseInsensitive) == 0;
            })) {
            DataRow pending;
            pending.values = m_buffer;
            m_buffer[other->index()] = m_parts.lookup(*other, pending);
        }
    }
    if (m_owner.isEditing())
        m_parts.observers.rowChanged(m_parts.rows.cursor());
    else
        m_parts.observers.insertingRowChanged();
}

DataRow FieldBuffer::makeRow(const QVector<QVariant>& source)
{
    DataRow row;
    row.id = m_parts.rows.newId();
    row.values = m_parts.fields.valuesOf(source);
    calculate(row);
    // Copied after calculate(), so a new row's original values include its lookup and calculated
    // fields.
    row.original = row.values;
    return row;
}

void FieldBuffer::calculate(DataRow& row)
{
    bool calculated = false;
    for (const auto& f : m_parts.fields.all()) {
        // Lookups are all filled before the handler runs, so it can use their results.
        if (f->role() == FieldRole::Lookup)
            row.values[f->index()] = m_parts.lookup(*f, row);
        calculated = calculated || f->role() == FieldRole::Calculated;
    }
    if (!calculated || !m_owner.events.onCalcFields)
        return;
    // The previous pointer is put back even if the handler throws; otherwise value() would keep
    // reading a row that may be gone.
    DataRow* const saved = m_filling;
    m_filling = &row;
    const auto restore = qScopeGuard([&] { m_filling = saved; });
    m_owner.events.onCalcFields(m_owner);
}

bool FieldBuffer::visible(const DataRow& row)
{
    if (!m_owner.isFiltered() || !m_owner.events.filterRecord)
        return true;
    // Saved and restored rather than set to null, so a nested call leaves the outer filter on its
    // own row.
    const DataRow* const saved = m_judged;
    m_judged = &row;
    const auto restore = qScopeGuard([&] { m_judged = saved; });
    return m_owner.events.filterRecord(m_owner);
}

} // namespace velmora
