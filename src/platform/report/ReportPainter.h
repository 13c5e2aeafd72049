#pragma once

#include "platform/report/PreparedReport.h"

#include <QImage>
#include <QPageLayout>

class QPainter;
class QPaintDevice;

namespace velmora::report {

// Paints prepared pages onto any painter: report pixels (96 an inch) scaled to the device.
// Laser pages draw their items; dot-matrix pages draw their character grid in fixed pitch.
class ReportPainter {
public:
    // Paints in report pixels scaled by scale, from the painter's current origin, on white.
    static void paintPage(QPainter& painter, const PreparedPage& page, double scale = 1);
    // The height a text object needs for its text in width, laid out as it is painted.
    static double textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap);
    // The scale from report pixels to the device's own units.
    static double deviceScale(const QPaintDevice& device);
    // The paper of a page as it is drawn (a long page is taller than its paper), without margins.
    static QPageLayout pageLayout(const PreparedPage& page);
    // The page as an image at dpi dots an inch.
    static QImage renderPage(const PreparedPage& page, double dpi = 96);

private:
    static void paintCharacterGrid(QPainter& painter, const PreparedPage& page);
};

} // namespace velmora::report
