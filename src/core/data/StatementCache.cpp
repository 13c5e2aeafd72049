/*
 * Keeps prepared queries in a map by SQL text and moves them out to the caller for each run. A
 * caller asks take first, runs the query, and hands it back through put if worthKeeping agrees.
 */
#include "core/data/StatementCache.h"

#include <QSqlQuery>

namespace velmora {

StatementCache::StatementCache(int capacity)
    : m_capacity(capacity)
{
}

StatementCache::~StatementCache() = default;

bool StatementCache::worthKeeping(const QString& sql, bool hasValues)
{
    if (m_capacity <= 0 || !keepsItsColumns(sql))
        return false;
    if (hasValues || m_entries.contains(sql))
        return true;
    // Only the hash is remembered; a collision merely gets a statement kept one run early.
    const size_t hash = qHash(sql);
    if (m_ranOnce.contains(hash))
        return true;
    // Bounds the set, at 256 hashes for a capacity of 64; clearing it only delays keeping.
    if (m_ranOnce.size() >= 4 * m_capacity)
        m_ranOnce.clear();
    m_ranOnce.insert(hash);
    return false;
}

std::unique_ptr<QSqlQuery> StatementCache::take(const QString& sql)
{
    const auto it = m_entries.find(sql);
    if (it == m_entries.end())
        return nullptr;
    std::unique_ptr<QSqlQuery> query = std::move(it->second.query);
    m_entries.erase(it);
    return query;
}

void StatementCache::put(const QString& sql, std::unique_ptr<QSqlQuery> query)
{
    if (m_capacity <= 0)
        return;
    // Replacing the entry of the same text needs no room, so nothing is evicted then.
    if (!m_entries.contains(sql) && int(m_entries.size()) >= m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        m_entries.erase(oldest);
    }
    Entry& entry = m_entries[sql];
    entry.query = std::move(query);
    entry.lastUse = ++m_uses;
}

void StatementCache::clear()
{
    m_entries.clear();
    m_ranOnce.clear();
}

bool StatementCache::keepsItsColumns(const QString& sql)
{
    for (qsizetype i = sql.indexOf(QLatin1Char('*')); i >= 0; i = sql.indexOf(QLatin1Char('*'), i + 1)) {
        qsizetype before = i - 1;
        while (before >= 0 && sql.at(before).isSpace())
            --before;
        // "COUNT( * )" passes, while "SELECT *" and "A * B" do not.
        if (before < 0 || sql.at(before) != QLatin1Char('('))
            return false;
    }
    return true;
}

} // namespace velmora
