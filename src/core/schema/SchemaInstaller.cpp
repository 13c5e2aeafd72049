/*
 * Installs views, functions, procedures, tables and columns that a database lacks. The three
 * Install functions for stored objects meet in installDbObject(), which checks a settings marker,
 * has DbObjectStatements() write a drop and a create statement, runs both as one unit and then
 * sets the marker. Added columns use the same marker scheme under another section, while tables
 * are looked for in the database itself. A null connection argument means the default connection
 * throughout. Errors are handled in two ways: stored objects and RunSchemaStatement() report or
 * trace them, CreateTableIfMissing() throws.
 */
#include "core/schema/SchemaInstaller.h"

#include "core/data/DefaultConnection.h"
#include "core/data/SqlDialect.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/logs/ErrorLog.h"
#include "core/schema/SchemaDdl.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/settings/SettingsSeams.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/WaitStatus.h"
#include "core/feedback/StatusOutput.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace velmora {
namespace {

// Markers are found again by section and key text, so changing one of these section names makes
// finished steps look undone and run again.
const QString UpdateSection = QStringLiteral("Guncelleme");
const QString NewColumnsSection = QStringLiteral("Guncelleme YeniAlanlar");
const QString CrLf = QStringLiteral("\r\n");

bool technicalMessagesOn()
{
    return GetPcConfig(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                       QStringLiteral("0"))
        == QLatin1String("1");
}

// A marker that was never written reads as "0" through the default; any other value counts as set.
bool markerSet(const QString& section, const QString& key)
{
    return GetConfig(section, key, QStringLiteral("0")) != QLatin1String("0");
}

// A name as an N'..' literal in its bracketed form, for OBJECT_ID.
QString objectNameLiteral(const QString& quotedName)
{
    return QLatin1Char('N') + SqlDialect::quoteText(quotedName);
}

// Does nothing when the marker for this name and version is set. A failed install is reported or
// traced and not thrown, so the caller goes on without the object and gets no sign of it.
void installDbObject(DbObjectKind kind, const QString& version, const QString& name, const QString& body,
                     bool reportErrors, bool dropFirst, TVelmoraDB* dbArg)
{
    TVelmoraDB& db = InstallerConnection(dbArg);
    // Leaving before the marker is touched means a database without stored objects never records
    // an install that did not happen.
    if (!db.dialect().supports(DatabaseFeature::StoredObjects))
        return;
    // The version is part of the key: name SPREADID2 with version "3" gives "SPREADID2 3
    // Olusturuldu". Raising the version therefore makes a marker not yet set, and the object is
    // built again.
    const QString marker = name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
    if (markerSet(UpdateSection, marker))
        return;
    const QString user = settingsSeams().userCode();
    const QString text = body + DbObjectVersionComment(kind, version, user, Clock::instance().now());
    WaitStatus::instance().show(name + QStringLiteral(" is being created..."));
    const QStringList statements = DbObjectStatements(kind, name, text, dropFirst);
    const bool report = reportErrors || technicalMessagesOn();
    bool created = false;
    try {
        // The old version goes only when the new one takes its place.
        runAtomically(db, QStringLiteral("INSTALLOBJECT"), [&] {
            // The first statement is empty when no drop was asked for. Drop and create are sent
            // separately because T-SQL wants CREATE VIEW, FUNCTION or PROCEDURE to be the first
            // statement of its batch.
            if (!statements.at(0).isEmpty())
                db.executeStatement(statements.at(0));
            db.executeStatement(statements.at(1));
        });
        // Reached only when the atomic block came back without an exception.
        created = true;
    } catch (const AppError& e) {
        const QString message = e.message() + QLatin1Char(' ') + statements.at(1);
        if (report)
            ReportError(message);
        else
            TraceSQL(QStringLiteral("***********************          Hata : ") + message, true);
    }
    // The marker follows success only, so a failed install is tried again at the next call.
    if (created)
        SetConfig(UpdateSection, marker, QStringLiteral("1"));
    if (kind == DbObjectKind::Function)
        WaitStatus::instance().close();
}

} // namespace

TVelmoraDB& InstallerConnection(TVelmoraDB* db)
{
    return db ? *db : defaultConnection();
}

