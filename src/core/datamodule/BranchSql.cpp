/*
 * Turns comma lists of branch codes into SQL text and reads the first column of a query into a
 * string list. The three builders only assemble text and open no connection, so the caller runs
 * the result, for instance through FirstColumnEntries. Codes are quoted but not trimmed, and a
 * field name goes in as it stands.
 */
#include "core/datamodule/BranchSql.h"

#include "core/data/DefaultConnection.h"
#include "core/data/SqlDialect.h"
#include "core/data/TVelmoraDB.h"
#include "core/i18n/Translate.h"
#include "core/logs/ErrorLog.h"
#include "platform/Errors.h"

namespace velmora {

QStringList FirstColumnEntries(const QString& sql, TVelmoraDB* connection)
{
    QStringList entries;
    try {
        TVelmoraDB& db = connection ? *connection : defaultConnection();
        const QueryResult result = db.execute(sql);
        for (const auto& row : result.rows)
            entries << (row.isEmpty() ? QString() : row.first().toString());
    } catch (const AppError& e) {
        // The error stops here, so a caller cannot tell a failed query from one without rows by
        // the list alone.
        ReportError(Translate(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + e.message());
    }
    return entries;
}

QString ChooseBranchesSql(const QString& allowedBranches)
{
    // Commas go round the row's code so that only whole codes match: ",1," is not found in
    // ",01,03,", while ",01," is. allowedBranches therefore needs its outer commas too.
    const QString comma = SqlDialect::quoteText(QStringLiteral(","));
    QString sql = QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER ");
    if (!allowedBranches.isEmpty())
        sql += QStringLiteral("WHERE CHARINDEX(") + comma + QStringLiteral("+SUBEKODU+") + comma + QLatin1Char(',')
            + SqlDialect::quoteText(allowedBranches) + QStringLiteral(")>0");
    return sql;
}

QString BranchCodeFilter(const QString& codes)
{
    const QString none = QStringLiteral(" 1=1 ");
    if (codes.trimmed().isEmpty())
        return none;
    QString rest = codes;
    if (rest.startsWith(QLatin1Char(',')))
        rest.remove(0, 1);
    if (rest.endsWith(QLatin1Char(',')))
        rest.chop(1);
    // A lone "," is not blank to the first test but is empty once stripped; without this the IN
    // list would hold ''.
    if (rest.isEmpty())
        return none;
    QStringList quoted;
    for (const QString& code : rest.split(QLatin1Char(',')))
        quoted << SqlDialect::quoteText(code);
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (") + quoted.join(QLatin1Char(','))
        + QStringLiteral(") )) ");
}

void BranchListFieldFilter(const QString& codes, const QString& fieldName, QString& condition)
{
    if (codes.isEmpty()) {
        condition.clear();
        return;
    }
    QString list = codes;
    if (!list.startsWith(QLatin1Char(',')))
        list.prepend(QLatin1Char(','));
    if (!list.endsWith(QLatin1Char(',')))
        list.append(QLatin1Char(','));
    // A lone "," holds no code between two commas.
    const QStringList parts = list.size() < 2 ? QStringList() : list.mid(1, list.size() - 2).split(QLatin1Char(','));
    for (const QString& code : parts) {
        if (!condition.isEmpty())
            condition += QStringLiteral(" OR ");
        condition += QLatin1Char('(') + fieldName + QStringLiteral(" LIKE ")
            + SqlDialect::quoteText(QStringLiteral("%,") + code + QStringLiteral(",%")) + QLatin1Char(')');
    }
    if (!condition.isEmpty())
        condition += QStringLiteral(" OR ");
    // No bracket encloses the whole OR chain, so a caller that joins it with AND must add its own.
    condition += QStringLiteral(" ISNULL(") + fieldName + QStringLiteral(",'')=''");
}

} // namespace velmora
