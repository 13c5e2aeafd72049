#include "core/schema/SchemaUpkeep.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/TableUpkeep.h"
#include "core/schema/SchemaDdl.h"
#include "platform/Errors.h"

namespace velmora::SchemaUpkeep {
namespace {

QList<TableDef> definedTables()
{
    return frameworkTables() + frontOfficeTables() + frontOfficeRunTimeTables() + QList<TableDef>{companyListTable()};
}

bool named(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// The database's message with the statement it refused.
[[noreturn]] void raiseFailed(const AppError& e, const QString& statement)
{
    throw AppError(e.message() + QLatin1Char('\n') + statement);
}

} // namespace

const TableDef* findTable(const QString& name)
{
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
    if (db.tableExists(table.name))
        return false;
    const QStringList statements = SchemaDdl::createTableStatements(table);
    for (int i = 0; i < statements.size(); ++i) {
        try {
            db.executeStatement(statements.at(i));
        } catch (const AppError& e) {
            // Only a table made meanwhile by another workstation counts as there.
            if (i == 0 && db.tableExists(table.name))
                return false;
            raiseFailed(e, statements.at(i));
        }
    }
    return true;
}

QStringList ensureColumns(TVelmoraDB& db, const QString& table, const QList<ColumnDef>& columns)
{
    const QStringList present = db.columnNames(table);
    if (present.isEmpty())
        throw AppError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    QStringList added;
    for (const ColumnDef& c : columns) {
        if (named(present, c.name) || named(added, c.name))
            continue;
        const QString statement = SchemaDdl::addColumnSql(table, c);
        try {
            db.executeStatement(statement);
        } catch (const AppError& e) {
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
    const QString exists = db.isSqlServer()
        ? QStringLiteral("SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(?) AND name = ?")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                         "AND name = ? COLLATE NOCASE");
    if (!db.scalar(exists, {table, index.name}).isNull())
        return false;
    const QString statement = SchemaDdl::createIndexSql(table, index);
    try {
        db.executeStatement(statement);
    } catch (const AppError& e) {
        raiseFailed(e, statement);
    }
    return true;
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
