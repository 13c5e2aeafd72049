/*
 * Flattens query rows into strings, so a test can compare a whole result with a list literal.
 */
#include "support/RowsAsText.h"

#include "core/data/TVelmoraDB.h"

#include <QDateTime>

namespace velmora::test {

QStringList rowsAsText(TVelmoraDB& db, const QString& sql, const QVariantList& values)
{
    QStringList rows;
    for (const auto& row : db.execute(sql, values).rows) {
        QStringList cells;
        for (const QVariant& v : row) {
            // NULL is tested first, since a null value would otherwise turn into an empty text and
            // look like an empty string. A row of 5, NULL and "a" gives "5|NULL|a".
            cells << (v.isNull()                                ? QStringLiteral("NULL")
                      : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                           : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace velmora::test
