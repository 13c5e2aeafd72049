#pragma once

#include "core/data/TsqlCatalog.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace velmora {

// T-SQL to SQLite: the one road by which the system's SQL (written for the server, stored in
// report files and report definitions) reaches the local database file. A batch is read into
// a statement tree and written anew as SQLite, with the meaning T-SQL gives it (see Emitter).
// What has no translation is refused with the reason, the place and the statement; nothing
// runs half translated. Translations are kept by statement text.
class TsqlTranslator {
public:
    struct Translation {
        QStringList statements; // SQLite statements, run in order
        bool changesSchema = false;
        // A page whose filter has a prefix range: the range's rows counted up to
        // tsql::kRangeProbeLimit, and the page read by its order's index (see tsql::Emitted).
        QString rangeProbe;
        QString byOrder;
    };

    // ownDatabase: the database the connection stands for, the one name "DB..T" may give.
    explicit TsqlTranslator(tsql::Catalog* catalog = nullptr, int capacity = 1024,
                            QString ownDatabase = QStringLiteral("RAVUVIRIVA"));
    const QString& ownDatabase() const { return m_ownDatabase; }

    // Raises AppError: "SQL yerel veritabanına çevrilemedi: <reason> (satır L, sütun C)" and
    // the statement on the next line.
    std::shared_ptr<const Translation> translate(const QString& sql);
    // Forgets every translation (after the schema changed).
    void clear() { m_cache.clear(); }
    int cached() const { return int(m_cache.size()); }

private:
    tsql::Catalog* m_catalog;
    int m_capacity;
    QString m_ownDatabase;
    QHash<QString, std::shared_ptr<const Translation>> m_cache;
};

} // namespace velmora
