/*
 * Checks and completes the editor's SQL in a fixed order, so that the field list is read only from
 * a single statement on an existing connection.
 */
#include "reporttool/ReportDesignQuery.h"

#include "core/data/TsqlBatch.h"
#include "platform/Errors.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/TVlmReportDesigner.h"

namespace velmora {

ReportDesignQuery ReportDesignQuery::prepare(const QString& editorText, const TVlmReportDesigner& definition)
{
    ReportDesignQuery query;
    query.sql = TVlmReportDesigner::ReplaceBugun(editorText);
    // Returns before the connection check, so an empty editor raises nothing even without a
    // connection.
    if (query.sql.trimmed().isEmpty())
        return query;
    if (!definition.Cnn())
        throw AppError(QStringLiteral("Rapor bağlantısı tanımlı değil."));
    // The offset is 0 or more when a second statement exists; up to 40 characters from there are
    // quoted in the message.
    if (const int second = tsql::secondStatementAt(query.sql); second >= 0)
        throw AppError(QStringLiteral("Rapor SQL'i tek bir komut olmalıdır; ikinci komut çalıştırılmadı: \"%1\"")
                           .arg(query.sql.mid(second, 40).simplified()));
    query.fields = GetSqlFieldList(query.sql, *definition.Cnn());
    // value(0) gives an empty text when there are no fields.
    query.keyField = query.fields.value(0);
    for (const QString& f : query.fields)
        if (f.compare(definition.KeyFields(), Qt::CaseInsensitive) == 0)
            query.keyField = f;
    return query;
}

} // namespace velmora
