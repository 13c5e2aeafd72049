/*
 * Builds an XML document from a row source and writes it to a path. A source backed by a dataset
 * is passed to the writer directly, while other sources are described by a column list and read
 * row by row through a callback. That second way moves the source's cursor.
 */
#include "reports/text/XmlDataFile.h"

#include "platform/dataset/AdoXmlWriter.h"
#include "reports/text/DataSetRowSource.h"

namespace velmora {

namespace {

// Text and unknown kinds both become wide strings, so a field of any kind still gets a column.
FieldKind fieldKindOf(ReportFieldKind kind)
{
    switch (kind) {
    case ReportFieldKind::Integer: return FieldKind::Integer;
    case ReportFieldKind::LargeInt: return FieldKind::LargeInt;
    case ReportFieldKind::Float: return FieldKind::Float;
    case ReportFieldKind::Currency: return FieldKind::Currency;
    case ReportFieldKind::Bcd: return FieldKind::Bcd;
    case ReportFieldKind::Boolean: return FieldKind::Boolean;
    case ReportFieldKind::Date: return FieldKind::Date;
    case ReportFieldKind::Time: return FieldKind::Time;
    case ReportFieldKind::DateTime: return FieldKind::DateTime;
    case ReportFieldKind::Text:
    case ReportFieldKind::Other: break;
    }
    return FieldKind::WideString;
}

} // namespace

QByteArray XmlDataFile::document(ReportRowSource& data)
{
    // The dataset knows its own field definitions, which the general interface below does not
    // offer in full.
    if (auto* rows = dynamic_cast<DataSetRowSource*>(&data))
        return AdoXmlWriter::write(rows->dataSet());
    std::vector<AdoXmlWriter::Column> columns;
    // The source reports no field sizes, so 0 is passed for each column.
    for (int i = 0; i < data.fieldCount(); ++i)
        columns.push_back({data.fieldName(i), fieldKindOf(data.fieldKind(i)), 0});
    data.first();
    // Each call delivers one row and moves on; false marks the end. The values follow the column
    // order above, and the list is cleared first so that a row holds just its own values.
    QByteArray xml = AdoXmlWriter::write(columns, [&](QVariantList& values) {
        if (data.eof())
            return false;
        values.clear();
        for (int i = 0; i < data.fieldCount(); ++i)
            values.append(data.value(i));
        data.next();
        return true;
    });
    // Leaves the source on its first row, not on the row it stood on before the export.
    data.first();
    return xml;
}

void XmlDataFile::saveXml(ReportRowSource* data, const QString& path)
{
    // A null source writes no file.
    if (data)
        AdoXmlWriter::save(document(*data), path);
}

} // namespace velmora
