#include "platform/scan/ImageOps.h"

#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <QVector>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace velmora {

namespace {

bool differs(QRgb pixel, QRgb background, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(background)) > tolerance
           || std::abs(qGreen(pixel) - qGreen(background)) > tolerance
           || std::abs(qBlue(pixel) - qBlue(background)) > tolerance;
}

struct InkPoint {
    float x;
    float y;
    float weight; // 0 (white) to 1 (black)
};

// The pixels with ink (darker than a light grey), weighted by their darkness; at most about
// 200000 of them, spread evenly.
std::vector<InkPoint> inkPoints(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    constexpr int Light = 224;
    qsizetype inked = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            inked += line[x] < Light;
    }
    const qsizetype stride = inked / 200000 + 1;
    std::vector<InkPoint> points;
    points.reserve(static_cast<size_t>(inked / stride + 1));
    qsizetype n = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] < Light && n++ % stride == 0)
                points.push_back({float(x), float(y), float(255 - line[x]) / 255.0f});
        }
    }
    return points;
}

// How sharply the ink gathers into rows when lines at this angle are taken as level: the
// sum of squares of the rows' ink. Each point is spread over four rows by a cubic B-spline,
// so that a row grid that points fall on exactly (the angle 0) is not favoured over one they
// fall between.
double rowSharpness(const std::vector<InkPoint>& points, double degrees, int width, int height)
{
    const double slope = std::tan(degrees * std::numbers::pi / 180.0);
    const auto offset = static_cast<qsizetype>(std::ceil(std::abs(slope) * width)) + 3;
    std::vector<double> rows(static_cast<size_t>(height + 2 * offset + 6), 0.0);
    for (const InkPoint& p : points) {
        const double level = p.y - p.x * slope + double(offset);
        const double whole = std::floor(level);
        const double t = level - whole;
        const double t2 = t * t;
        const double t3 = t2 * t;
        const auto row = static_cast<size_t>(whole);
        rows[row - 1] += p.weight * (1 - t) * (1 - t) * (1 - t) / 6.0;
        rows[row] += p.weight * (3 * t3 - 6 * t2 + 4) / 6.0;
        rows[row + 1] += p.weight * (-3 * t3 + 3 * t2 + 3 * t + 1) / 6.0;
        rows[row + 2] += p.weight * t3 / 6.0;
    }
    double sum = 0;
    for (double ink : rows)
        sum += ink * ink;
    return sum;
}

} // namespace

QRect ImageOps::contentRect(const QImage& image, QRgb background, int tolerance)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int left = rgb.width(), right = -1, top = rgb.height(), bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (differs(line[x], background, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage ImageOps::autoCrop(const QImage& image, QRgb background, int tolerance)
{
    const QRect content = contentRect(image, background, tolerance);
    return content.isEmpty() ? image : image.copy(content);
}

double ImageOps::estimateSkew(const QImage& image, double maxDegrees)
{
    const std::vector<InkPoint> points = inkPoints(image);
    if (points.empty())
        return 0.0;
    const int w = image.width();
    const int h = image.height();
    double best = 0.0;
    double bestScore = rowSharpness(points, 0.0, w, h);
    auto search = [&](double from, double to, double step) {
        for (double a = from; a <= to + 1e-9; a += step) {
            const double score = rowSharpness(points, a, w, h);
            // Ties keep the smaller turn.
            if (score > bestScore || (score == bestScore && std::abs(a) < std::abs(best))) {
                bestScore = score;
                best = a;
            }
        }
    };
    search(-maxDegrees, maxDegrees, 0.25);
    const double coarse = best;
    search(coarse - 0.25, coarse + 0.25, 0.02);
    return best;
}

namespace {

// The image turned by degrees (clockwise) onto a white page that holds all of it.
QImage turned(const QImage& image, double degrees)
{
    QTransform turn;
    turn.rotate(degrees);
    const QRectF bounds = turn.mapRect(QRectF(image.rect()));
    QImage result(bounds.size().toSize() + QSize(1, 1), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(result.width() / 2.0, result.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-image.width() / 2.0, -image.height() / 2.0);
    painter.drawImage(QPointF(0, 0), image);
    painter.end();
    return result;
}

} // namespace

QImage ImageOps::deskew(const QImage& image)
{
    const double skew = estimateSkew(image);
    if (std::abs(skew) < 0.1)
        return image;
    // The estimate falls a little short on large turns; what is left once the page is turned
    // back is measured again, and the page is turned once by the sum.
    const double rest = estimateSkew(turned(image, -skew), 1.0);
    return turned(image, -(skew + rest));
}

} // namespace velmora
