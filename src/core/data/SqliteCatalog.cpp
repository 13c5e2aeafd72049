/*
 * Looks a table's columns up in a map keyed by the upper-cased name, and on a miss reads them from
 * SQLite and stores them. The returned pointer leads into that map, so use it before the map
 * changes again.
 */
#include "core/data/SqliteCatalog.h"

#include "core/data/TsqlEmitter.h"

#include <QSqlQuery>

namespace velmora {

const tsql::TableColumns* SqliteCatalog::columns(const QString& table)
{
    const QString key = table.toUpper();
    const auto found = m_tables.constFind(key);
    if (found != m_tables.constEnd())
        return &*found;
    tsql::TableColumns columns;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("PRAGMA table_info(") + tsql::quoteName(table) + QLatin1Char(')')))
            return nullptr;
        while (query.next()) {
            const QString name = query.value(1).toString();
            columns.names.append(name);
            columns.types.insert(name.toUpper(), tsql::valueTypeOfDeclared(query.value(2).toString()));
        }
    }
    if (columns.names.isEmpty())
        return nullptr;
    return &*m_tables.insert(key, columns);
}

} // namespace velmora
