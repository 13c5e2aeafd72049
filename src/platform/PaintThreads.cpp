#include "platform/PaintThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace velmora {

void keepPaintThreads()
{
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->setExpiryTimeout(-1);
}

void keepThreadsStarted(QThreadPool& pool)
{
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount() - pool.activeThreadCount();
    if (threads <= 0)
        return;
    // Each task waits until all have started, so that none finishes before the next is given
    // out and the pool makes a thread for every one. A thread the system refuses ends the wait
    // of the others after a second, so that no thread is held from the pool for good.
    auto started = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i) {
        pool.start([started, threads] {
            started->release();
            if (started->tryAcquire(threads, 1000))
                started->release(threads);
        });
    }
}

} // namespace velmora
