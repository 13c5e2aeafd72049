#pragma once

#include <QImage>

namespace velmora {

// One page being read from a device. The reader calls readSome() until it answers Done,
// each time once the descriptor from selectFd() is readable, or with events processed
// between the calls when the device offers none. A device
// fault raises AppError with the device's status in words; after cancel() the page ends
// with no image.
class ScanJob {
public:
    enum class Read { Data, Waiting, Done };

    virtual ~ScanJob() = default;

    // The descriptor to wait on before the next read; -1 when the device offers none (or no
    // longer has one open), and the next read may go ahead at once.
    virtual int selectFd() const = 0;
    // Reads a short piece of the page: Data when some arrived, Waiting when a non-blocking
    // device had none yet, Done once the page is complete or cancelled.
    virtual Read readSome() = 0;
    // Asks the device to stop; the next readSome() returns false.
    virtual void cancel() = 0;
    virtual bool cancelled() const = 0;
    // How much of the page has arrived, 0 to 100; -1 when its length is not known.
    virtual int percent() const = 0;
    // The complete page (null before the end or after a cancel).
    virtual QImage image() const = 0;
};

} // namespace velmora
