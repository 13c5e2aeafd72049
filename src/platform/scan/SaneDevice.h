#pragma once

#include "platform/scan/ScanOption.h"

#include <QList>
#include <QString>
#include <sane/sane.h>

namespace velmora {

// An open SANE device: its options read and written by name. Closed when destroyed.
class SaneDevice {
public:
    // Raises AppError when the device cannot be opened (gone, busy, no access).
    explicit SaneDevice(const QString& name);
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

    const QString& name() const { return m_name; }
    SANE_Handle handle() const { return m_handle; }

    // The device's single-valued options with their current values.
    QList<ScanOption> options() const;
    // Sets each setting the device knows, in the device's order of options (a mode can change
    // what the later options allow). Raises AppError when the device refuses a value.
    void apply(const ScanSettings& settings);

private:
    QString m_name;
    SANE_Handle m_handle = nullptr;
};

} // namespace velmora
