#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The column types the schema uses, named after their SQL Server types. Money is FLOAT, as
// everywhere in the hotel database.
enum class ColumnType {
    Int,
    TinyInt,
    SmallInt,
    BigInt,
    Float,
    Bit,
    VarChar,   // 8-bit text of `size` characters
    NVarChar,  // wide text of `size` characters
    NText,     // long wide text
    DateTime,
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Int;
    int size = 0;             // characters, for VarChar and NVarChar
    bool nullable = true;
    bool identity = false;    // numbered by the database from 1 up
    bool primaryKey = false;  // part of the table's key (several columns make a composite key)
    QString defaultValue;     // an SQL expression valid in both dialects ("0", "''"); empty: none
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    // A unique index that passes over an insert of a key it holds instead of refusing the
    // statement (the server's IGNORE_DUP_KEY; the local file has no such index and refuses).
    bool ignoreDuplicateKeys = false;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;
    // Statements, valid in both dialects, that give a new table the rows the program expects
    // to find there (a counter row, for instance).
    QStringList initialRows;
};

struct ViewDef {
    QString name;
    QString version;  // the version its installation marker names
    QString body;     // the SELECT, in T-SQL as the system writes it
};

// A column that a one-time step of the program adds to a table of the embedded schema.
struct AddedColumn {
    QString table;
    ColumnDef column;
};

// The framework's own tables: settings, counters, audit log, program date, users and rights,
// currencies, branches, messages, access log, hotel identity, menus, form definitions, the
// translation dictionary with its languages and sentence translations, and the contact
// directory.
QList<TableDef> frameworkTables();
// The framework tables the table-schema module names beyond those (exchange desk, units,
// calendar, stores, notes, general information, setup, job tracking, the report tool's
// definitions and rights, branch companies, accounts, activity plans); part of frameworkTables().
QList<TableDef> frameworkModuleTables();
// The framework's views (the change-log list).
QList<ViewDef> frameworkViews();

// The front-office tables the exchange interface reads and writes, with every column it uses.
// Together with frameworkTables() this is the schema of a new local database file.
QList<TableDef> frontOfficeTables();
// Tables the program creates itself at run time, each behind its own marker (the check-in
// record table at the main window's first show, the tariff and extra-number tables from the
// menu). They are not part of the embedded schema, so those steps run there as anywhere.
QList<TableDef> frontOfficeRunTimeTables();
// Columns the main window's first show adds to front-office tables, likewise left out.
QList<AddedColumn> frontOfficeRunTimeColumns();

// Columns the login adds to the user table behind their markers, beyond those of frameworkTables().
QList<AddedColumn> loginRunTimeColumns();
// Columns a branch's enterprise database is given when its connection opens. The enterprise
// database belongs to the hotel's accounting; only these columns are the program's own.
QList<AddedColumn> branchRunTimeColumns();
// The translation dictionary's column of a language the table has no column for (LANGDICT).
ColumnDef dictionaryLanguageColumn(const QString& languageCode);
// The company list of the setup database (SIRKETLER), made by the database choice when missing.
TableDef companyListTable();

} // namespace velmora
