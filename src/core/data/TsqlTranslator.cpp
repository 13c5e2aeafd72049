/*
 * Turns a T-SQL batch into SQLite statements by parsing it to a tree and emitting that tree, and
 * caches the result by the exact source text. A refusal from either stage becomes an AppError with
 * line and column, and nothing is stored for it. Results that the emitter marks as not cacheable
 * are returned all the same, but worked out afresh on the next call.
 */
#include "core/data/TsqlTranslator.h"

#include "core/data/TsqlEmitter.h"
#include "core/data/TsqlParser.h"
#include "platform/Errors.h"

namespace velmora {

TsqlTranslator::TsqlTranslator(tsql::Catalog* catalog, int capacity, QString ownDatabase)
    : m_catalog(catalog)
    , m_capacity(capacity)
    , m_ownDatabase(std::move(ownDatabase))
{
}

std::shared_ptr<const TsqlTranslator::Translation> TsqlTranslator::translate(const QString& sql)
{
    const auto found = m_cache.constFind(sql);
    if (found != m_cache.constEnd())
        return *found;
    auto translation = std::make_shared<Translation>();
    tsql::Emitted emitted;
    try {
        tsql::Tree tree;
        tsql::parse(sql, tree, m_ownDatabase);
        emitted = tsql::Emitter(m_catalog).write(tree);
    } catch (const tsql::Refusal& refusal) {
        const int pos = std::clamp(refusal.pos, 0, int(sql.size()));
        const int line = int(sql.left(pos).count(QLatin1Char('\n'))) + 1;
        const int lineStart = int(sql.lastIndexOf(QLatin1Char('\n'), pos - 1)) + 1;
        // The statement is filled in last, so a %1 inside its own text is not taken for a
        // placeholder.
        throw AppError(QStringLiteral("SQL yerel veritabanına çevrilemedi: %1 (satır %2, sütun %3)\n%4")
                           .arg(refusal.reason)
                           .arg(line)
                           .arg(pos - lineStart + 1)
                           .arg(sql));
    }
    translation->statements = emitted.statements;
    translation->changesSchema = emitted.changesSchema;
    translation->rangeProbe = emitted.rangeProbe;
    translation->byOrder = emitted.byOrder;
    if (emitted.cacheable) {
        // Statements written with their values seldom come again: a full cache starts over.
        if (m_cache.size() >= m_capacity)
            m_cache.clear();
        // Callers share ownership, so a translation they still hold outlives the clearing of the
        // cache.
        m_cache.insert(sql, translation);
    }
    return translation;
}

} // namespace velmora
