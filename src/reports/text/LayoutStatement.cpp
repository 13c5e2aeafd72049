#include "reports/text/LayoutStatement.h"

#include "reports/ReportServices.h"

namespace velmora {

bool LayoutStatement::isMarker(const QString& line)
{
    return line.contains(QLatin1String(">>>>>>>>>>>>>>>"));
}

QString LayoutStatement::prepare(const QString& statement, ReportServices& services)
{
    QString sql = statement;
    if (sql.contains(QLatin1String("BUGUN")))
        sql.replace(QLatin1String("BUGUN"), services.SQLProgramDate());
    const QString condition = services.QueryFormExtraCondition();
    if (!condition.isEmpty())
        sql = insertAfterWhere(sql, condition);
    return sql;
}

QString LayoutStatement::insertAfterWhere(const QString& statement, const QString& condition)
{
    const QString insert = condition + QLatin1String(" AND ");
    QString sql = statement;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = sql.indexOf(QLatin1String("WHERE"), from);
        if (at < 0)
            break;
        const qsizetype insertAt = std::min<qsizetype>(at + 6, sql.size());
        sql.insert(insertAt, insert);
        from = insertAt + insert.size();
    }
    return sql;
}

} // namespace velmora
