#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

namespace velmora {

class DataSet;
class ReportFilter;
class TVelmoraDB;
class TVlmReportDesigner;
struct GridPageSettings;

// The routines every grid of the report tool shares that need no view: the names of a grid
// design's columns, sort and filter wrapped around a report's SQL, readable captions, and the
// print-page design. The routines over the views are in reporttool/ui/ReportGridViews.h.

// The name a column gets from its field, the same on every load; summary items refer to it.
QString gridColumnName(const QString& fieldName);

// The print-page design into the grid page settings when it holds more than 10 bytes and is
// ours; anything else leaves them as they are.
void LoadPrintDesign(GridPageSettings& page, const TVlmReportDesigner& definition);

// The field names of the SQL's result, reading at most one row; the database's error passes.
// A text of more than one statement is refused before anything runs.
QStringList GetSqlFieldList(const QString& sql, TVelmoraDB& connection);
// Runs the SQL; false when it failed or holds more than one statement (nothing runs).
bool TryExecSql(const QString& sql, TVelmoraDB& connection);
// A new GUID.
QUuid NewGuid();

// The statement of a look-up column's list, from the grid design or a saved view: the source
// as it stands when it is a query (one statement only), else "SELECT <keys>,<list> FROM
// <source>" ("*" unless both are given), the source a table name and each key and list field
// (separated by "," or ";") a column name. Raises AppError naming what it refused.
QString LookupListStatement(const QString& source, const QString& keyFields, const QString& listFields);

QString AddFilterToSql(const QString& sql, const ReportFilter* filter);
QString AddOrderToSql(const QString& sql, const QString& order);

// "MUSTERI_ADI" -> "Musteri Adi", "ILK_" -> "Ilk_" (ASCII letters only).
QString CaptionFromFieldName(const QString& name);
void SetFieldLabelsFromNames(DataSet& source);

} // namespace velmora
