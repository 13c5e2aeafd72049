#pragma once

#include <QImage>

namespace velmora {

// One page being read from a device. The reader calls readSome() until it returns false:
// when the descriptor from selectFd() turns readable, or over and over with events
// processed between the calls when there is none. A device fault raises AppError with the
// device's status in words; after cancel() the page ends with no image.
class ScanJob {
public:
    virtual ~ScanJob() = default;

    // A descriptor that turns readable when data waits; -1 when the device offers none.
    virtual int selectFd() const = 0;
    // Reads a short piece of the page; false once the page is complete or cancelled.
    virtual bool readSome() = 0;
    // Asks the device to stop; the next readSome() returns false.
    virtual void cancel() = 0;
    virtual bool cancelled() const = 0;
    // How much of the page has arrived, 0 to 100; -1 when its length is not known.
    virtual int percent() const = 0;
    // The complete page (null before the end or after a cancel).
    virtual QImage image() const = 0;
};

} // namespace velmora
