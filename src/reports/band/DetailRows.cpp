/*
 * Serves the detail rows that belong to the current master record. The first call of first reads
 * the whole detail source into memory, values and display texts; each call then collects the
 * indexes of the matching rows, and next, value and displayText work on that list. The master has
 * to stand on its record before first is called, since a later move goes unnoticed until the next
 * call.
 */
#include "reports/band/DetailRows.h"

namespace velmora {

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Nulls match nothing, not even each other. Texts that read as numbers are compared as
    // numbers, so "007" matches 7; other texts are compared without case.
    if (a.isNull() || b.isNull())
        return false;
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

DetailRows::DetailRows(report::BandDataSource& detail, std::function<report::BandDataSource*()> master,
                       QStringList masterFields, QStringList detailFields)
    : m_detail(detail)
    , m_master(std::move(master))
    , m_masterFields(std::move(masterFields))
    , m_detailFields(std::move(detailFields))
{
}

void DetailRows::read()
{
    m_read = true;
    for (int i = 0; i < m_detail.fieldCount(); ++i) {
        m_names << m_detail.fieldName(i);
        m_kinds << m_detail.fieldKind(i);
    }
    for (m_detail.first(); !m_detail.eof(); m_detail.next()) {
        Row row;
        for (int i = 0; i < m_names.size(); ++i) {
            row.values << m_detail.value(i);
            row.texts << m_detail.displayText(i);
        }
        m_rows << row;
    }
}

bool DetailRows::follows(const Row& row, report::BandDataSource* master) const
{
    if (m_masterFields.isEmpty() || m_detailFields.isEmpty() || !master)
        return true;
    // Names are paired by position and a surplus in the longer list is ignored. Each pair has to
    // match, and an unknown field name lets no row through.
    for (int k = 0; k < m_masterFields.size() && k < m_detailFields.size(); ++k) {
        const int m = master->fieldIndex(m_masterFields[k].trimmed());
        int index = -1;
        for (int i = 0; i < m_names.size() && index < 0; ++i) {
            if (m_names[i].compare(m_detailFields[k].trimmed(), Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (m < 0 || index < 0 || master->eof() || !sameValue(master->value(m), row.values.at(index)))
            return false;
    }
    return true;
}

void DetailRows::first()
{
    if (!m_read)
        read();
    report::BandDataSource* master = m_master ? m_master() : nullptr;
    // Only the index list is rebuilt for a new master record; the stored rows stay, and the detail
    // source is not read again.
    m_matching.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (follows(m_rows.at(i), master))
            m_matching << i;
    }
    m_at = 0;
}

void DetailRows::next()
{
    if (m_at < m_matching.size())
        ++m_at;
}

QVariant DetailRows::value(int index) const
{
    if (eof())
        return QVariant();
    return m_rows.at(m_matching.at(m_at)).values.value(index);
}

QString DetailRows::displayText(int index) const
{
    if (eof())
        return QString();
    return m_rows.at(m_matching.at(m_at)).texts.value(index);
}

} // namespace velmora
