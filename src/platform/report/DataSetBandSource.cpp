/*
 * Lets a report band walk a dataset and read its fields by passing the calls on to the dataset it
 * refers to. No position or value is kept here, so moving the cursor moves it for every user of
 * the dataset, and the dataset must outlive this object. On a closed dataset the cursor calls do
 * nothing and the count is 0.
 */
#include "platform/report/DataSetBandSource.h"

#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace velmora::report {

int DataSetBandSource::fieldCount() const
{
    return m_dataSet.fieldCount();
}

QString DataSetBandSource::fieldName(int index) const
{
    return m_dataSet.field(index).fieldName();
}

BandFieldKind DataSetBandSource::fieldKind(int index) const
{
    const FieldKind kind = m_dataSet.field(index).kind();
    switch (kind) {
    case FieldKind::Boolean: return BandFieldKind::Boolean;
    case FieldKind::Float:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd: return BandFieldKind::Float;
    case FieldKind::Currency: return BandFieldKind::Currency;
    case FieldKind::Date: return BandFieldKind::Date;
    case FieldKind::Time: return BandFieldKind::Time;
    case FieldKind::DateTime: return BandFieldKind::DateTime;
    // The remaining kinds are sorted by group below; what fits no group becomes Other.
    default: break;
    }
    if (FieldKinds::isInteger(kind))
        return BandFieldKind::Integer;
    if (FieldKinds::isText(kind) || FieldKinds::isMemo(kind) || kind == FieldKind::Guid)
        return BandFieldKind::Text;
    return BandFieldKind::Other;
}

QVariant DataSetBandSource::value(int index) const
{
    // Off a record there is nothing to read: a null value here, an empty text in displayText().
    if (m_dataSet.isEmpty() || m_dataSet.eof())
        return QVariant();
    return m_dataSet.field(index).value();
}

QString DataSetBandSource::displayText(int index) const
{
    if (m_dataSet.isEmpty() || m_dataSet.eof())
        return QString();
    // As a grid shows the field (its display format, Booleans in words, a time of day alone),
    // not its stored text.
    const DataField& field = m_dataSet.field(index);
    return field.displayText(field.value());
}

void DataSetBandSource::first()
{
    if (m_dataSet.isActive())
        m_dataSet.first();
}

void DataSetBandSource::next()
{
    if (m_dataSet.isActive())
        m_dataSet.next();
}

bool DataSetBandSource::eof() const
{
    // A closed dataset is at its end, so a loop that runs until eof() stops at once.
    return !m_dataSet.isActive() || m_dataSet.eof();
}

int DataSetBandSource::count() const
{
    return m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
}

} // namespace velmora::report
