#pragma once

#include "platform/scan/ScanJob.h"
#include "platform/scan/ScanOption.h"

#include <QList>
#include <QString>
#include <memory>

namespace velmora {

// A scanner or camera as the backend lists it.
struct ScanSource {
    QString name;  // the device name the backend opens
    QString label; // what the user is shown
};

// The scanning devices of the machine. The program's backend is SANE; tests install their own.
class ScannerBackend {
public:
    virtual ~ScannerBackend() = default;

    // The devices in the order the backend reports them.
    virtual QList<ScanSource> sources() = 0;
    // The device's options once settings are applied. A device that cannot be opened raises
    // AppError.
    virtual QList<ScanOption> options(const QString& device, const ScanSettings& settings) = 0;
    // Applies settings (by option name, in the device's order; a name the device does not
    // know is left out) and starts reading a page. Raises AppError when the device fails.
    virtual std::unique_ptr<ScanJob> start(const QString& device, const ScanSettings& settings) = 0;

    // The backend in force: the SANE backend unless a test installed another.
    static ScannerBackend& instance();
    // nullptr restores the SANE backend; the caller keeps ownership.
    static void setInstance(ScannerBackend* backend);
};

} // namespace velmora
