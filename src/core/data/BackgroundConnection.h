#pragma once

#include "platform/dataset/BackgroundReads.h"

#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <mutex>

struct sqlite3;

namespace velmora {

// The second connection of a background reader: read-only on the local file (WAL: its reads
// never block the writer), or another connection to the server. Made on the reader's worker.
class BackgroundConnection : public StatementRunner {
public:
    struct Target {
        bool sqlServer = false;
        QString localFile;        // the resolved path of the local file
        QString odbcConnection;   // the server's ODBC connection string
        std::function<void(bool)> hook; // see TVelmoraDB::backgroundReadHook
    };
    explicit BackgroundConnection(Target target);
    ~BackgroundConnection() override;

    QueryResult run(const QString& sql, const QVariantList& values) override;
    void runInBatches(const QString& sql, const QVariantList& values, int firstRows, int batchRows,
                      const Part& part) override;
    void interrupt() override;
    void clearInterrupt() override { m_interrupted = false; }

private:
    Target m_target;
    QString m_name;
    QSqlDatabase m_db;
    std::atomic<sqlite3*> m_handle{nullptr};
    std::atomic<bool> m_interrupted{false};
    std::mutex m_statementMutex;
    void* m_statement = nullptr; // the ODBC statement now running
};

} // namespace velmora
