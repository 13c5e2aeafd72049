/*
 * Turns short calls into ColumnDef and IndexDef values for the table lists. The typed builders go
 * through column(), while key() and notNull() take a finished column by value and hand back the
 * changed copy, so calls nest: key(nvarchar("KODU", 5)) is a NOT NULL key column of five
 * characters. Nothing here touches a database.
 */
#pragma once

#include "core/schema/SchemaDefinitions.h"

// Short builders that keep the table lists of the schema readable, one column a line.
namespace velmora::schemacolumns {

inline ColumnDef column(const char* name, ColumnType type, int size = 0)
{
    ColumnDef c;
    c.name = QLatin1String(name);
    c.type = type;
    c.size = size;
    return c;
}

inline ColumnDef nvarchar(const char* name, int size) { return column(name, ColumnType::NVarChar, size); }
inline ColumnDef varchar(const char* name, int size) { return column(name, ColumnType::VarChar, size); }
inline ColumnDef ntext(const char* name) { return column(name, ColumnType::NText); }
inline ColumnDef integer(const char* name) { return column(name, ColumnType::Int); }
inline ColumnDef tinyint(const char* name) { return column(name, ColumnType::TinyInt); }
inline ColumnDef smallint(const char* name) { return column(name, ColumnType::SmallInt); }
inline ColumnDef floating(const char* name) { return column(name, ColumnType::Float); }
inline ColumnDef bit(const char* name) { return column(name, ColumnType::Bit); }
inline ColumnDef datetime(const char* name) { return column(name, ColumnType::DateTime); }

inline ColumnDef notNull(ColumnDef c)
{
    c.nullable = false;
    return c;
}

// Both flags go together because SQL Server refuses a primary key over a column declared NULL.
inline ColumnDef key(ColumnDef c)
{
    c.primaryKey = true;
    c.nullable = false;
    return c;
}

// An INT the database numbers itself; the table's key unless said otherwise.
inline ColumnDef identityKey(const char* name)
{
    ColumnDef c = key(integer(name));
    c.identity = true;
    return c;
}

// nullable stays true here, yet columnSql() in the DDL writer declares an identity column NOT
// NULL.
inline ColumnDef identity(const char* name)
{
    ColumnDef c = integer(name);
    c.identity = true;
    return c;
}

inline IndexDef indexOn(const char* name, QStringList columns, bool unique = false)
{
    return IndexDef{QLatin1String(name), std::move(columns), unique};
}

} // namespace velmora::schemacolumns
