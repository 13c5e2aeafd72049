// Held changes that the owner wrote with statements of its own.
#include "platform/dataset/DataSet.h"

#include "platform/Errors.h"

namespace velmora {

// Makes current values count as the values read, without running SQL: acceptUpdates() does so for
// every row and forgets deleted ones, setReadValue() for one data field of the current row.
void DataSet::acceptUpdates()
{
    checkActive();
    for (Row& row : m_rows) {
        row.original = row.values;
        row.status = UpdateStatus::Unmodified;
    }
    m_deletedRows.clear();
}

void DataSet::setReadValue(int fieldIndex, const QVariant& value)
{
    checkActive();
    if (isEditingOrInserting())
        throw AppError(QStringLiteral("%1: Düzenleme sırasında okunan değer yazılamaz.").arg(m_name));
    Row* row = currentRow();
    if (!row || fieldIndex < 0 || fieldIndex >= fieldCount() || !field(fieldIndex).isData())
        return;
    row->values[fieldIndex] = DataField::convert(value, field(fieldIndex).kind());
    // The read value copies the converted one, so both agree; row.status stays, leaving a row's
    // other held changes pending.
    row->original[fieldIndex] = row->values[fieldIndex];
    notifyRowChanged(m_cursor);
}

} // namespace velmora
