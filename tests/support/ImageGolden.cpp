/*
 * Checks pictures and byte strings made by tests against golden files in the test data folder.
 * compareImages does the pixel work and returns the fraction of differing pixels with a marked-up
 * picture; passes() then judges size and fraction. expectImageGolden adds loading, optional
 * scaling and the failure files around it, while expectBytesGolden compares exactly. With
 * VELMORA_UPDATE_GOLDEN set to 1, both write the golden and return without comparing, the image
 * check only when unscaled.
 */
#include "support/ImageGolden.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::test {

QString testDataPath(const QString& relative)
{
    return velmora::buildpaths::testDataDir() + QStringLiteral("/") + relative;
}

ImageComparison compareImages(const QImage& expected, const QImage& actual)
{
    ImageComparison out;
    // Returning here leaves the defaults (sameSize false, fraction 1, null diff), so passes() is
    // false. Two null images fail as well, which also keeps the division at the end from meeting
    // zero pixels.
    if (expected.size() != actual.size() || expected.isNull())
        return out;
    out.sameSize = true;
    // With 32 bits per pixel in both copies, the scan lines below can be read as QRgb arrays
    // whatever format came in.
    const QImage a = expected.convertToFormat(QImage::Format_RGB32);
    const QImage b = actual.convertToFormat(QImage::Format_RGB32);
    out.diff = QImage(a.size(), QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* pd = reinterpret_cast<QRgb*>(out.diff.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The limit itself still counts as equal: 100 against 148 matches, 100 against 149
            // differs.
            const bool differs = std::abs(qRed(pa[x]) - qRed(pb[x])) > 48
                                 || std::abs(qGreen(pa[x]) - qGreen(pb[x])) > 48
                                 || std::abs(qBlue(pa[x]) - qBlue(pb[x])) > 48;
            if (differs) {
                ++differing;
                pd[x] = qRgb(255, 0, 0);
            } else {
                // Squeezes grey 0..255 into 192..255 (255 / 4 = 63), pale enough for the red
                // pixels to stand out.
                const int grey = 192 + qGray(pa[x]) / 4;
                pd[x] = qRgb(grey, grey, grey);
            }
        }
    }
    // For 400 x 300 pixels, 599 differing ones pass; 600 give exactly 0.005 and fail.
    out.differingFraction = static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
    return out;
}

void expectImageGolden(const QString& goldenName, const QImage& actual, int downscale)
{
    const QString path = testDataPath(goldenName);
    if (downscale <= 1 && qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(actual.save(path, "PNG")) << path.toStdString();
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "no golden image " << path.toStdString();
    QImage shown = actual;
    if (downscale > 1) {
        // Integer division: a golden 801 wide becomes 400 at factor 2. Both images are scaled to
        // this one size.
        const QSize half(expected.width() / downscale, expected.height() / downscale);
        expected = expected.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown = actual.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const ImageComparison result = compareImages(expected, shown);
    if (result.passes())
        return;
    const QString base = QFileInfo(goldenName).completeBaseName() + (downscale > 1 ? QStringLiteral(".scaled") : QString());
    shown.save(base + QStringLiteral(".actual.png"));
    // The diff is null when the sizes did not match.
    if (!result.diff.isNull())
        result.diff.save(base + QStringLiteral(".diff.png"));
    ADD_FAILURE() << goldenName.toStdString() << ": " << (result.sameSize ? "" : "size differs, ")
                  << result.differingFraction * 100 << " % of the pixels differ; see " << base.toStdString()
                  << ".actual.png and .diff.png in " << QDir::currentPath().toStdString();
}

void expectBytesGolden(const QString& goldenName, const QByteArray& actual)
{
    const QString path = testDataPath(goldenName);
    QFile file(path);
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(actual), actual.size());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no golden file " << path.toStdString();
    const QByteArray expected = file.readAll();
    // std::string keeps the full length, zero bytes included, and gtest prints it as text.
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << goldenName.toStdString();
}

} // namespace velmora::test
