/*
 * Compares a table's actual columns with a dataset's fields and issues DDL only for the
 * differences. The two functions that alter the table read its columns once through readColumns,
 * match them to fields by name regardless of case, and pass over fields that are not data fields.
 * Reading defaults goes the other way: the table stays as it is and the fields change.
 */
#include "core/data/FieldTableUpkeep.h"

#include "core/data/PlainMessage.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/TableUpkeep.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace velmora::FieldTableUpkeep {
namespace {

// The pointer refers into the result passed in, so that result must outlive it; null means the
// table has no such column.
const ColumnInfo* findColumn(const QueryResult& result, const QString& name)
{
    for (const ColumnInfo& column : result.columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// The table's columns, read with one row at most.
QueryResult readColumns(TVelmoraDB& db, const QString& table)
{
    const SqlDialect d = db.dialect();
    return db.execute(QStringLiteral("SELECT ") + d.topClause(QStringLiteral("1")) + QStringLiteral("* FROM ")
                      + d.quoteIdentifier(table) + d.limitClause(QStringLiteral("1")));
}

} // namespace

void widenTextColumns(TVelmoraDB& connection, const QString& table, const DataSet& fields)
{
    if (!connection.isSqlServer())
        return;
    const QueryResult columns = readColumns(connection, table);
    for (int i = 0; i < fields.fieldCount(); ++i) {
        const DataField& f = fields.field(i);
        const ColumnInfo* column = findColumn(columns, f.fieldName());
        // The null test on the column must come before its size is read. A field of size 50 widens
        // a column of 30, but leaves one of 50 or 80 alone, so nothing is ever narrowed.
        if (!f.isData() || !column || !FieldKinds::isText(f.kind()) || f.size() <= column->size)
            continue;
        const QString dataType = connection.scalar(TableUpkeep::columnDataTypeSql(table, f.fieldName())).toString();
        connection.executeStatement(TableUpkeep::widenColumnSql(table, f.fieldName(), dataType, f.size()));
    }
}

void addMissingColumns(TVelmoraDB& connection, const QString& table, const DataSet& fields)
{
    const SqlDialect dialect = connection.dialect();
    const QueryResult columns = readColumns(connection, table);
    for (int i = 0; i < fields.fieldCount(); ++i) {
        const DataField& f = fields.field(i);
        if (!f.isData() || findColumn(columns, f.fieldName()))
            continue;
        const QString type = TableUpkeep::columnTypeForField(f.kind(), f.size(), dialect);
        if (type.isEmpty()) {
            showPlainMessage(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :") + f.fieldName());
            continue;
        }
        connection.executeStatement(TableUpkeep::addColumnSql(table, f.fieldName(), type, dialect));
        // The trigger comes after the column it names has been added.
        if (f.isAutoIncrement() && !dialect.isSqlServer())
            connection.executeStatement(TableUpkeep::identityTriggerSql(table, f.fieldName()));
    }
}

void readColumnDefaults(TVelmoraDB& connection, const QString& table, DataSet& fields)
{
    const bool server = connection.isSqlServer();
    const QueryResult defaults = connection.execute(TableUpkeep::columnDefaultsSql(table, connection.dialect()));
    for (const auto& row : defaults.rows) {
        if (row.size() < 2 || row.at(1).isNull())
            continue;
        DataField* f = fields.findField(row.at(0).toString());
        // An expression the field already has wins over the column's default.
        if (!f || !f->defaultExpression().isEmpty())
            continue;
        // SQLite's default text is first brought to the server's form, so defaultExpression has
        // one syntax to read.
        const QString text = row.at(1).toString();
        f->setDefaultExpression(
            TableUpkeep::defaultExpression(f->kind(), server ? text : TableUpkeep::serverFormOfSqliteDefault(text)));
    }
}

} // namespace velmora::FieldTableUpkeep
