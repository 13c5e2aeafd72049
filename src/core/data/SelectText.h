#pragma once

#include "core/data/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace velmora {

// The parts of a generated SELECT: a dataset's properties or a list form's filter.
struct SelectParts {
    bool distinct = false;
    QString top;            // the row limit ("1000", "10 PERCENT"); empty: every row
    QString columns;        // empty: *
    QString table;          // as it is to be written (bracketed by the caller)
    bool readHint = false;  // the dialect's read hint after the table
    QStringList conditions; // each in parentheses, joined with AND; blank ones are left out
    QString where;          // without conditions: a WHERE condition written as it stands
    QString order;          // the ORDER BY list
};

// "SELECT [DISTINCT ][TOP n ]{columns| *} FROM table[ hint][ WHERE ( (c1)  AND  (c2) )| WHERE w]
// [ ORDER BY o ]" in the dialect's form. T-SQL by default: application SQL is T-SQL, and the
// connection in use translates it on the local file.
QString SelectText(const SelectParts& parts, const SqlDialect& dialect = SqlDialect::tsql());

} // namespace velmora
