/*
 * Builds the SQL texts behind the preview grid. PreviewGridFilter and GridOrderText turn the
 * grid's criteria and sort terms into plain texts, the form in which QAdoStatement takes a filter
 * and an order to put around the report's final SQL.
 */
#include "reporttool/PreviewStatements.h"

#include "core/data/StoredStatement.h"
#include "core/datamodule/GridFilterSql.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/Errors.h"

namespace velmora {

QString QAdoStatement(const QString& finalSql, const QString& gridFilter, const QString& gridOrder)
{
    // Carries its own leading blank and stays empty without an order, so it can be appended in
    // either case. Filter "A = 1" with order "B DESC" ends in "WHERE 1=1 AND A = 1  ORDER BY B
    // DESC".
    const QString orderBy = gridOrder.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + gridOrder;
    const QString derived = StoredStatement(finalSql).asDerivedTable();
    if (!gridFilter.isEmpty())
        return derived + QStringLiteral(" WHERE 1=1 AND ") + gridFilter + u' ' + orderBy;
    if (!gridOrder.isEmpty())
        return derived + u' ' + orderBy;
    return finalSql + u' ';
}

// An empty list gives an empty text, which QAdoStatement takes as no order.
QString GridOrderText(const QList<SortTerm>& order)
{
    QStringList parts;
    for (const SortTerm& term : order)
        parts.append(term.descending ? term.field + QStringLiteral(" DESC") : term.field);
    return parts.join(u',');
}

QString PreviewGridFilter(const FilterCriteria& criteria, const DataSet* data, const QHash<QString, QString>& columnFormats)
{
    GridFilterContext context;
    context.guestNameContains = false;
    context.wildcard = criteria.percentWildcard;
    context.midnightIsATime = true;
    // Throwing from the callback abandons the whole filter text. A range names both values, as in
    // '5' - '9'. The two-argument arg() fills both places at once, so a "%2" inside a value stays
    // as typed.
    context.unbuilt = [](const FilterCriterion& criterion) {
        QStringList values;
        for (const QVariant& value : criterion.isRange() ? QVariantList{criterion.first(), criterion.second()}
                                                         : QVariantList{criterion.value})
            values.append(value.toString());
        throw AppError(QStringLiteral("'%1' değeri %2 sütununa uymuyor: süzgeç uygulanmadı.")
                           .arg(values.join(QStringLiteral("' - '")), criterion.fieldName));
    };
    // A field that is found replaces the criterion's spelling of the name with its own. The
    // formats are captured by reference, which holds because the context is used only within this
    // call.
    context.field = [data, &columnFormats](const QString& name) {
        FilterFieldInfo info;
        info.name = name;
        if (const DataField* field = data ? data->findField(name) : nullptr) {
            info.name = field->fieldName();
            info.kind = field->kind();
            info.displayFormat = field->displayFormat();
        }
        if (info.displayFormat.isEmpty())
            info.displayFormat = columnFormats.value(name.toUpper());
        return info;
    };
    return GridFilterText(criteria, context);
}

} // namespace velmora
