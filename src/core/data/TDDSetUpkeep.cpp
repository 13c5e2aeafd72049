// Bringing a dataset's table in line with its fields, and the column defaults of the server.
#include "core/data/TDDSet.h"

#include "core/data/PlainMessage.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/TableUpkeep.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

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

TVelmoraDB& TDDSet::upkeepConnection()
{
    ensureConnection();
    TVelmoraDB* connection = db();
    if (!connection)
        throw AppError(QStringLiteral("%1: Tablo düzenlenemedi; veri kümesinin bağlantısı yok.").arg(name()));
    return *connection;
}

bool TDDSet::OpenFix()
{
    if (isActive())
        return false;
    try {
        open();
        ModifyTable();
        return true;
    } catch (const AppError&) {
        // the missing columns are added below; an error of that passes on
    }
    AlterTable();
    return false;
}

bool TDDSet::ModifyTable()
{
    TVelmoraDB& connection = upkeepConnection();
    // SQLite keeps a text of any length whatever its declared size: nothing to widen there.
    if (connection.isSqlServer()) {
        const QString table = TableNameFind();
        const QueryResult columns = readColumns(connection, table);
        for (int i = 0; i < fieldCount(); ++i) {
            const DataField& f = field(i);
            const ColumnInfo* column = findColumn(columns, f.fieldName());
            if (!f.isData() || !column || !FieldKinds::isText(f.kind()) || f.size() <= column->size)
                continue;
            const QString dataType
                = connection.scalar(TableUpkeep::columnDataTypeSql(table, f.fieldName())).toString();
            connection.executeStatement(TableUpkeep::widenColumnSql(table, f.fieldName(), dataType, f.size()));
        }
    }
    open();
    return true;
}

bool TDDSet::AlterTable()
{
    TVelmoraDB& connection = upkeepConnection();
    const SqlDialect dialect = connection.dialect();
    const QString table = TableNameFind();
    const QueryResult columns = readColumns(connection, table);
    for (int i = 0; i < fieldCount(); ++i) {
        const DataField& f = field(i);
        if (!f.isData() || findColumn(columns, f.fieldName()))
            continue;
        const QString type = TableUpkeep::columnTypeForField(f.kind(), f.size(), dialect);
        if (type.isEmpty()) {
            showPlainMessage(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :") + f.fieldName());
            continue;
        }
        connection.executeStatement(TableUpkeep::addColumnSql(table, f.fieldName(), type, dialect));
        if (f.isAutoIncrement() && !dialect.isSqlServer())
            connection.executeStatement(TableUpkeep::identityTriggerSql(table, f.fieldName()));
    }
    open();
    return true;
}

void TDDSet::InitDefaultValues()
{
    if (!eInitDefaultValues)
        return;
    eInitDefaultValues = false;
    const QString table = TableNameFind();
    if (table.isEmpty())
        return;
    TVelmoraDB& connection = upkeepConnection();
    const bool server = connection.isSqlServer();
    const QueryResult defaults = connection.execute(TableUpkeep::columnDefaultsSql(table, connection.dialect()));
    for (const auto& row : defaults.rows) {
        if (row.size() < 2 || row.at(1).isNull())
            continue;
        DataField* f = findField(row.at(0).toString());
        if (!f || !f->defaultExpression().isEmpty())
            continue;
        const QString text = row.at(1).toString();
        f->setDefaultExpression(
            TableUpkeep::defaultExpression(f->kind(), server ? text : TableUpkeep::serverFormOfSqliteDefault(text)));
    }
}

} // namespace velmora
