/*
 * Runs statements one at a time on a worker thread and brings their results back to the thread
 * that asked. A start call files callbacks under a new id and queues a request; work() runs it and
 * posts deliveries to m_outbox; flush() or waitFor() takes them out, and handOver() finds the
 * callbacks by id. Callbacks stay on the starting thread, while queue, outbox and running state
 * are shared under m_mutex. A cancelled read loses its callbacks, so a result that still arrives
 * is dropped.
 */
#include "platform/dataset/BackgroundReads.h"

#include "platform/Errors.h"

#include <QMetaObject>
#include <algorithm>

namespace velmora {

BackgroundReads::BackgroundReads(RunnerFactory factory, Prepare prepare)
    : m_factory(std::move(factory))
    , m_prepare(std::move(prepare))
    , m_context(std::make_unique<QObject>())
{
}

BackgroundReads::~BackgroundReads()
{
    // Interrupts the running statement first; otherwise the join below would wait until it ended
    // by itself.
    cancel();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Results still queued to the context go with it.
}

void BackgroundReads::start(const QString& slot, const QString& sql, const QVariantList& values, Done done,
                            Failed failed)
{
    // A slot holds one read, so the earlier one goes before the new one is queued. If m_prepare
    // then raises, the slot is left with no read.
    cancel(slot);
    enqueue(Request{0, slot, m_prepare ? m_prepare(sql) : sql, values, 0, 0},
            Callbacks{slot, std::move(done), std::move(failed), {}});
}

void BackgroundReads::startBatches(const QString& slot, const QString& sql, const QVariantList& values, int firstRows,
                                   int batchRows, Batch batch, Done done, Failed failed)
{
    cancel(slot);
    enqueue(Request{0, slot, m_prepare ? m_prepare(sql) : sql, values, std::max(1, firstRows), std::max(1, batchRows)},
            Callbacks{slot, std::move(done), std::move(failed), std::move(batch)});
}

void BackgroundReads::startSampled(const QString& slot, const QString& sql, const QVariantList& values, int every,
                                   Done done, Failed failed)
{
    cancel(slot);
    Request request{0, slot, m_prepare ? m_prepare(sql) : sql, values, 0, 0, std::max(1, every)};
    enqueue(std::move(request), Callbacks{slot, std::move(done), std::move(failed), {}});
}

void BackgroundReads::enqueue(Request request, Callbacks callbacks)
{
    {
        std::lock_guard lock(m_mutex);
        request.id = m_nextId++;
        m_callbacks[request.id] = std::move(callbacks);
        if (request.keepEvery > 0) {
            m_queue.push_back(std::move(request));
        } else {
            // Ahead of the sampled reads; a running one stops and comes again after.
            const auto sampled = std::find_if(m_queue.begin(), m_queue.end(), [](const Request& r) { return r.keepEvery > 0; });
            // Ordinary reads keep their order among themselves: with A, S1, S2 queued, where S1
            // and S2 are sampled, B goes in between A and S1.
            m_queue.insert(sampled, std::move(request));
            if (m_running != 0 && m_runningYields && !m_runningCancelled && m_runner) {
                // Marks the coming error as a yield, so that work() queues the read again instead
                // of reporting a failure.
                m_yielded = true;
                m_runner->interrupt();
            }
        }
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
    }
    m_wake.notify_all();
}

void BackgroundReads::cancel(const QString& slot)
{
    for (auto it = m_callbacks.begin(); it != m_callbacks.end();) {
        if (slot.isEmpty() || it->second.slot == slot)
            it = m_callbacks.erase(it);
        else
            ++it;
    }
    std::lock_guard lock(m_mutex);
    std::erase_if(m_queue, [&slot](const Request& r) { return slot.isEmpty() || r.slot == slot; });
    if (m_running != 0 && m_runner && (slot.isEmpty() || m_runningSlot == slot)) {
        m_runningCancelled = true;
        m_runner->interrupt();
    }
}

QueryResult BackgroundReads::sample(StatementRunner& runner, const Request& request)
{
    QueryResult kept;
    int read = 0;
    const int every = request.keepEvery;
    // The count runs on across the parts: with every = 10 and 25 rows, rows 10 and 20 are kept and
    // rowsAffected becomes 25. A result shorter than every keeps no rows.
    runner.runInBatches(request.sql, request.values, 1024, 1024, [&](QueryResult&& part, bool) {
        kept.columns = part.columns;
        kept.isSelect = part.isSelect;
        for (QVector<QVariant>& row : part.rows) {
            if (++read % every == 0)
                kept.rows.push_back(std::move(row));
        }
    });
    kept.rowsAffected = read;
    return kept;
}

void BackgroundReads::work()
{
    std::unique_ptr<StatementRunner> runner;
    QString runnerError;
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_running = 0;
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            m_running = request.id;
            m_runningSlot = request.slot;
            m_runningYields = request.keepEvery > 0;
            m_runningCancelled = false;
            m_yielded = false;
            // Done under the lock that cancel() and enqueue() hold to interrupt, so a leftover
            // from the previous read is wiped and one meant for this read is not.
            if (m_runner)
                m_runner->clearInterrupt(); // an interrupt from here on is this read's
        }
        if (!runner && runnerError.isEmpty()) {
            try {
                runner = m_factory();
            } catch (const AppError& e) {
                // Kept for the life of the thread: the factory is not tried again, and each later
                // read fails with this message.
                runnerError = e.message();
            }
            std::lock_guard lock(m_mutex);
            m_runner = runner.get();
        }
        QueryResult result;
        QString error = runnerError;
        bool ended = false; // the last part went with the end
        if (runner) {
            try {
                if (request.firstRows > 0) {
                    runner->runInBatches(request.sql, request.values, request.firstRows, request.batchRows,
                                         [this, id = request.id, &ended](QueryResult&& part, bool last) {
                                             // The last part and the end go out in one post(), so
                                             // waitFor() can find the end directly behind the
                                             // part.
                                             std::vector<Delivery> out;
                                             out.push_back(Delivery{id, Delivery::Kind::Part, std::move(part), {}});
                                             if (last)
                                                 out.push_back(Delivery{id, Delivery::Kind::Done, {}, {}});
                                             ended = last;
                                             post(std::move(out));
                                         });
                } else if (request.keepEvery > 0) {
                    result = sample(*runner, request);
                } else {
                    result = runner->run(request.sql, request.values);
                }
            } catch (const AppError& e) {
                error = e.message();
            }
        }
        if (!error.isEmpty() && request.keepEvery > 0) {
            std::lock_guard lock(m_mutex);
            // An interrupted read comes back as an error. If it only yielded, it goes to the back
            // of the queue under its old id, so its callbacks still fit, and starts over from the
            // first row. A cancelled one falls through, and handOver() drops its failure.
            if (m_yielded && !m_runningCancelled) {
                m_queue.push_back(std::move(request));
                continue;
            }
        }
        const bool ok = error.isEmpty();
        if (!ok || !ended) {
            std::vector<Delivery> out;
            out.push_back(Delivery{request.id, ok ? Delivery::Kind::Done : Delivery::Kind::Failed, std::move(result), error});
            post(std::move(out));
        }
    }
    std::lock_guard lock(m_mutex);
    // Cleared under the lock before the runner is destroyed, so no other thread can interrupt
    // through a dangling pointer.
    m_runner = nullptr;
    runner.reset();
}

