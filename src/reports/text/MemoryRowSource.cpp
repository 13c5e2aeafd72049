/*
 * Keeps rows in a vector and walks them with one index, which is also the bookmark. Fields and
 * rows are stored independently, so a row's length is not checked when added but when a value is
 * read.
 */
#include "reports/text/MemoryRowSource.h"

namespace velmora {

void MemoryRowSource::addField(const QString& name, ReportFieldKind kind, bool currency)
{
    m_fields.push_back(Field{name, kind, currency});
}

void MemoryRowSource::addRow(QList<QVariant> values)
{
    m_rows.push_back(std::move(values));
}

void MemoryRowSource::clear()
{
    m_fields.clear();
    m_rows.clear();
    m_row = 0;
}

QString MemoryRowSource::fieldName(int index) const
{
    return index >= 0 && index < fieldCount() ? m_fields[size_t(index)].name : QString();
}

ReportFieldKind MemoryRowSource::fieldKind(int index) const
{
    return index >= 0 && index < fieldCount() ? m_fields[size_t(index)].kind : ReportFieldKind::Other;
}

bool MemoryRowSource::fieldIsCurrency(int index) const
{
    return index >= 0 && index < fieldCount() && m_fields[size_t(index)].currency;
}

QVariant MemoryRowSource::value(int index) const
{
    // Past the last row, or for a negative index, the value is NULL.
    if (eof() || index < 0)
        return QVariant();
    const QList<QVariant>& row = m_rows[size_t(m_row)];
    return index < row.size() ? row.at(index) : QVariant();
}

bool MemoryRowSource::fieldVisible(int index) const
{
    // Unlike the other field getters, a bad index throws std::out_of_range here.
    return m_fields.at(size_t(index)).visible;
}

void MemoryRowSource::next()
{
    if (!eof())
        ++m_row;
}

} // namespace velmora
