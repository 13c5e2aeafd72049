/*
 * Lets the report output read a DataSet through the ReportRowSource interface. Field questions and
 * cursor moves go straight to the dataset, so moving through the report rows moves the caller's
 * own cursor. An empty dataset answers null for values and bookmarks.
 */
#include "reports/text/DataSetRowSource.h"

#include "platform/dataset/DataSet.h"

namespace velmora {

ReportFieldKind reportFieldKindOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
        return ReportFieldKind::Integer;
    case FieldKind::LargeInt:
        return ReportFieldKind::LargeInt;
    case FieldKind::Float:
        return ReportFieldKind::Float;
    case FieldKind::Currency:
        return ReportFieldKind::Currency;
    // BCD and LargeInt keep kinds of their own. DetailSection treats Float, Integer and Currency
    // as numeric, so these two are printed there as text and stay out of its totals.
    case FieldKind::Bcd:
    case FieldKind::FmtBcd:
        return ReportFieldKind::Bcd;
    case FieldKind::Boolean:
        return ReportFieldKind::Boolean;
    case FieldKind::Date:
        return ReportFieldKind::Date;
    case FieldKind::Time:
        return ReportFieldKind::Time;
    case FieldKind::DateTime:
        return ReportFieldKind::DateTime;
    case FieldKind::String:
    case FieldKind::WideString:
    case FieldKind::Memo:
    case FieldKind::WideMemo:
    case FieldKind::Guid:
        return ReportFieldKind::Text;
    // Listed rather than covered by a default label, so a compiler that warns about unhandled
    // enumerators can point out a newly added kind.
    case FieldKind::Unknown:
    case FieldKind::Blob:
        break;
    }
    return ReportFieldKind::Other;
}

int DataSetRowSource::fieldCount() const
{
    return m_dataSet.fieldCount();
}

QString DataSetRowSource::fieldName(int index) const
{
    return m_dataSet.field(index).fieldName();
}

ReportFieldKind DataSetRowSource::fieldKind(int index) const
{
    return reportFieldKindOf(m_dataSet.field(index).kind());
}

bool DataSetRowSource::fieldIsCurrency(int index) const
{
    return m_dataSet.field(index).kind() == FieldKind::Currency;
}

bool DataSetRowSource::fieldVisible(int index) const
{
    return m_dataSet.field(index).isVisible();
}

QVariant DataSetRowSource::value(int index) const
{
    if (m_dataSet.isEmpty())
        return QVariant();
    return m_dataSet.field(index).value();
}

void DataSetRowSource::first()
{
    m_dataSet.first();
}

void DataSetRowSource::next()
{
    m_dataSet.next();
}

bool DataSetRowSource::eof() const
{
    return m_dataSet.eof();
}

QVariant DataSetRowSource::bookmark() const
{
    // The null returned here is what gotoBookmark ignores, so a bookmark taken on an empty dataset
    // can be handed back without a check.
    if (m_dataSet.isEmpty())
        return QVariant();
    return m_dataSet.bookmark();
}

void DataSetRowSource::gotoBookmark(const QVariant& bookmark)
{
    const QByteArray mark = bookmark.toByteArray();
    // A null bookmark or one the dataset no longer accepts leaves the cursor where it is.
    if (!bookmark.isNull() && m_dataSet.bookmarkValid(mark))
        m_dataSet.gotoBookmark(mark);
}

} // namespace velmora
