#pragma once

#include "platform/dataset/PagedStatements.h"
#include "platform/grid/FilterCriteria.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

class DataSet;

// The statements of the preview's data-aware grid: the grid's filter and order always go to
// SQL over the report's final SQL, wrapped as the derived table T.

// With a filter: "SELECT TOP 100 PERCENT * FROM (<final>) T WHERE 1=1 AND <filter> [ORDER BY]";
// with only an order: "SELECT TOP 100 PERCENT * FROM (<final>) T [ORDER BY]"; else the final
// SQL and one blank.
QString QAdoStatement(const QString& finalSql, const QString& gridFilter, const QString& gridOrder);

// The sorted columns in sort order, " DESC" after a descending one, joined by ",".
QString GridOrderText(const QList<SortTerm>& order);

// The grid filter as a condition over the fields of data (a text value is a prefix search,
// no guest-name rule, no lookups); empty for no filter. A field data lacks is taken as text.
// A field without a display format of its own takes its column's (by upper-case field name):
// a date-time shown as "hh:mm" compares its hour and minute, 00:00 too. A criterion that gives
// no condition (a value that does not read as its field's kind) raises AppError naming the
// column: the filter is never applied without it.
QString PreviewGridFilter(const FilterCriteria& criteria, const DataSet* data,
                          const QHash<QString, QString>& columnFormats = {});

} // namespace velmora
