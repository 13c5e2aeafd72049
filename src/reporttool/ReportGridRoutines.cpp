/*
 * Prepares the SQL and the names that report grids work with. One group of routines checks a
 * report's SQL, runs it with a small row limit, or wraps it in a filter or a sort; another derives
 * column names and captions from field names. They keep no state: each works on its arguments, and
 * database errors surface as AppError except in TryExecSql, which turns them into false.
 */
#include "reporttool/ReportGridRoutines.h"

#include "core/data/StoredStatement.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/TsqlBatch.h"
#include "core/data/UserCondition.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "reporttool/GridPageSettings.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QRegularExpression>
#include <QUuid>

namespace velmora {

QString gridColumnName(const QString& fieldName)
{
    return QStringLiteral("col") + fieldName;
}

QStringList GetSqlFieldList(const QString& sql, TVelmoraDB& connection)
{
    // Only a report's one statement is read: one behind it would run as well.
    if (const int second = tsql::secondStatementAt(sql); second >= 0)
        throw AppError(QStringLiteral("Rapor SQL'i tek bir komut olmalıdır; ikinci komut çalıştırılmadı: \"%1\"")
                           .arg(sql.mid(second, 40).simplified()));
    // One row is enough because the names come from the result's column information, which does
    // not depend on how many rows there are.
    const QueryResult result
        = connection.readAtMost(QStringLiteral("--- Field listesini getir toplam 1 kayıt\r") + sql, 1);
    QStringList names;
    for (const ColumnInfo& column : result.columns)
        names.append(column.name);
    return names;
}

bool TryExecSql(const QString& sql, TVelmoraDB& connection)
{
    if (tsql::secondStatementAt(sql) >= 0)
        return false;
    try {
        // The row limit is zero since only success matters. Exceptions other than AppError still
        // reach the caller.
        connection.readAtMost(sql, 0);
        return true;
    } catch (const AppError&) {
        return false; // the caller says what failed
    }
}

QUuid NewGuid()
{
    return QUuid::createUuid();
}

QString LookupListStatement(const QString& source, const QString& keyFields, const QString& listFields)
{
    // A query brings its own column list, so keyFields and listFields are not looked at in this
    // case.
    if (StoredStatement(source).isQuery()) {
        StoredStatement(source).requireSingle();
        return source;
    }
    // The names go into the statement as plain text, so each one is checked first. For keys "ID"
    // and list "KOD;AD" the fields become "ID,KOD,AD". With one of the two lists blank, the other
    // is still checked although "*" is selected.
    UserCondition::checkTable(source);
    QStringList fields;
    for (const QString& list : {keyFields, listFields}) {
        for (const QString& field : list.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
            UserCondition::checkColumn(field);
            fields.append(field.trimmed());
        }
    }
    const bool both = !keyFields.trimmed().isEmpty() && !listFields.trimmed().isEmpty();
    return QStringLiteral("SELECT ") + (both ? fields.join(QLatin1Char(',')) : QStringLiteral("*"))
           + QStringLiteral(" FROM ") + source;
}

QString AddFilterToSql(const QString& sql, const ReportFilter* filter)
{
    const QString where = filter ? filter->GetWhere() : QString();
    if (where.isEmpty())
        return sql;
    // The condition goes outside the report's statement, so it sees the result's columns and need
    // not fit into any WHERE, GROUP BY or ORDER BY within.
    return StoredStatement(sql).asDerivedTable() + QStringLiteral(" WHERE %1 ").arg(where);
}

QString AddOrderToSql(const QString& sql, const QString& order)
{
    if (order.isEmpty())
        return sql;
    return StoredStatement(sql).asDerivedTable() + QStringLiteral(" ORDER BY ") + order;
}

QString CaptionFromFieldName(const QString& name)
{
    QString caption;
    caption.reserve(name.size());
    // Shifts ASCII letters by 32 and ignores the locale, so "I" becomes a dotted "i" and letters
    // such as "Ş" stay unchanged.
    const auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
    const auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    for (qsizetype i = 0; i < name.size(); ++i) {
        QChar c = lower(name.at(i));
        // Looks back into name, not caption, where the underscore has already become a blank.
        const bool wordStart = i == 0 || name.at(i - 1) == u' ' || name.at(i - 1) == u'_';
        if (wordStart)
            c = upper(c);
        // In "ILK_" the underscore sits at index 3 of 4, so nothing follows it and it is kept.
        if (c == u'_' && i + 1 < name.size())
            c = u' ';
        caption.append(c);
    }
    return caption;
}

void SetFieldLabelsFromNames(DataSet& source)
{
    for (int i = 0; i < source.fieldCount(); ++i)
        source.field(i).setDisplayLabel(CaptionFromFieldName(source.field(i).fieldName()));
}

void LoadPrintDesign(GridPageSettings& page, const TVlmReportDesigner& definition)
{
    if (definition.PreviewDesign().size() > 10)
        page.fromBytes(definition.PreviewDesign());
}

} // namespace velmora
