/*
 * Stands in for another connection and forwards each call to it, cutting short just the results
 * fetched through read(). The target is borrowed, so it must outlive its use here, and
 * transactions begun here are the target's own.
 */
#include "reporttool/RowLimitedConnection.h"

#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"

namespace velmora {

// The forwarding calls go through this check, so a missing target gives an AppError instead of a
// null dereference.
TVelmoraDB& RowLimitedConnection::checkedTarget()
{
    if (!m_target)
        throw AppError(QStringLiteral("Bağlantı tanımlı değil."));
    return *m_target;
}

void RowLimitedConnection::ensureConnected()
{
    checkedTarget().ensureConnected();
}

QueryResult RowLimitedConnection::execute(const QString& sql, const QVariantList& values)
{
    return checkedTarget().execute(sql, values);
}

QueryResult RowLimitedConnection::read(const QString& sql, const QVariantList& values)
{
    // The limit is looked up at each read, so changing maxRecords affects the next one; execute()
    // ignores it.
    if (maxRecords <= 0)
        return checkedTarget().read(sql, values);
    return checkedTarget().readAtMost(sql, maxRecords, values);
}

QStringList RowLimitedConnection::primaryKey(const QString& table)
{
    return checkedTarget().primaryKey(table);
}

QVariant RowLimitedConnection::writeRow(const RowChange& change)
{
    return checkedTarget().writeRow(change);
}

std::optional<QueryResult> RowLimitedConnection::readRow(const QString& table, const QStringList& keyColumns,
                                                         const QVariantList& keyValues)
{
    return checkedTarget().readRow(table, keyColumns, keyValues);
}

void RowLimitedConnection::beginTransaction()
{
    checkedTarget().beginTransaction();
}

void RowLimitedConnection::commitTransaction()
{
    checkedTarget().commitTransaction();
}

void RowLimitedConnection::rollbackTransaction()
{
    checkedTarget().rollbackTransaction();
}

bool RowLimitedConnection::inTransaction() const
{
    // Without a target this answers false instead of throwing, so the state can be asked at any
    // time.
    return m_target && m_target->inTransaction();
}

} // namespace velmora