void BackgroundReads::post(std::vector<Delivery> deliveries)
{
    {
        std::lock_guard lock(m_mutex);
        for (Delivery& d : deliveries)
            m_outbox.push_back(std::move(d));
    }
    m_delivered.notify_all();
    // One flush() empties the outbox, so a call that comes after it, or after waitFor() took the
    // deliveries, finds nothing and returns.
    QMetaObject::invokeMethod(m_context.get(), [this] { flush(); }, Qt::QueuedConnection);
}

void BackgroundReads::flush()
{
    for (;;) {
        Delivery delivery;
        {
            std::lock_guard lock(m_mutex);
            if (m_outbox.empty())
                return;
            delivery = std::move(m_outbox.front());
            m_outbox.pop_front();
        }
        // Outside the lock, since the callback may start or cancel reads, which lock m_mutex
        // themselves.
        handOver(delivery);
    }
}

void BackgroundReads::handOver(Delivery& delivery)
{
    const auto it = m_callbacks.find(delivery.id);
    if (it == m_callbacks.end())
        return; // cancelled: says nothing
    if (delivery.kind == Delivery::Kind::Part) {
        // A copy, because the callback may cancel its own read and so erase the entry it is called
        // from.
        const Batch batch = it->second.batch;
        if (batch)
            batch(delivery.result);
        return;
    }
    // Taken out of the map before the call, so the callback can start a new read in the same slot;
    // the missing id also ends the loop in waitFor().
    Callbacks callbacks = std::move(it->second);
    m_callbacks.erase(it);
    if (delivery.kind == Delivery::Kind::Done) {
        if (callbacks.done)
            callbacks.done(delivery.result);
    } else if (callbacks.failed) {
        callbacks.failed(delivery.error);
    }
}

// Hands over, in order, what comes up to the slot's next part (with the end when it came with
// it), or up to its end; what comes after stays for the event loop.
void BackgroundReads::waitFor(const QString& slot, bool toEnd)
{
    quint64 id = 0;
    for (const auto& [key, callbacks] : m_callbacks) {
        if (callbacks.slot == slot)
            id = key;
    }
    // Deliveries of other reads that come first are handed over too. The id is looked up again
    // each round because a callback may cancel the awaited read, which would leave nothing to wait
    // for.
    while (id != 0 && m_callbacks.count(id) != 0) {
        Delivery delivery;
        {
            std::unique_lock lock(m_mutex);
            m_delivered.wait(lock, [this] { return !m_outbox.empty(); });
            delivery = std::move(m_outbox.front());
            m_outbox.pop_front();
        }
        const bool awaited = delivery.id == id && (!toEnd || delivery.kind != Delivery::Kind::Part);
        const bool part = delivery.kind == Delivery::Kind::Part;
        handOver(delivery);
        if (!awaited)
            continue;
        if (part) {
            std::unique_lock lock(m_mutex);
            // When the first part is also the last, as with 40 rows and firstRows = 100, its end
            // is next in the outbox, and one call finishes the read.
            if (!m_outbox.empty() && m_outbox.front().id == id && m_outbox.front().kind != Delivery::Kind::Part) {
                Delivery end = std::move(m_outbox.front());
                m_outbox.pop_front();
                lock.unlock();
                handOver(end);
            }
        }
        return;
    }
}

} // namespace velmora
