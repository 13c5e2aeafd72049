#include "platform/PaintThreads.h"

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Long enough never to be reached on a working pool; it turns a starved pool into a failure.
constexpr int NeverMs = 60000;
constexpr int kThreads = 4;

// Starts `tasks` tasks that each finish only once all of them run at once; true when they did.
bool runAllAtOnce(QThreadPool& pool, int tasks)
{
    auto together = std::make_shared<QSemaphore>();
    auto done = std::make_shared<QSemaphore>();
    for (int i = 0; i < tasks; ++i) {
        pool.start([together, done, tasks] {
            together->release();
            if (together->tryAcquire(tasks, NeverMs))
                together->release(tasks);
            done->release();
        });
    }
    return done->tryAcquire(tasks, NeverMs) && together->available() == tasks;
}

// The threads of this process now.
qsizetype processThreads()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The pool's threads started with some of them busy: the busy work ends, and afterwards every
// thread is free for work that needs all of them at once (as a fill split in pieces waits for
// all its pieces) and finds a thread made for it already, so the start holds no thread for
// good and leaves none to be made at a paint.
TEST(PaintThreads, ThreadsAreMadeAtTheStartAndFreeAfterIt)
{
    for (const int busy : {0, 1, kThreads - 1, kThreads}) {
        SCOPED_TRACE(busy);
        QThreadPool pool;
        pool.setMaxThreadCount(kThreads);
        QSemaphore release;
        QSemaphore busyDone;
        for (int i = 0; i < busy; ++i) {
            pool.start([&] {
                release.acquire();
                busyDone.release();
            });
        }
        keepThreadsStarted(pool);
        keepThreadsStarted(pool); // a second call changes nothing
        const qsizetype started = processThreads();
        release.release(busy);
        EXPECT_TRUE(busyDone.tryAcquire(busy, NeverMs));
        EXPECT_TRUE(runAllAtOnce(pool, kThreads));
        EXPECT_LE(processThreads(), started);
        EXPECT_EQ(pool.expiryTimeout(), -1);
        pool.waitForDone();
    }
}

} // namespace VELMORA_TEST_FILE
