#include "platform/WorkerRun.h"

#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

namespace velmora {

void runOnWorker(const std::function<void()>& work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued behind the updates the work posted, so the loop ends after all of them.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velmora
