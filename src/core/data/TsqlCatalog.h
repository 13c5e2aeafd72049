#pragma once

#include "core/data/TsqlSyntax.h"

#include <QHash>
#include <QStringList>

namespace velmora::tsql {

// The columns of one table or view, in their order, with the kind of each.
struct TableColumns {
    QStringList names;
    QHash<QString, ValueType> types; // by upper-case name
};

// What the translator knows of the database: the columns of a table. It decides whether "+"
// joins texts or adds numbers, which comparisons need the Turkish or the date collation, and
// which literals are dates.
class Catalog {
public:
    virtual ~Catalog() = default;
    // Null when there is no such table or view.
    virtual const TableColumns* columns(const QString& table) = 0;
};

// The kind of a column by its declared type: NVARCHAR(15) is text, DATETIME a date.
ValueType valueTypeOfDeclared(const QString& declaredType);

} // namespace velmora::tsql
