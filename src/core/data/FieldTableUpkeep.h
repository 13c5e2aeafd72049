#pragma once

#include <QString>

namespace velmora {

class DataSet;
class TVelmoraDB;

// A table brought in line with a dataset's fields, and the server's column defaults taken into
// the fields. Names go into the DDL quoted.
namespace FieldTableUpkeep {

// Widens the text columns narrower than their fields (on the server; the local file keeps a
// text of any length whatever its declared size).
void widenTextColumns(TVelmoraDB& connection, const QString& table, const DataSet& fields);
// Adds the columns the table lacks; a field kind without a column type is reported and
// skipped. An identity field on the local file gets its trigger.
void addMissingColumns(TVelmoraDB& connection, const QString& table, const DataSet& fields);
// The columns' defaults as the default expressions of the fields that have none.
void readColumnDefaults(TVelmoraDB& connection, const QString& table, DataSet& fields);

} // namespace FieldTableUpkeep
} // namespace velmora
