/*
 * Finds one value in the first row of a result by scanning the column names, with a null QVariant
 * as fallback.
 */
#include "core/login/ResultColumns.h"

namespace velmora {

QVariant FirstRowValue(const QueryResult& result, const QString& column)
{
    if (result.rows.empty())
        return QVariant();
    for (int i = 0; i < result.columns.size(); ++i) {
        if (result.columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return result.rows.front().at(i);
    }
    return QVariant();
}

} // namespace velmora
