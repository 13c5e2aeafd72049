/*
 * Carries a call over to the application's thread and brings its exception back. The thread check
 * must come first, since a blocking queued call to one's own thread would deadlock.
 */
#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>

namespace velmora {

bool onUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

void runOnUiThread(const std::function<void()>& fn)
{
    if (onUiThread()) {
        fn();
        return;
    }
    std::exception_ptr failure;
    // The caller blocks until the lambda has run, so capturing fn and failure by reference is
    // sound.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velmora
