#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class TVelmoraDB;

// The table wizard's text routines and the catalogue it offers, without a window.

// Names joined with ","; a name holding a blank, a comma or a double quote is written between
// double quotes, its inner double quotes doubled.
QString WizardCommaText(const QStringList& names);
// "SELECT TOP 100 PERCENT \r     <fields>  \rFROM <table>", then "\rORDER BY <sorts>" when a
// sort field is given (empty ones are skipped). Line breaks are single carriage returns.
QString BuildWizardSql(const QStringList& fields, const QString& table, const QStringList& sortFields);
// The connection's tables and views, its own bookkeeping tables left out, sorted by name.
QStringList WizardTableNames(TVelmoraDB& connection);
// A table's or view's field names in their order; empty for one the connection lacks.
QStringList WizardFieldNames(TVelmoraDB& connection, const QString& table);

} // namespace velmora
