#pragma once

#include "platform/dataset/DataConnection.h"

namespace velmora {

class TVelmoraDB;

// A connection that reads at most maxRecords rows of a result (the rest is not fetched) and
// hands everything else to the connection it stands for. A dataset on it reads a sample of a
// report's result without reading the whole result.
class RowLimitedConnection final : public DataConnection {
public:
    explicit RowLimitedConnection(TVelmoraDB* target = nullptr, int maxRecords = 1)
        : maxRecords(maxRecords)
        , m_target(target)
    {
    }

    TVelmoraDB* target() const { return m_target; }
    void setTarget(TVelmoraDB* target) { m_target = target; }
    // 0 or less: every row.
    int maxRecords;

    void ensureConnected() override;
    QueryResult execute(const QString& sql, const QVariantList& values = {}) override;
    QueryResult read(const QString& sql, const QVariantList& values = {}) override;
    QStringList primaryKey(const QString& table) override;
    QVariant writeRow(const RowChange& change) override;
    std::optional<QueryResult> readRow(const QString& table, const QStringList& keyColumns,
                                       const QVariantList& keyValues) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override;

private:
    TVelmoraDB& checkedTarget();
    TVelmoraDB* m_target;
};

} // namespace velmora
