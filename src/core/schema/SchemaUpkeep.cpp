/*
 * Compares a database's catalogue with the table, column and index definitions and runs DDL for
 * the parts that are not there. The work on tables and indexes goes through helpers that take a
 * database name: an empty name means the connection's own database, a filled one another database
 * on the same server, as the report tool's tables need. Definitions are looked up by name without
 * regard to case, in lists built once on first use.
 */
#include "core/schema/SchemaUpkeep.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/TableUpkeep.h"
#include "core/schema/SchemaDdl.h"
#include "platform/Errors.h"

namespace velmora::SchemaUpkeep {
namespace {

// findTable takes the first match, so a name that stood in two of these lists would resolve to the
// earlier one.
QList<TableDef> definedTables()
{
    return frameworkTables() + frontOfficeTables() + frontOfficeRunTimeTables() + QList<TableDef>{companyListTable()};
}

bool named(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// Whether the table is there: in the connection's own database, or in database on the server.
bool tableIn(TVelmoraDB& db, const QString& database, const QString& table)
{
    if (database.isEmpty())
        return db.tableExists(table);
    // A database name cannot be bound as a parameter, so it is quoted into the text, while the
    // table name is bound. The selected 1 is never null, so a null result means that no row
    // matched.
    const QString sql = QStringLiteral("SELECT 1 FROM %1.sys.tables WHERE name = ?");
    return !db.scalar(sql.arg(SchemaDdl::quoteIdentifier(database)), {table}).isNull();
}

// The database's message with the statement it refused.
[[noreturn]] void raiseFailed(const AppError& e, const QString& statement)
{
    throw AppError(e.message() + QLatin1Char('\n') + statement);
}

bool ensureTableIn(TVelmoraDB& db, const QString& database, const TableDef& table)
{
    if (tableIn(db, database, table.name))
        return false;
    const QStringList statements = SchemaDdl::createTableStatements(table, database);
    for (int i = 0; i < statements.size(); ++i) {
        try {
            db.executeStatement(statements.at(i));
        } catch (const AppError& e) {
            // Only a table made meanwhile by another workstation counts as there.
            if (i == 0 && tableIn(db, database, table.name))
                return false;
            // From the second statement on, the table is there because this call made it, so
            // finding it would say nothing about the statement that failed. That is why the
            // catalogue is asked again only for i == 0.
            raiseFailed(e, statements.at(i));
        }
    }
    return true;
}

bool ensureIndexIn(TVelmoraDB& db, const QString& database, const QString& table, const IndexDef& index)
{
    // OBJECT_ID looks in the current database unless the name carries its database. Object ids are
    // counted per database, so sys.indexes below must come from the same one as the table.
    const QString qualified = database.isEmpty()
        ? table
        : SchemaDdl::quoteIdentifier(database) + QStringLiteral(".[dbo].") + SchemaDdl::quoteIdentifier(table);
    const QString exists = !db.isSqlServer()
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                         "AND name = ? COLLATE NOCASE")
        : QStringLiteral("SELECT 1 FROM %1sys.indexes WHERE object_id = OBJECT_ID(?) AND name = ?")
              .arg(database.isEmpty() ? QString() : SchemaDdl::quoteIdentifier(database) + QLatin1Char('.'));
    if (!db.scalar(exists, {qualified, index.name}).isNull())
        return false;
    const QString statement = SchemaDdl::createIndexSql(table, index, database);
    try {
        db.executeStatement(statement);
    } catch (const AppError& e) {
        raiseFailed(e, statement);
    }
    return true;
}

} // namespace

const TableDef* findTable(const QString& name)
{
    // The list is static and never changed, so the pointer handed out stays valid after the call.
    static const QList<TableDef> tables = definedTables();
    for (const TableDef& table : tables) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

ColumnDef column(const QString& table, const QString& name)
{
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    if (const TableDef* def = findTable(table)) {
        for (const ColumnDef& c : def->columns) {
            if (same(c.name, name))
                return c;
        }
    }
    // Reached when the table is unknown and also when it is known but lacks the column, so a
    // run-time addition to a defined table is found here.
    static const QList<AddedColumn> added = frontOfficeRunTimeColumns() + loginRunTimeColumns() + branchRunTimeColumns();
    for (const AddedColumn& a : added) {
        if (same(a.table, table) && same(a.column.name, name))
            return a.column;
    }
    throw AppError(QStringLiteral("Şemada tanımlı olmayan alan: %1.%2").arg(table, name));
}

int columnSize(const QString& table, const QString& name)
{
    return column(table, name).size;
}

bool ensureTable(TVelmoraDB& db, const TableDef& table)
{
    return ensureTableIn(db, QString(), table);
}

QStringList ensureColumns(TVelmoraDB& db, const QString& table, const QList<ColumnDef>& columns)
{
    const QStringList present = db.columnNames(table);
    // A table has at least one column, so an empty list means that the table itself is missing.
    if (present.isEmpty())
        throw AppError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    QStringList added;
    for (const ColumnDef& c : columns) {
        // Names added in this call count too: with ID present and NOTE, note asked for, NOTE is
        // added and note is skipped.
        if (named(present, c.name) || named(added, c.name))
            continue;
        const QString statement = SchemaDdl::addColumnSql(table, c);
        try {
            db.executeStatement(statement);
        } catch (const AppError& e) {
            // The catalogue is read afresh, since present dates from before the loop. A column
            // found now was made by someone else, so it stays out of the returned names.
            if (!named(db.columnNames(table), c.name))
                raiseFailed(e, statement);
            continue;
        }
        added.append(c.name);
    }
    return added;
}

bool ensureIndex(TVelmoraDB& db, const QString& table, const IndexDef& index)
{
    return ensureIndexIn(db, QString(), table, index);
}

void ensureReportToolTables(TVelmoraDB& db, const QString& setupDatabase)
{
    const QString database = db.isSqlServer() ? setupDatabase : QString();
    for (const QString& name : {QStringLiteral("RT_USERRIGHTS"), QStringLiteral("RT_REPORTS")}) {
        const TableDef* table = findTable(name);
        // The pointer is used unchecked: both names must stay in the definitions.
        ensureTableIn(db, database, *table);
        // Runs for a table that was already there as well, so an index missing from an older table
        // is made.
        for (const IndexDef& index : table->indexes)
            ensureIndexIn(db, database, table->name, index);
    }
}

void ensureDictionaryLanguageColumn(TVelmoraDB& db, const QString& languageCode)
{
    ensureColumns(db, QStringLiteral("LANGDICT"), {dictionaryLanguageColumn(languageCode)});
}

void ensureDictionaryIndex(TVelmoraDB& db)
{
    for (const IndexDef& index : findTable(QStringLiteral("LANGDICT"))->indexes)
        ensureIndex(db, QStringLiteral("LANGDICT"), index);
}

void ensureTextWidth(TVelmoraDB& db, const QString& table, const ColumnDef& column)
{
    // An empty text means that this dialect has nothing to run.
    const QString statement = TableUpkeep::widenTextColumnIfNarrowerSql(table, column.name, column.size, db.dialect());
    if (statement.isEmpty())
        return;
    try {
        db.executeStatement(statement);
    } catch (const AppError& e) {
        raiseFailed(e, statement);
    }
}

} // namespace velmora::SchemaUpkeep
