#pragma once

#include "core/data/TsqlCatalog.h"

#include <QHash>
#include <QSqlDatabase>

namespace velmora {

// The translator's catalogue on a SQLite connection: each table's columns read once from
// PRAGMA table_info. A table not found is asked again next time (another connection may
// create it); the owner clears the catalogue after a schema change of its own.
class SqliteCatalog : public tsql::Catalog {
public:
    explicit SqliteCatalog(QSqlDatabase db) : m_db(std::move(db)) {}
    const tsql::TableColumns* columns(const QString& table) override;
    void clear() { m_tables.clear(); }

private:
    QSqlDatabase m_db;
    QHash<QString, tsql::TableColumns> m_tables;
};

} // namespace velmora
