/*
 * Passes a band's reads and cursor moves straight to a text report's rows, translating the field
 * kinds on the way. The cursor is the one the rows already have, so moving through this adapter
 * moves it for other users of the same rows.
 */
#include "reports/band/RowSourceBandAdapter.h"

#include "reports/text/ReportRowSource.h"

namespace velmora {

using report::BandFieldKind;

int RowSourceBandAdapter::fieldCount() const
{
    return m_rows.fieldCount();
}

QString RowSourceBandAdapter::fieldName(int index) const
{
    return m_rows.fieldName(index);
}

BandFieldKind RowSourceBandAdapter::fieldKind(int index) const
{
    switch (m_rows.fieldKind(index)) {
    case ReportFieldKind::Text: return BandFieldKind::Text;
    case ReportFieldKind::Integer:
    case ReportFieldKind::LargeInt: return BandFieldKind::Integer;
    // A float column flagged as currency is reported as Currency, so money kept in a plain float
    // is treated like the true currency kinds.
    case ReportFieldKind::Float: return m_rows.fieldIsCurrency(index) ? BandFieldKind::Currency : BandFieldKind::Float;
    case ReportFieldKind::Currency:
    case ReportFieldKind::Bcd: return BandFieldKind::Currency;
    case ReportFieldKind::Boolean: return BandFieldKind::Boolean;
    case ReportFieldKind::Date: return BandFieldKind::Date;
    case ReportFieldKind::Time: return BandFieldKind::Time;
    case ReportFieldKind::DateTime: return BandFieldKind::DateTime;
    case ReportFieldKind::Other: break;
    }
    return BandFieldKind::Other;
}

QVariant RowSourceBandAdapter::value(int index) const
{
    return m_rows.value(index);
}

QString RowSourceBandAdapter::displayText(int index) const
{
    return m_rows.fieldText(index);
}

void RowSourceBandAdapter::first()
{
    m_rows.first();
}

void RowSourceBandAdapter::next()
{
    m_rows.next();
}

bool RowSourceBandAdapter::eof() const
{
    return m_rows.eof();
}

int RowSourceBandAdapter::count() const
{
    if (m_count >= 0)
        return m_count;
    // The walk runs to the end, so the position is saved first. When no valid bookmark is given,
    // the cursor goes to the first row instead.
    const QVariant mark = m_rows.bookmark();
    int rows = 0;
    for (m_rows.first(); !m_rows.eof(); m_rows.next())
        ++rows;
    if (mark.isValid())
        m_rows.gotoBookmark(mark);
    else
        m_rows.first();
    // Kept for the adapter's lifetime; rows added later do not change the count.
    m_count = rows;
    return rows;
}

} // namespace velmora
