#pragma once

#include "platform/dataset/DataConnection.h"

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace velmora {

// Runs statements on a connection of its own. It is made, used and destroyed on the reader's
// worker thread; only interrupt() comes from another thread.
class StatementRunner {
public:
    virtual ~StatementRunner() = default;
    // Raises AppError on failure, and when interrupted.
    virtual QueryResult run(const QString& sql, const QVariantList& values) = 0;
    // Runs a SELECT and hands its rows over in parts as they are read: the first of firstRows
    // rows, then of batchRows (every part carries the columns; only an empty result gives a
    // part with no rows). last is true for the part after which the statement has ended well.
    using Part = std::function<void(QueryResult&&, bool last)>;
    virtual void runInBatches(const QString& sql, const QVariantList& values, int firstRows, int batchRows,
                              const Part& part) = 0;
    // Stops the statement running now, or about to run, until clearInterrupt(); thread-safe.
    virtual void interrupt() = 0;
    virtual void clearInterrupt() = 0;
};

// A BackgroundReader over one worker thread that makes its runner at the first read.
class BackgroundReads : public BackgroundReader {
public:
    using RunnerFactory = std::function<std::unique_ptr<StatementRunner>()>;
    // The statement as the runner takes it, made on the starting thread (a translation); may raise.
    using Prepare = std::function<QString(const QString&)>;

    explicit BackgroundReads(RunnerFactory factory, Prepare prepare = {});
    ~BackgroundReads() override;

    void start(const QString& slot, const QString& sql, const QVariantList& values, Done done, Failed failed) override;
    void startBatches(const QString& slot, const QString& sql, const QVariantList& values, int firstRows,
                      int batchRows, Batch batch, Done done, Failed failed) override;
    void cancel(const QString& slot = {}) override;
    void waitFor(const QString& slot, bool toEnd) override;
    void startSampled(const QString& slot, const QString& sql, const QVariantList& values, int every, Done done,
                      Failed failed) override;

private:
    struct Request {
        quint64 id = 0;
        QString slot;
        QString sql;
        QVariantList values;
        int firstRows = 0; // above 0: read in batches
        int batchRows = 0;
        int keepEvery = 0; // above 0: sampled, giving way to the other reads
    };
    struct Callbacks {
        QString slot;
        Done done;
        Failed failed;
        Batch batch;
    };
    // What the worker hands back: a part, the end, or the failure.
    struct Delivery {
        enum class Kind { Part, Done, Failed };
        quint64 id = 0;
        Kind kind = Kind::Done;
        QueryResult result;
        QString error;
    };
    void enqueue(Request request, Callbacks callbacks);
    void work();
    // The rows a sampled read keeps, read in parts so that the others never stand in memory.
    QueryResult sample(StatementRunner& runner, const Request& request);
    void post(std::vector<Delivery> deliveries);
    // Hands over what has come, one delivery at a time (a callback may start or cancel reads).
    void flush();
    void handOver(Delivery& delivery);

    RunnerFactory m_factory;
    Prepare m_prepare;
    std::unique_ptr<QObject> m_context; // lives on the starting thread; results are queued to it
    std::map<quint64, Callbacks> m_callbacks; // the starting thread's own: reads not cancelled

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_delivered;
    std::deque<Delivery> m_outbox;
    std::deque<Request> m_queue;
    quint64 m_nextId = 1;
    quint64 m_running = 0;
    QString m_runningSlot;
    bool m_runningYields = false;  // the running read is sampled
    bool m_runningCancelled = false;
    bool m_yielded = false;        // the running sampled read was stopped to let another run first
    StatementRunner* m_runner = nullptr; // while it exists, under m_mutex
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace velmora
