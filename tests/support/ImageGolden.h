#pragma once

#include <QImage>
#include <QString>

namespace velmora::test {

// Pictures compared with a PNG in tests/data: a pixel differs when one of its channels differs
// by more than 48, and an image passes with under 0.5 % of its pixels differing, so font
// versions and smoothing do not fail a test while a moved or missing item does.
struct ImageComparison {
    bool sameSize = false;
    double differingFraction = 1;
    QImage diff; // differing pixels red over a faded copy of the expected image
    bool passes() const { return sameSize && differingFraction < 0.005; }
};

ImageComparison compareImages(const QImage& expected, const QImage& actual);

// Checks actual against the golden file (relative to tests/data). With downscale > 1 both are
// scaled down by that factor first. A failure writes "<name>.actual.png" and "<name>.diff.png"
// into the working folder. VELMORA_UPDATE_GOLDEN=1 rewrites the golden (unscaled only).
void expectImageGolden(const QString& goldenName, const QImage& actual, int downscale = 1);

// Checks bytes against a golden file of tests/data, byte for byte (encodings included); a failure
// shows both as text. VELMORA_UPDATE_GOLDEN=1 rewrites the golden.
void expectBytesGolden(const QString& goldenName, const QByteArray& actual);

// A file of tests/data.
QString testDataPath(const QString& relative);

} // namespace velmora::test
