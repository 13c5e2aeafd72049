#pragma once

#include <QStringList>

namespace velmora {

class DataField;
class DataSet;

// Cloning the current row of a dataset into a new row. Every value is copied except NULL
// values, fields that are no data fields, names of the ignore list, the field "ID", fields
// whose name holds "OTOID", auto-increment fields and a first field whose name holds "ID".
// There is no limit on the number of fields.
class RecordClone {
public:
    // Whether the value of field is left out of the copy (its value aside).
    static bool skipsField(const DataField& field, const QStringList& ignoreList);
    // Inserts a new row into dataSet (which must be open with a current row) holding the
    // copied values of the current row; the new row stays inserting.
    static void cloneCurrentRow(DataSet& dataSet, const QStringList& ignoreList);
};

} // namespace velmora
