/*
 * Feeds code that needs a connection with rows chosen by the test: execute() ignores the statement
 * and its values and returns a copy of result, and transactions do nothing.
 */
#pragma once

#include "platform/Errors.h"
#include "platform/dataset/DataConnection.h"

namespace velmora::test {

// A connection that answers every SELECT with the same fixed result; nothing is written.
class FixedResultConnection final : public DataConnection {
public:
    QueryResult result;
    void ensureConnected() override {}
    QueryResult execute(const QString&, const QVariantList&) override { return result; }
    QStringList primaryKey(const QString&) override { return {}; }
    // Throws rather than ignoring the change, so an unexpected write shows up in the test.
    QVariant writeRow(const RowChange&) override { throw AppError(QStringLiteral("read only")); }
    std::optional<QueryResult> readRow(const QString&, const QStringList&, const QVariantList&) override
    {
        return std::nullopt;
    }
    void beginTransaction() override {}
    void commitTransaction() override {}
    void rollbackTransaction() override {}
    bool inTransaction() const override { return false; }
};

} // namespace velmora::test
