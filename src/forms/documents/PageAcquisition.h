#pragma once

#include <QImage>
#include <optional>

class QWidget;

namespace velmora {

class ScanJob;

// Reads a page without freezing the window: on the device's descriptor when it offers one,
// else in short reads with events processed between them, under a progress dialog whose
// "Vazgeç" cancels the scan at the device.
class PageAcquisition {
public:
    // The page; nothing when the user cancelled. A device fault raises AppError once the
    // dialog is gone.
    static std::optional<QImage> run(QWidget* parent, ScanJob& job);
};

} // namespace velmora
