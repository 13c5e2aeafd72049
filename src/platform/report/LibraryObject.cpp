/*
 * Builds the bracketed expression text for a library object from its attributes. A data field with
 * its data set wins over an expression; a field without a data set falls through to the
 * expression, and one of only spaces counts as none.
 */
#include "platform/report/LibraryObject.h"

namespace velmora::report {

QString LibraryObject::boundValueText() const
{
    const QString field = attribute(QStringLiteral("DataField"));
    QString dataSet = attribute(QStringLiteral("DataSetName"));
    if (dataSet.isEmpty())
        dataSet = attribute(QStringLiteral("DataSet"));
    if (!field.isEmpty() && !dataSet.isEmpty())
        return QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
    const QString expression = attribute(QStringLiteral("Expression")).trimmed();
    if (!expression.isEmpty())
        return QLatin1Char('[') + expression + QLatin1Char(']');
    return QString();
}

} // namespace velmora::report
