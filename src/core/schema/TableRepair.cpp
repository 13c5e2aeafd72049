// Repair of the tables behind datasets, whole table-schema modules, and the schema of a new
// company database on SQL Server.
#include "core/schema/SchemaInstaller.h"

#include "core/data/SqlDialect.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/TableUpkeep.h"
#include "core/schema/SchemaDdl.h"
#include "core/feedback/WaitStatus.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"

#include <memory>

namespace velmora {
namespace {

// A dataset without a connection is given the main one and keeps it, so its later opens reach the
// same database that was repaired here.
TVelmoraDB& dataSetConnection(TDDSet& dataSet)
{
    if (TVelmoraDB* db = dataSet.db())
        return *db;
    TVelmoraDB& db = InstallerConnection(nullptr);
    dataSet.setDB(&db);
    return db;
}

// The definition a missing table is created with: its key column only, closing the table. One
// T-SQL text; the local file's translator gives it its own form.
QString keyColumnDefinition(const DataField& key)
{
    const QString name = SqlDialect::tsql().quoteIdentifier(key.fieldName());
    const QString end = QStringLiteral(" ) ON [PRIMARY] ");
    switch (key.kind()) {
    case FieldKind::Guid:
        // This text carries its own ending: after "newid(" the brackets close the call, the
        // default and then the table, so end must not be added.
        return name + QStringLiteral(" [uniqueidentifier] NOT NULL DEFAULT (newid())) ON [PRIMARY] ");
    case FieldKind::Integer:
        return name + QStringLiteral(" INT NOT NULL") + end;
    case FieldKind::SmallInt:
        return name + QStringLiteral(" SMALLINT NOT NULL") + end;
    case FieldKind::AutoInc:
        return name + QStringLiteral(" INT IDENTITY(1,1) NOT NULL") + end;
    case FieldKind::Date:
    case FieldKind::DateTime:
        return name + QStringLiteral(" DATETIME NOT NULL") + end;
    case FieldKind::String:
    case FieldKind::WideString:
        // A key KOD of size 20 becomes [KOD] NVARCHAR(20) NOT NULL ) ON [PRIMARY].
        return name + QStringLiteral(" NVARCHAR(%1) NOT NULL").arg(key.size()) + end;
    default:
        // An empty text tells CheckDataSetTable that this kind cannot serve as a key, and it then
        // skips creating the table.
        return QString();
    }
}

FieldKind fieldKindOf(const ColumnDef& column)
{
    switch (column.type) {
    case ColumnType::Int:
        // The difference matters in CheckDataSetTable: an Integer key has its SAYACLAR counter
        // reseeded, while an AutoInc key is numbered by the database and has no such step.
        return column.identity ? FieldKind::AutoInc : FieldKind::Integer;
    case ColumnType::TinyInt:
        return FieldKind::Word;
    case ColumnType::SmallInt:
        return FieldKind::SmallInt;
    case ColumnType::BigInt:
        return FieldKind::LargeInt;
    case ColumnType::Float:
        return FieldKind::Float;
    case ColumnType::Bit:
        return FieldKind::Boolean;
    case ColumnType::VarChar:
        return FieldKind::String;
    case ColumnType::NVarChar:
        return FieldKind::WideString;
    case ColumnType::NText:
        return FieldKind::WideMemo;
    case ColumnType::DateTime:
        return FieldKind::DateTime;
    }
    return FieldKind::WideString;
}

// The dataset of a table-schema module: the table name and a persistent field per column.
std::unique_ptr<TDDSet> tableDataSet(const TableDef& table, TVelmoraDB& db)
{
    auto dataSet = std::make_unique<TDDSet>(&db);
    dataSet->setName(QLatin1Char('T') + table.name);
    dataSet->eTableName = table.name;
    // The order of the columns is kept because CheckDataSetTable takes field 0 as the key, so a
    // definition must list its key column first.
    for (const ColumnDef& column : table.columns)
        dataSet->addField(column.name, fieldKindOf(column), column.size);
    return dataSet;
}

} // namespace

void AddMissingColumns(TDDSet& dataSet)
{
    TVelmoraDB& db = dataSetConnection(dataSet);
    // T-SQL for both: the local file's translator numbers an identity column with a trigger.
    const SqlDialect dialect = SqlDialect::tsql();
    const QString table = dataSet.TableNameFind();
    TDDSet probe(&db);
    probe.eTableName = table;
    // A condition that is never true fetches no rows but still yields the table's columns, which
    // is all the comparison needs.
    probe.eFilter = QStringLiteral("1=0");
    probe.open();
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const DataField& f = dataSet.field(i);
        if (!f.isData() || probe.findField(f.fieldName()))
            continue;
        const QString type = TableUpkeep::columnTypeForField(f.kind(), f.size(), dialect);
        if (type.isEmpty()) {
            ShowMsg(Translate(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :")) + f.fieldName());
            continue;
        }
        // The result is not used: a failed addition is reported and the loop goes on with the
        // remaining fields.
        RunSchemaStatement(db, TableUpkeep::addColumnSql(table, f.fieldName(), type, dialect), true);
    }
    // Opened only after the loop, so that the columns just added are there when the dataset reads
    // its table.
    dataSet.open();
}

void CheckDataSetTable(TDDSet& dataSet)
{
    try {
        dataSet.close();
        dataSet.setCommandText(QString());
        const QString table = dataSet.TableNameFind();
        // Without persistent fields there is no field 0 to take a key from, so nothing is done to
        // the database.
        if (!dataSet.hasPersistentFields() || table.isEmpty())
            return;
        WaitStatus::instance().show(table + QStringLiteral(" is checked now..."));
        TVelmoraDB& db = dataSetConnection(dataSet);
        const DataField& key = dataSet.field(0);
        const QString definition = keyColumnDefinition(key);
        if (!definition.isEmpty())
            CreateTableIfMissing(table, key.fieldName(), definition, &db);
        // The table must exist by now, as the new seed comes from its keys. A counter left at 40
        // beside a largest key of 57 would hand out numbers already in use.
        if (key.kind() == FieldKind::Integer) {
            // The counter is seeded again from the largest key in the table.
            db.executeStatement(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME]=?"), {table});
            dataSet.SayacBul();
        }
        const QString filter = dataSet.eFilter;
        // OpenFix is run for the table's structure, not its rows, so the filter lets none through.
        // The caller's own filter is put back after the close.
        dataSet.eFilter = QStringLiteral("1=0");
        dataSet.OpenFix();
        dataSet.close();
        dataSet.eFilter = filter;
    } catch (const AppError& e) {
        // The error stops here, so a caller working through several tables goes on to the next
        // one.
        ShowMsg(e.message());
    }
}

void InstallTableModule(const QList<TableDef>& tables, TVelmoraDB* dbArg)
{
    TVelmoraDB& db = InstallerConnection(dbArg);
    for (const TableDef& table : tables) {
        try {
            // The whole definition has to come first: CheckDataSetTable alone would make a missing
            // table with just its key column. A failure is shown, and the repair below still runs
            // for that table.
            if (!TableExistsOn(db, table.name)) {
                for (const QString& sql : SchemaDdl::createTableStatements(table))
                    db.executeStatement(sql);
            }
        } catch (const AppError& e) {
            ShowMsg(e.message());
        }
        const std::unique_ptr<TDDSet> dataSet = tableDataSet(table, db);
        CheckDataSetTable(*dataSet);
        // Installed only after the table's own round, so the procedure follows the creation and
        // repair of SAYACLAR.
        if (table.name.toUpper() == QLatin1String("SAYACLAR"))
            InstallCounterProcedure(&db);
    }
    // Closes the status that CheckDataSetTable shows for the tables and leaves open between them.
    WaitStatus::instance().close();
}

bool ServerDatabaseExists(TVelmoraDB& master, const QString& name)
{
    // Database names are unique on a server, so the query gives either no row or one.
    return master.execute(QStringLiteral("SELECT * FROM master.dbo.sysdatabases WHERE name=") + SqlDialect::quoteText(name))
               .rows.size()
        == 1;
}

void CreateServerDatabase(TVelmoraDB& master, const QString& name)
{
    const SqlDialect server = SqlDialect::tsql();
    // DDL takes no bound name, hence the quoting. The two statements run in this order because
    // ALTER needs the database to exist; if CREATE raises, ALTER is not sent.
    master.executeStatement(QStringLiteral("CREATE DATABASE ") + server.quoteIdentifier(name)
                            + QStringLiteral(" COLLATE Turkish_CI_AS "));
    master.executeStatement(QStringLiteral("ALTER  DATABASE ") + server.quoteIdentifier(name)
                            + QStringLiteral("  SET RECOVERY SIMPLE   "));
}

void InstallCompanySchema(TVelmoraDB& db, TDDSet& counters, TDDSet& config)
{
    // These two datasets work on the connection they carry, or on the main one if they have none;
    // db is passed only to the two modules. The caller must therefore have set both to db for
    // everything to land in one database. The counters go first because repairing a table with an
    // integer key deletes from SAYACLAR.
    CheckDataSetTable(counters);
    CheckDataSetTable(config);
    InstallTableModule(frameworkTables(), &db);
    InstallTableModule(frontOfficeTables(), &db);
}

void RecordCompanyDatabase(TVelmoraDB& db, const QString& company, const QString& connectionString)
{
    const QString table = db.dialect().tableOfDatabase(QStringLiteral("RAVUVIRIVA.DBO.SIRKETLER"));
    // Each call inserts a row without looking for an earlier one of the same company.
    db.executeStatement(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (SIRKETADI,SIRKETCS) VALUES (?,?)"),
                        {company, connectionString});
}

} // namespace velmora
