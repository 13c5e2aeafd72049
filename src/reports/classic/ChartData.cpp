/*
 * Sorts the columns of a query result into chart axes by field kind and builds the grouped SQL for
 * the chart. Both axis lists use one kind test with opposite answers, so a field lands in exactly
 * one of them, in result order.
 */
#include "reports/classic/ChartData.h"

#include "core/data/StoredStatement.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

#include <QRegularExpression>

namespace velmora::ChartData {

namespace {

bool isYKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::AutoInc:
        return true;
    default:
        return false;
    }
}

QStringList fieldsWhere(const DataSet& result, bool numeric)
{
    QStringList names;
    for (int i = 0; i < result.fieldCount(); ++i) {
        const DataField& field = result.field(i);
        if (isYKind(field.kind()) == numeric)
            names.append(field.fieldName());
    }
    return names;
}

void checkName(const QString& name)
{
    // The names go into the SQL unquoted, so only letters (Turkish ones too), digits, "_", "$" and
    // "#" pass; an empty name or "NET TUTAR" throws.
    static const QRegularExpression pattern(QStringLiteral("^[\\w$#]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (!pattern.match(name).hasMatch())
        throw AppError(QStringLiteral("Alan adı hatalı: %1").arg(name));
}

} // namespace

QStringList yFields(const DataSet& result)
{
    return fieldsWhere(result, true);
}

QStringList xFields(const DataSet& result)
{
    return fieldsWhere(result, false);
}

bool isDateTimeField(const DataSet& result, const QString& field)
{
    const DataField* found = result.findField(field);
    return found && found->kind() == FieldKind::DateTime;
}

QString summarySql(const QString& statement, const QString& xField, const QString& yField)
{
    checkName(xField);
    checkName(yField);
    StoredStatement(statement).requireSingle();
    const QString sql = StoredStatement(statement).removeOrder().text();
    // SEHIR and TUTAR give "SELECT SEHIR,SUM(TUTAR) AS TUTAR FROM (...) AS TBL1 GROUP BY SEHIR".
    // The three values must go in through one arg call: chained calls would also replace a "%1"
    // inside the statement, as in LIKE '%1'.
    return QStringLiteral("SELECT %1,SUM(%2) AS %2 FROM (%3) AS TBL1 GROUP BY %1").arg(xField, yField, sql);
}

} // namespace velmora::ChartData