// Only AppError is turned into false; any other exception passes through. The SQL text goes into
// the message in both branches, so a failure can be traced to its statement.
bool RunSchemaStatement(TVelmoraDB& db, const QString& sql, bool report)
{
    try {
        db.executeStatement(sql);
        return true;
    } catch (const AppError& e) {
        if (report)
            ReportError(e.message() + QLatin1Char(' ') + sql);
        else
            TraceSQL(QStringLiteral("***********************          Hata : ") + e.message() + QLatin1Char('\r') + sql,
                     true);
    }
    return false;
}

QString DbObjectVersionComment(DbObjectKind kind, const QString& version, const QString& user, const QDateTime& at)
{
    const QString created = kind == DbObjectKind::Procedure ? QStringLiteral(" Created by ")
                                                            : QStringLiteral("  Created by ");
    return CrLf + CrLf + QStringLiteral("/* Ver No:") + version + created + user + QStringLiteral(" at ")
        + formatDateTime(at) + QStringLiteral(" */");
}

// The result holds two entries in fixed places, the drop at 0 and the create at 1, and
// installDbObject() reads them by position. Without dropFirst the drop is an empty string, not a
// missing entry. A view ignores dropFirst and gets its drop statement regardless.
QStringList DbObjectStatements(DbObjectKind kind, const QString& name, const QString& body, bool dropFirst)
{
    const QString quoted = SqlDialect::tsql().quoteIdentifier(name);
    switch (kind) {
    case DbObjectKind::View:
        return {QStringLiteral("IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(")
                    + objectNameLiteral(quoted) + QStringLiteral(")) \r DROP VIEW ") + quoted,
                QStringLiteral(" CREATE VIEW ") + quoted + QStringLiteral(" AS ") + CrLf + body};
    case DbObjectKind::Function:
        return {dropFirst ? QStringLiteral("IF OBJECT_ID(") + objectNameLiteral(quoted)
                                + QStringLiteral(") IS NOT NULL DROP FUNCTION ") + quoted
                          : QString(),
                QStringLiteral(" CREATE FUNCTION ") + quoted + QStringLiteral("  ") + CrLf + body};
    // Unlike views and functions, a procedure is bound to the dbo schema, both in the OBJECT_ID
    // test and in the CREATE: SPREADID2 becomes [dbo].[SPREADID2].
    case DbObjectKind::Procedure: {
        const QString full = QStringLiteral("[dbo].") + quoted;
        return {dropFirst ? QStringLiteral("IF OBJECT_ID(") + objectNameLiteral(full)
                                + QStringLiteral(") IS NOT NULL DROP PROCEDURE ") + full
                          : QString(),
                QStringLiteral(" CREATE  PROCEDURE ") + full + QStringLiteral("  ") + CrLf + body};
    }
    }
    // A new kind needs its own case above, because installDbObject() reads entries 0 and 1 and
    // this list has none.
    return {};
}

void InstallView(const QString& version, const QString& name, const QString& body, bool reportErrors,
                 TVelmoraDB* db)
{
    installDbObject(DbObjectKind::View, version, name, body, reportErrors, true, db);
}

void InstallFunction(const QString& version, const QString& name, const QString& body, bool reportErrors,
                     bool dropFirst, TVelmoraDB* db)
{
    installDbObject(DbObjectKind::Function, version, name, body, reportErrors, dropFirst, db);
}

void InstallProcedure(const QString& version, const QString& name, const QString& body, bool reportErrors,
                      bool dropFirst, TVelmoraDB* db)
{
    installDbObject(DbObjectKind::Procedure, version, name, body, reportErrors, dropFirst, db);
}

// The connection's component name is part of the version, so connections with different names keep
// separate markers and each gets the procedure. Errors are only traced unless technical messages
// are switched on.
void InstallCounterProcedure(TVelmoraDB* db)
{
    TVelmoraDB& connection = InstallerConnection(db);
    InstallProcedure(QStringLiteral("2 ") + connection.componentName(), QStringLiteral("SPREADID2"),
                     CounterProcedureBody(), false, true, &connection);
}

