/*
 * Runs a scan job to its end in a local event loop, so the caller waits while the window stays
 * alive. step() does one read, then arm() picks what starts the next one: a notifier on the job's
 * descriptor, or a timer when there is none. Completion, failure and cancelling all pass through
 * finish(), and the outcome is sorted out after the loop.
 */
#include "forms/documents/PageAcquisition.h"

#include "platform/scan/ScanJob.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <exception>
#include <functional>

namespace velmora {

std::optional<QImage> PageAcquisition::run(QWidget* parent, ScanJob& job)
{
    QProgressDialog progress(QStringLiteral("Belge taranıyor..."), QStringLiteral("Vazgeç"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("ScanProgress"));
    progress.setWindowTitle(QStringLiteral("Belge Tara"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QEventLoop loop;
    QTimer pump;
    // An interval of 0 fires each time the pending events are handled, so "Vazgeç" still gets its
    // turn between reads.
    pump.setInterval(0);
    QSocketNotifier* notifier = nullptr;
    std::exception_ptr failure;
    bool finished = false;
    bool reading = false;

    auto finish = [&] {
        finished = true;
        pump.stop();
        if (notifier)
            notifier->setEnabled(false);
        loop.quit();
    };
    // Declared ahead of its body because arm() connects to step and step calls arm().
    std::function<void()> step;
    // Each read waits for the device's descriptor when it has one open; the descriptor is
    // followed, as a device may change it from one frame to the next.
    auto arm = [&] {
        const int fd = job.selectFd();
        if (fd < 0) {
            if (notifier)
                notifier->setEnabled(false);
            pump.start();
            return;
        }
        pump.stop();
        if (!notifier || notifier->socket() != fd) {
            if (notifier) {
                notifier->setEnabled(false);
                // This notifier may be the one whose signal is running step() now, so it must not
                // be deleted on the spot.
                notifier->deleteLater();
            }
            notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &loop);
            QObject::connect(notifier, &QSocketNotifier::activated, &loop, [&] { step(); });
        }
        notifier->setEnabled(true);
    };
    step = [&] {
        // The progress dialog processes events while it updates; no read starts inside another.
        if (finished || reading)
            return;
        reading = true;
        // Not watched while the device reads: it may close the descriptor meanwhile.
        if (notifier)
            notifier->setEnabled(false);
        try {
            if (job.readSome() == ScanJob::Read::Done || finished) {
                finish();
            } else {
                // Comes before setValue(), which may process a cancel: finish() then stops what
                // was armed here. Arming afterwards would start it again.
                arm();
                const int percent = job.percent();
                if (percent < 0)
                    progress.setRange(0, 0);
                else
                    progress.setValue(percent);
            }
        } catch (const std::exception&) {
            // An exception must not travel through Qt's event loop, so it is kept and rethrown
            // after the loop has ended.
            failure = std::current_exception();
            finish();
        }
        reading = false;
    };
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        job.cancel();
        finish();
    });
    QObject::connect(&pump, &QTimer::timeout, &loop, [&] { step(); });

    progress.show();
    arm();
    // quit() has no effect on a loop that is not running yet, so an earlier finish must skip
    // exec().
    if (!finished)
        loop.exec();
    pump.stop();
    delete notifier;
    progress.hide();
    if (failure)
        std::rethrow_exception(failure);
    if (job.cancelled())
        return std::nullopt;
    const QImage image = job.image();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace velmora
