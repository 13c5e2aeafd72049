#include "platform/dataset/BackgroundReads.h"

#include "platform/Errors.h"

#include <QMetaObject>

namespace velmora {

BackgroundReads::BackgroundReads(RunnerFactory factory, Prepare prepare)
    : m_factory(std::move(factory))
    , m_prepare(std::move(prepare))
    , m_context(std::make_unique<QObject>())
{
}

BackgroundReads::~BackgroundReads()
{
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
    cancel(slot);
    Request request{0, slot, m_prepare ? m_prepare(sql) : sql, values};
    {
        std::lock_guard lock(m_mutex);
        request.id = m_nextId++;
        m_callbacks[request.id] = Callbacks{slot, std::move(done), std::move(failed)};
        m_queue.push_back(std::move(request));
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
    if (m_running != 0 && m_runner && (slot.isEmpty() || m_runningSlot == slot))
        m_runner->interrupt();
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
            if (m_runner)
                m_runner->clearInterrupt(); // an interrupt from here on is this read's
        }
        if (!runner && runnerError.isEmpty()) {
            try {
                runner = m_factory();
            } catch (const AppError& e) {
                runnerError = e.message();
            }
            std::lock_guard lock(m_mutex);
            m_runner = runner.get();
        }
        QueryResult result;
        QString error = runnerError;
        if (runner) {
            try {
                result = runner->run(request.sql, request.values);
            } catch (const AppError& e) {
                error = e.message();
            }
        }
        const bool ok = error.isEmpty();
        QMetaObject::invokeMethod(
            m_context.get(),
            [this, id = request.id, result = std::move(result), error, ok] { deliver(id, ok ? &result : nullptr, error); },
            Qt::QueuedConnection);
    }
    std::lock_guard lock(m_mutex);
    m_runner = nullptr;
    runner.reset();
}

void BackgroundReads::deliver(quint64 id, const QueryResult* result, const QString& error)
{
    const auto it = m_callbacks.find(id);
    if (it == m_callbacks.end())
        return; // cancelled: said nothing
    Callbacks callbacks = std::move(it->second);
    m_callbacks.erase(it);
    if (result) {
        if (callbacks.done)
            callbacks.done(*result);
    } else if (callbacks.failed) {
        callbacks.failed(error);
    }
}

} // namespace velmora
