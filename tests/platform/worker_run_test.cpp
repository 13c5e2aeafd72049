/*
 * Checks that runOnWorker runs work on a second thread while the calling thread keeps handling its
 * events until the work has ended. Work can therefore call back through runOnUiThread or queued
 * calls without a deadlock, and its exceptions are raised again in the caller. The tests need a
 * QCoreApplication whose thread is the one they run on.
 */
#include "platform/Errors.h"
#include "platform/UiThread.h"
#include "platform/WorkerRun.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Long enough never to be reached on a working loop; it turns a blocked thread into a failure.
constexpr int NeverMs = 60000;

TEST(WorkerRun, TheCallingThreadRunsItsEventLoopWhileTheWorkWaitsForIt)
{
    QSemaphore timerFired;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] { timerFired.release(); });
    QThread* workThread = nullptr;
    bool sawTimer = false;
    runOnWorker([&] {
        workThread = QThread::currentThread();
        // Only the timer, which fires on the calling thread, releases the semaphore. If that
        // thread did not handle events, the wait would end with false after NeverMs and not hang
        // for good.
        sawTimer = timerFired.tryAcquire(1, NeverMs);
    });
    EXPECT_TRUE(sawTimer);
    EXPECT_NE(workThread, QThread::currentThread());
}

TEST(WorkerRun, UpdatesQueuedByTheWorkAreAppliedInOrderBeforeItReturns)
{
    // The receiver belongs to the calling thread, so the queued calls run there and the vector
    // needs no lock.
    QObject receiver;
    std::vector<int> applied;
    runOnWorker([&] {
        for (int i = 0; i < 200; ++i)
            QMetaObject::invokeMethod(&receiver, [&applied, i] { applied.push_back(i); }, Qt::QueuedConnection);
    });
    ASSERT_EQ(applied.size(), 200u);
    EXPECT_TRUE(std::is_sorted(applied.begin(), applied.end()));
}

TEST(WorkerRun, UiThreadCallsRunThereAndFailuresReachTheCaller)
{
    const struct {
        const char* name;
        std::function<void()> work;
        const char* message; // empty: SilentAbort
    } cases[] = {
        {"raised by the work", [] { throw AppError(QStringLiteral("Bağlantı koptu")); }, "Bağlantı koptu"},
        {"raised on the UI thread", [] { runOnUiThread([] { throw SilentAbort(); }); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            runOnWorker(c.work);
            ADD_FAILURE() << "nothing raised";
        } catch (const SilentAbort&) {
            // A SilentAbort raised for the first case would land here and fail, since that case
            // has a message.
            EXPECT_STREQ(c.message, "");
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }

    QThread* ranOn = nullptr;
    runOnWorker([&] { runOnUiThread([&] { ranOn = QThread::currentThread(); }); });
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

} // namespace VELMORA_TEST_FILE
