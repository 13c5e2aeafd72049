/*
 * Hands out running numbers from the table SAYACLAR, in two ways. drawNumber moves an existing row
 * on with a single statement and gives NULL when there is none. nextId creates the row when
 * needed: on SQL Server by calling the stored procedure through callText, on the local file by
 * running sqliteNextId inside a transaction or savepoint. Both keep in SIRANO the number to hand
 * out next, not the last one used.
 */
#include "core/data/CounterProcedure.h"

#include "core/data/SqlDialect.h"
#include "core/data/TVelmoraDB.h"
#include "platform/ErrorLogSink.h"
#include "platform/Errors.h"

namespace velmora::CounterProcedure {
namespace {

// The table as the catalogue names it: without brackets and the dbo schema.
QString bareName(QString table)
{
    // Used for looking the table up in the SQLite catalogue: "[dbo].[T]" loses the schema, then
    // the brackets, and becomes T.
    table = table.trimmed();
    for (const QLatin1String prefix : {QLatin1String("[dbo]."), QLatin1String("dbo.")}) {
        if (table.startsWith(prefix, Qt::CaseInsensitive))
            table = table.mid(prefix.size());
    }
    if (table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')))
        table = table.mid(1, table.size() - 2);
    return table;
}

// Takes several statements, so it relies on nextId having opened a transaction or savepoint around
// it.
int sqliteNextId(TVelmoraDB& db, const QString& table, const QString& field)
{
    const SqlDialect d = db.dialect();
    // RETURNING sees the row after the update, hence the - 1: a stored 7 becomes 8 and 7 is
    // returned. A NULL number stays NULL when 1 is added, so it looks the same here as a missing
    // row.
    const QVariant counted = db.scalar(
        QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = ? RETURNING SIRANO - 1"), {table});
    if (!counted.isNull())
        return counted.toInt();
    const QString bare = bareName(table);
    // sqlite_master is compared without regard to case, as SQLite itself treats table names. A
    // view counts too, since MAX can be read from it.
    const bool tableExists = !bare.isEmpty()
        && !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                     "AND name = ? COLLATE NOCASE"),
                      {bare})
                .isNull();
    int id = 1;
    if (!field.isEmpty() && tableExists) {
        // MAX over an empty table is NULL, which gives id 1. With a largest value of 41 the id is
        // 42 and the row is written as 43.
        const QVariant largest = db.scalar(QStringLiteral("SELECT MAX(") + d.quoteIdentifier(field)
                                           + QStringLiteral(") FROM ") + d.quoteIdentifier(bare));
        id = (largest.isNull() ? 0 : largest.toInt()) + 1;
    }
    // A row with a NULL number is replaced, so the table never holds two rows for a name.
    db.executeStatement(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME = ?"), {table});
    // The row is stored under the name as passed in, not the bare name, because the UPDATE at the
    // top searches for that same text.
    db.executeStatement(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?)"), {table, id + 1});
    return id;
}

} // namespace

QVariant drawNumber(TVelmoraDB& db, const QString& name)
{
    return db.scalar(nextCounterText(db.dialect()), {name});
}

QString nextCounterText(const SqlDialect& dialect)
{
    // DELETED holds the row as it was before the update, so the number comes out without a
    // subtraction.
    if (dialect.isSqlServer())
        return QStringLiteral("UPDATE SAYACLAR WITH (UPDLOCK, HOLDLOCK) SET SIRANO = ISNULL(SIRANO, 1) + 1 "
                              "OUTPUT ISNULL(DELETED.SIRANO, 1) WHERE [TABLENAME] = ?");
    // SQLite returns the updated row instead: NULL counts as 1, is stored as 2, and 2 - 1 gives 1.
    return QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 1) + 1 WHERE TABLENAME = ? "
                          "RETURNING SIRANO - 1");
}

QString callText(const QString& table, const QString& field)
{
    // The last SELECT turns the output parameter into a result row, which is what scalar reads in
    // nextId.
    return QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 ") + SqlDialect::quoteText(table) + QLatin1Char(',')
        + SqlDialect::quoteText(field) + QStringLiteral(", @ID OUTPUT\rSELECT @ID");
}

int nextId(TVelmoraDB& db, const QString& table, const QString& field)
{
    db.ensureConnected();
    if (db.isSqlServer()) {
        const QVariant id = db.scalar(callText(table, field));
        if (id.isNull())
            throw AppError(QStringLiteral("SPREADID2 bir numara vermedi: %1").arg(table));
        return id.toInt();
    }
    // SQLite refuses BEGIN inside an open transaction. The savepoint lets a failure here be undone
    // without losing the caller's earlier work.
    const bool nested = db.inTransaction();
    if (nested)
        db.executeStatement(QStringLiteral("SAVEPOINT SPREADID2"));
    else
        db.beginTransaction();
    try {
        const int id = sqliteNextId(db, table, field);
        // Releasing the savepoint does not commit. If the caller later rolls back, the number
        // drawn goes back as well.
        if (nested)
            db.executeStatement(QStringLiteral("RELEASE SPREADID2"));
        else
            db.commitTransaction();
        return id;
    } catch (...) {
        try {
            if (nested) {
                // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be
                // released too.
                db.executeStatement(QStringLiteral("ROLLBACK TO SPREADID2"));
                db.executeStatement(QStringLiteral("RELEASE SPREADID2"));
            } else if (db.inTransaction()) {
                db.rollbackTransaction();
            }
        } catch (const std::exception& e) {
            // The first error is the one the caller needs; the failed rollback goes to the log.
            ErrorLogSink::log(QString::fromUtf8(e.what()));
        }
        // The inner handler has ended by now, so this rethrows the first error and not that of the
        // rollback.
        throw;
    }
}

} // namespace velmora::CounterProcedure
