#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;

// What the chart of a classic report result draws from: the fields offered for each axis
// and the summary statement.
namespace ChartData {

// The fields of the result: numeric ones (small integer, integer, word, float, currency,
// auto-increment) for Y, the others (text, dates, large integers and decimals too) for X.
QStringList yFields(const DataSet& result);
QStringList xFields(const DataSet& result);

// Whether the X field is a date-time field of the dataset (bars), else a pie is drawn.
bool isDateTimeField(const DataSet& result, const QString& field);

// The summary of a result statement: one row per X value with the sum of Y, the statement
// cut before its own ORDER BY (kept with TOP). Field names that are no column names and a
// text of more than one statement are refused (AppError).
QString summarySql(const QString& statement, const QString& xField, const QString& yField);

} // namespace ChartData
} // namespace velmora
