/*
 * Adds columns and tables to the hotel database at run time, each only after a look at whether it
 * is there already. On SQL Server the literal statement given by the caller runs; otherwise the
 * statements are built from the run-time schema definitions. After a marked step the database is
 * looked at again, and the marker is set to "1" only when the part is found, so a part that did
 * not appear stays due.
 */
#include "exchange/ui/MainWindowSchema.h"

#include "core/datamodule/SchemaDdl.h"
#include "core/datamodule/SchemaDefinitions.h"
#include "core/datamodule/SettingsStore.h"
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
    // The table list is read through the connection, so it has to be open first.
    db.ensureConnected();
    const QStringList tables = db.database().tables(QSql::Tables);
    return tables.contains(table, Qt::CaseInsensitive);
}

// A missing table gives false just as a missing column does; the caller cannot tell the two apart.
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

// The lookup goes by the table's exact name and takes the first match, so it serves one added
// column for each table. An unknown table gives an empty definition.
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

// The server gets the statement as the system writes it; the local file the same column from
// the schema definitions, declared with its collation.
void addColumn(TVelmoraDB& db, const QString& table, const QString& serverStatement)
{
    if (db.isSqlServer())
        RunSQL(serverStatement);
    else
        RunSQL(SchemaDdl::addColumnSql(table, runTimeColumn(table).column));
}

// An unwritten marker reads as "0", which means the step is still to be done.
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

    // This column has no marker, so its presence is looked up at each call.
    if (!columnExists(db, QStringLiteral("ODALAR"), QStringLiteral("MINIBARDURUM")))
        addColumn(db, QStringLiteral("ODALAR"), QStringLiteral("ALTER TABLE ODALAR ADD MINIBARDURUM NVARCHAR(10)"));

    if (markerDue(Section, ScinMarker)) {
        if (!columnExists(db, QStringLiteral("RES"), QStringLiteral("SCIN")))
            addColumn(db, QStringLiteral("RES"), QStringLiteral("ALTER TABLE RES ADD SCIN SMALLINT"));
        // Looked up again rather than assumed, which also marks a column that was there before.
        if (columnExists(db, QStringLiteral("RES"), QStringLiteral("SCIN")))
            SetConfig(Section, ScinMarker, QStringLiteral("1"));
    }

    addTable(Section, SantralcinMarker, QStringLiteral("SANTRALCIN"),
             QStringLiteral("CREATE TABLE [dbo].[SANTRALCIN]([KNO] [int] NOT NULL,[ODANO] [nvarchar](15) NULL,"
                            "[MADI] [nvarchar](50) NULL,[UYRUK]   nvarchar(10) NULL ) ON [PRIMARY]"));
}

void addTable(const QString& section, const QString& marker, const QString& table, const QString& serverStatement)
{
    if (!FSDM)
        return;
    TVelmoraDB& db = FSDM->DB;
    if (!markerDue(section, marker))
        return;
    if (!tableExists(db, table)) {
        if (db.isSqlServer()) {
            RunSQL(serverStatement);
        } else {
            // One definition can give several statements, which run in the order they are
            // returned.
            for (const QString& statement : SchemaDdl::createTableStatements(runTimeTable(table)))
                RunSQL(statement);
        }
    }
    // Covers both a table just created and one found at the start.
    if (tableExists(db, table))
        SetConfig(section, marker, QStringLiteral("1"));
}

} // namespace velmora::MainWindowSchema
