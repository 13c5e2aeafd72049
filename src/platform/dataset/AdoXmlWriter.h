#pragma once

#include "platform/dataset/FieldKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace velmora {

class DataSet;

// Rows in the rowset persistence form other programs read as a saved recordset: the column
// schema with the type names, then one row element per record with the values as
// attributes; a NULL value is left out of its row.
//
//   <xml xmlns:s=... xmlns:dt=... xmlns:rs=... xmlns:z="#RowsetSchema">
//    <s:Schema id="RowsetSchema">
//     <s:ElementType name="row" content="eltOnly">
//      <s:AttributeType name="KODU" rs:number="1" rs:nullable="true" rs:writeunknown="true">
//       <s:datatype dt:type="string" dt:maxLength="10"/>
//      </s:AttributeType> ...
//      <s:extends type="rs:rowbase"/>
//     </s:ElementType>
//    </s:Schema>
//    <rs:data><z:row KODU="A" .../>...</rs:data>
//   </xml>
//
// A column whose name is no XML name, or a name an earlier column has, is written as "c<n>"
// (n its position from 0; "c<n>_2"... where a column is named so) with its name in rs:name.
// Characters XML cannot carry are written as U+FFFD.
class AdoXmlWriter {
public:
    struct Column {
        QString name;
        FieldKind kind = FieldKind::WideString;
        int size = 0;
    };
    // Fills values with the next row's values (one per column); false when there is none.
    using NextRow = std::function<bool(QVariantList& values)>;

    static QByteArray write(const std::vector<Column>& columns, const NextRow& nextRow);
    // The data fields of an open dataset and its rows in order; the cursor does not move.
    static QByteArray write(const DataSet& dataSet);

    // Writes the document to path: a complete new file replaces the old one, and a failure
    // leaves the old file as it was and raises AppError with the path.
    static void save(const DataSet& dataSet, const QString& path);
    static void save(const QByteArray& document, const QString& path);

    // The column's value as the format writes it (dates "2024-03-05T10:00:00", Booleans
    // "True"/"False", numbers with "." and no grouping, binary values in hex).
    static QString valueText(const QVariant& value, FieldKind kind);

private:
    // Takes a part of the document; false stops the writing (the part could not be written).
    using Put = std::function<bool(QByteArrayView part)>;
    static constexpr qsizetype kPartBytes = 256 * 1024;
    // The document whole when put is null; else handed to put in parts of about kPartBytes.
    static QByteArray writeParts(const std::vector<Column>& columns, const NextRow& nextRow, const Put& put);
    static QByteArray writeParts(const DataSet& dataSet, const Put& put);
};

} // namespace velmora
