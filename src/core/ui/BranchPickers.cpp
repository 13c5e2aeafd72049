#include "core/ui/BranchPickers.h"

#include "core/data/DefaultConnection.h"
#include "core/data/SqlDialect.h"
#include "core/data/TVelmoraDB.h"
#include "core/logs/ErrorLog.h"
#include "core/i18n/Translate.h"
#include "core/ui/SmallDialogPrompter.h"
#include "platform/Errors.h"

#include <QStringList>

namespace velmora {

namespace {

// The first column of every row; a failing query is reported and gives what was read.
QStringList firstColumn(const QString& sql, TVelmoraDB* connection)
{
    QStringList entries;
    try {
        TVelmoraDB& db = connection ? *connection : defaultConnection();
        const QueryResult result = db.execute(sql);
        for (const auto& row : result.rows)
            entries << (row.isEmpty() ? QString() : row.first().toString());
    } catch (const AppError& e) {
        ReportError(Translate(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + e.message());
    }
    return entries;
}

// The entry before its first blank (all of it when it has none).
QString beforeBlank(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

// The entry up to and including its first blank (all of it when it has none).
QString throughBlank(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank + 1);
}

QString between(const QString& text)
{
    return QLatin1Char(',') + text + QLatin1Char(',');
}

// Shows the entries with their ticks; the ticks chosen, nullopt when cancelled.
std::optional<QList<bool>> pick(const QStringList& entries, const QString& current)
{
    QList<bool> checked;
    for (const QString& entry : entries)
        checked << current.contains(between(beforeBlank(entry)));
    return SmallDialogPrompter::instance().pickFromCheckList(entries, checked);
}

} // namespace

QString PickFromCheckList(const QString& sql, const QString& current, TVelmoraDB* connection)
{
    QString working = current;
    working.remove(QLatin1Char(' '));
    if (!working.isEmpty() && !working.startsWith(QLatin1Char(',')))
        working.prepend(QLatin1Char(','));
    const QStringList entries = firstColumn(sql, connection);
    const std::optional<QList<bool>> ticks = pick(entries, working);
    if (!ticks)
        return current;
    QString result;
    for (qsizetype i = 0; i < entries.size() && i < ticks->size(); ++i) {
        if (!ticks->at(i))
            continue;
        if (!result.isEmpty())
            result += QLatin1Char(',');
        result += throughBlank(entries.at(i));
    }
    return result + QLatin1Char(',');
}

QString PickCodeList(const QString& sql, const QString& current, TVelmoraDB* connection)
{
    const QStringList entries = firstColumn(sql, connection);
    const std::optional<QList<bool>> ticks = pick(entries, current);
    if (!ticks)
        return current;
    QString result;
    for (qsizetype i = 0; i < entries.size() && i < ticks->size(); ++i) {
        if (ticks->at(i))
            result += QLatin1Char(',') + beforeBlank(entries.at(i));
    }
    return result.isEmpty() ? result : result + QLatin1Char(',');
}

QString ChooseBranchesSql(const QString& allowedBranches)
{
    const QString comma = SqlDialect::quoteText(QStringLiteral(","));
    QString sql = QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER ");
    if (!allowedBranches.isEmpty())
        sql += QStringLiteral("WHERE CHARINDEX(") + comma + QStringLiteral("+SUBEKODU+") + comma + QLatin1Char(',')
            + SqlDialect::quoteText(allowedBranches) + QStringLiteral(")>0");
    return sql;
}

QString ChooseBranches(const QString& current, const QString& allowedBranches, TVelmoraDB* connection)
{
    return PickCodeList(ChooseBranchesSql(allowedBranches), current, connection);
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
    condition += QStringLiteral(" ISNULL(") + fieldName + QStringLiteral(",'')=''");
}

QString AskName(const QString& title)
{
    return SmallDialogPrompter::instance().askName(title).value_or(QString());
}

} // namespace velmora
