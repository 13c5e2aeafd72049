/*
 * Keeps rows in memory behind a cursor that first() and next() move; value() reads from the row
 * under it.
 */
#include "platform/report/MemoryBandSource.h"

namespace velmora::report {

void MemoryBandSource::addField(const QString& name, BandFieldKind kind)
{
    m_names.append(name);
    m_kinds.append(kind);
}

void MemoryBandSource::addRow(const QVector<QVariant>& values)
{
    m_rows.push_back(values);
}

QVariant MemoryBandSource::value(int index) const
{
    // Past the last row, or for a column a short row lacks, the answer is an invalid QVariant.
    if (m_row < 0 || m_row >= count())
        return QVariant();
    const QVector<QVariant>& row = m_rows[static_cast<size_t>(m_row)];
    return index >= 0 && index < row.size() ? row.at(index) : QVariant();
}

} // namespace velmora::report
