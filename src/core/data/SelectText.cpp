/*
 * Joins the parts of a SELECT in the order SQL needs its clauses. The limit goes to both topClause
 * and limitClause, of which the dialect fills at most one; text that is not a limit raises
 * AppError there.
 */
#include "core/data/SelectText.h"

namespace velmora {

QString SelectText(const SelectParts& parts, const SqlDialect& dialect)
{
    QString sql = parts.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    sql += dialect.topClause(parts.top);
    sql += parts.columns.isEmpty() ? QStringLiteral(" *") : parts.columns;
    sql += QStringLiteral(" FROM ") + parts.table;
    if (parts.readHint)
        sql += dialect.readHint();

    // The plain where text is used only when no condition is left after the blank ones are
    // dropped; the two are not combined.
    QStringList where;
    for (const QString& condition : parts.conditions)
        if (!condition.trimmed().isEmpty())
            where.append(QStringLiteral(" (") + condition + QStringLiteral(") "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE (") + where.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    else if (!parts.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + parts.where;

    if (!parts.order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + parts.order + QLatin1Char(' ');
    sql += dialect.limitClause(parts.top);
    return sql;
}

} // namespace velmora
