#pragma once

#include "platform/dataset/DataConnection.h"

#include <QByteArray>
#include <QString>

namespace velmora {

class DataSet;

// The rows of a dataset in a file of their own, as XML: every field (name, kind, size, role)
// and every visible row in the dataset's order. Every value comes back as it was written:
// text with any letters (a text XML cannot carry as characters goes as base64), NULL apart
// from empty text, dates and times to the millisecond, numbers, Booleans and binary values.
//
//   <rowset version="1">
//     <fields><field name="ADI" kind="WideString" size="50" role="Data"/>...</fields>
//     <rows><row><v>Şükrü</v><v null="1"/>...</row>...</rows>
//   </rowset>
class DataSetXmlFile {
public:
    // The document of the dataset's rows; the dataset must be open.
    static QByteArray write(const DataSet& dataSet);
    // Writes the document to path (a complete new file replaces the old one); AppError when
    // it cannot be written.
    static void save(const DataSet& dataSet, const QString& path);

    // The fields (as columns) and rows of a document; AppError for a document that is not
    // one, or whose values do not fit their fields.
    static QueryResult read(const QByteArray& document);
    static QueryResult load(const QString& path);

    // Adds the rows to an open dataset, one posted row each: every data field of the dataset
    // that the rows have by name takes its value, auto-increment fields excepted. Returns the
    // number of rows added. All rows or none: an error passes on with the rows before it taken
    // back out of the table and the dataset read again (with cached updates or inside a
    // transaction of the caller's, the caller's cancel or rollback takes them back).
    static int appendRows(DataSet& target, const QueryResult& rows);
};

} // namespace velmora
