#include "exchange/runtime/MainWindowSchema.h"

#include "core/schema/SchemaDdl.h"
#include "core/schema/SchemaDefinitions.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace velmora::MainWindowSchema {
namespace {

const QString Section = QStringLiteral("Santral");
const QString ScinMarker = QStringLiteral("RES SCIN Eklendi");
const QString SantralcinMarker = QStringLiteral("SANTRALCIN Tablosu Eklendi");

bool tableExists(TVelmoraDB& db, const QString& table)
{
    db.ensureConnected();
    const QStringList tables = db.database().tables(QSql::Tables);
    return tables.contains(table, Qt::CaseInsensitive);
}

bool columnExists(TVelmoraDB& db, const QString& table, const QString& column)
{
    if (!tableExists(db, table))
        return false;
    const QSqlRecord record = db.database().record(table);
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

AddedColumn runTimeColumn(const QString& table)
{
    for (const AddedColumn& added : frontOfficeRunTimeColumns()) {
        if (added.table == table)
            return added;
    }
    return {};
}

TableDef runTimeTable(const QString& name)
{
    for (const TableDef& table : frontOfficeRunTimeTables()) {
        if (table.name == name)
            return table;
    }
    return {};
}

// The column as the schema definitions give it, for either database.
void addColumn(const QString& table)
{
    RunSQL(SchemaDdl::addColumnSql(table, runTimeColumn(table).column));
}

bool markerDue(const QString& section, const QString& key)
{
    return GetConfig(section, key, QStringLiteral("0")) == QLatin1String("0");
}

} // namespace

void addMissingParts()
{
    if (!FSDM)
        return;
    TVelmoraDB& db = FSDM->DB;

    if (!columnExists(db, QStringLiteral("ODALAR"), QStringLiteral("MINIBARDURUM")))
        addColumn(QStringLiteral("ODALAR"));

    if (markerDue(Section, ScinMarker)) {
        if (!columnExists(db, QStringLiteral("RES"), QStringLiteral("SCIN")))
            addColumn(QStringLiteral("RES"));
        if (columnExists(db, QStringLiteral("RES"), QStringLiteral("SCIN")))
            SetConfig(Section, ScinMarker, QStringLiteral("1"));
    }

    addTable(Section, SantralcinMarker, QStringLiteral("SANTRALCIN"));
}

void addTable(const QString& section, const QString& marker, const QString& table)
{
    if (!FSDM)
        return;
    TVelmoraDB& db = FSDM->DB;
    if (!markerDue(section, marker))
        return;
    if (!tableExists(db, table)) {
        for (const QString& statement : SchemaDdl::createTableStatements(runTimeTable(table)))
            RunSQL(statement);
    }
    if (tableExists(db, table))
        SetConfig(section, marker, QStringLiteral("1"));
}

} // namespace velmora::MainWindowSchema
