#pragma once

#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <memory>
#include <unordered_map>

class QSqlQuery;

namespace velmora {

// Prepared statements of one SQLite connection, by the caller's SQL text, so that a
// statement run again skips SQLite's parser and the T-SQL translator. When full, the statement
// used longest ago goes. A statement is taken out while it runs and put back only after it
// succeeded, so a failed one is prepared anew and a statement run from inside another's use
// gets its own. The owner clears the cache before its connection closes: a prepared
// statement must not outlive it.
class StatementCache {
public:
    explicit StatementCache(int capacity = 64);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Whether sql is worth keeping prepared: a statement with values always; one without
    // from its second run on, since SQL written with its values in it seldom runs twice.
    // Never one whose columns a schema change could change (see keepsItsColumns).
    bool worthKeeping(const QString& sql, bool hasValues);

    // The statement prepared for sql, taken out of the cache; null when there is none.
    std::unique_ptr<QSqlQuery> take(const QString& sql);
    void put(const QString& sql, std::unique_ptr<QSqlQuery> query);
    void clear();
    int size() const { return int(m_entries.size()); }

    // Whether a reused statement of this text keeps its number of result columns whatever
    // the schema does: true unless a "*" stands for columns ("SELECT *", "T.*"). SQLite
    // prepares an expired statement again on its next run, and the Qt driver sizes its row
    // buffer before that. Any "*" not right after "(" counts, so a product is not cached.
    static bool keepsItsColumns(const QString& sql);

private:
    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };

    int m_capacity;
    quint64 m_uses = 0;
    // Hashes of statements without values that ran once.
    QSet<size_t> m_ranOnce;
    std::unordered_map<QString, Entry> m_entries;
};

} // namespace velmora
