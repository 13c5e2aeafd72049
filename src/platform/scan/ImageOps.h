#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

namespace velmora {

// Page clean-up after a scan, which scanning devices rarely do themselves.
class ImageOps {
public:
    // The smallest rectangle holding every pixel that differs from background by more than
    // tolerance in any channel; an empty rectangle when there is none.
    static QRect contentRect(const QImage& image, QRgb background = qRgb(255, 255, 255), int tolerance = 0);
    // The image cut to its content; an image with no content comes back as it was.
    static QImage autoCrop(const QImage& image, QRgb background = qRgb(255, 255, 255), int tolerance = 0);

    // The angle in degrees (clockwise positive, as the page appears) by which the lines of
    // the page's dark content are turned, within +-maxDegrees; 0 for a page with no content.
    static double estimateSkew(const QImage& image, double maxDegrees = 10.0);
    // The page turned back by its skew onto a white page large enough to keep every pixel;
    // a page turned by less than a tenth of a degree comes back as it was.
    static QImage deskew(const QImage& image);
};

} // namespace velmora