// SAYACLAR holds the next free number per table. With SIRANO at 7 the caller gets 7 and the row
// moves to 8. With no row and a highest field value of 41, the caller gets 42 and the new row
// holds 43; without a field name or an existing table, counting starts at 1. @NEWID must come in
// as NULL, since an UPDATE that finds no row leaves it as it was and the NULL test decides on it.
QString CounterProcedureBody()
{
    // The UPDATE reads the number and moves the row on in one statement, so two workstations
    // never get the same id. A row whose number is NULL is replaced, never doubled.
    const QStringList lines = {
        QStringLiteral("@TNAME nvarchar(255),@FIELDNAME NVARCHAR(50) = '' , @NEWID int OUTPUT"),
        QStringLiteral("AS"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  SET NOCOUNT ON"),
        QStringLiteral("  DECLARE @SQL nvarchar(4000)"),
        QStringLiteral("  DECLARE @OUTVALUE int"),
        QStringLiteral("  UPDATE SAYACLAR SET @NEWID = SIRANO, SIRANO = SIRANO + 1 WHERE TABLENAME = @TNAME"),
        QStringLiteral("  IF @NEWID IS NULL"),
        QStringLiteral("  BEGIN"),
        QStringLiteral("    IF ISNULL(@FIELDNAME, '') = '' OR OBJECT_ID(@TNAME) IS NULL"),
        QStringLiteral("      SET @NEWID = 1"),
        QStringLiteral("    ELSE"),
        QStringLiteral("    BEGIN"),
        QStringLiteral("      SET @SQL = N'SELECT @OUTVALUE_OUT = MAX(' + QUOTENAME(@FIELDNAME) + N') FROM ' + @TNAME"),
        QStringLiteral("      EXEC sp_executesql @SQL, N'@OUTVALUE_OUT int OUTPUT', @OUTVALUE_OUT = @OUTVALUE OUTPUT"),
        QStringLiteral("      SET @NEWID = ISNULL(@OUTVALUE, 0) + 1"),
        QStringLiteral("    END"),
        QStringLiteral("    DELETE FROM SAYACLAR WHERE TABLENAME = @TNAME"),
        QStringLiteral("    INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (@TNAME, @NEWID + 1)"),
        QStringLiteral("  END"),
        QStringLiteral("END"),
    };
    return lines.join(CrLf);
}

void CreateTableIfMissing(const QString& table, const QString& keyColumn, const QString& columnDefs, TVelmoraDB* dbArg)
{
    TVelmoraDB& db = InstallerConnection(dbArg);
    // Each statement asks the catalogue itself (IF NOT EXISTS), so a failure is a real one.
    for (const QString& sql : db.dialect().createTableIfMissingStatements(table, keyColumn, columnDefs)) {
        try {
            db.executeStatement(sql);
        } catch (const AppError& e) {
            // Rethrown with its SQL, which also ends the loop, so later statements do not run on a
            // table that was not made.
            throw AppError(e.message() + QLatin1Char('\n') + sql);
        }
    }
}

namespace {

// Creates the named framework tables that are missing, from their definitions.
void createFrameworkTables(TVelmoraDB& db, const QStringList& names)
{
    // Each name must be one that findTable() knows, since its result is dereferenced at once.
    for (const QString& name : names)
        SchemaUpkeep::ensureTable(db, *SchemaUpkeep::findTable(name));
}

} // namespace

void CreateStartupTables()
{
    createFrameworkTables(InstallerConnection(nullptr), {QStringLiteral("ERISIM"), QStringLiteral("OTEL")});
}

void CreateMenuTables()
{
    TVelmoraDB& db = InstallerConnection(nullptr);
    // A database whose dialect has no menu tables is left as it is, without an error.
    if (db.dialect().supports(DatabaseFeature::MenuTables))
        createFrameworkTables(db, {QStringLiteral("TDMENU"), QStringLiteral("TDCONNSTR")});
}

bool TableExists(const QString& table)
{
    return TableExistsOn(InstallerConnection(nullptr), table);
}

bool TableExistsOn(TVelmoraDB& db, const QString& table)
{
    return db.tableExists(table);
}

// For table RES and column SCIN the marker is "RES SCIN Eklendi". It names neither type nor size,
// so a later change to the column's definition is not applied where the marker is already set.
void AddColumnIfMissing(const QString& table, const ColumnDef& column)
{
    const QString marker = table + QLatin1Char(' ') + column.name + QStringLiteral(" Eklendi");
    if (markerSet(NewColumnsSection, marker))
        return;
    // The column comes before its marker: if this call throws, the marker stays unset and the next
    // call tries again.
    SchemaUpkeep::ensureColumns(InstallerConnection(nullptr), table, {column});
    SetConfig(NewColumnsSection, marker, QStringLiteral("1"));
}

} // namespace velmora
