/*
 * Runs a statement on the connection and keeps a SELECT's rows in a single row source, emptied
 * before each run so that a failure leaves no old rows.
 */
#include "reports/text/SqlReportQuery.h"

#include "platform/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

bool SqlReportQuery::isSelect(const QString& statement)
{
    // The match is case-sensitive: "(SELECT" is opened, "select" is only executed.
    const qsizetype at = statement.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

void SqlReportQuery::RunSQL(const QString& statement)
{
    m_rows.clear();
    QSqlQuery query(m_database);
    // Has to be set before exec; the rows are walked just once.
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw AppError(query.lastError().text());
    if (isSelect(statement))
        m_rows.load(query);
}

} // namespace velmora
