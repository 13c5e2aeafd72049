#include "platform/scan/SaneScanner.h"

#include "platform/Errors.h"
#include "support/SaneTestConfig.h"

#include <QDir>
#include <gtest/gtest.h>
#include <poll.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::SaneTestConfig;

// Reads as the window does: each read once the device's descriptor is readable.
QImage readPage(ScanJob& job)
{
    for (;;) {
        if (job.selectFd() >= 0) {
            pollfd ready{job.selectFd(), POLLIN, 0};
            ::poll(&ready, 1, -1);
        }
        if (job.readSome() == ScanJob::Read::Done)
            return job.image();
    }
}

// The threads of this process.
int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Waits (two seconds at most) until the device's reader thread has handed the page over and
// ended. The test device cancels its reader asynchronously when it reports a fault; cut
// short while it holds a C library lock, the lock stays taken and the process hangs at exit.
void awaitReaderEnd(int threadsBefore)
{
    for (int waited = 0; waited < 2000 && threadCount() > threadsBefore; ++waited)
        ::poll(nullptr, 0, 1);
}

ScanSettings with(ScanSettings settings, const ScanSettings& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

TEST(SaneScannerTest, ListsTheTestDevicesInOrder)
{
    SaneTestConfig config({QStringLiteral("number_of_devices 2")});
    SaneScanner sane;
    const QList<ScanSource> sources = sane.sources();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(sources[1].name, QStringLiteral("test:1"));
    EXPECT_TRUE(sources[0].label.contains(QLatin1String("frontend-tester"))) << sources[0].label.toStdString();
}

TEST(SaneScannerTest, DefaultsAre100DpiInColour)
{
    SaneTestConfig config;
    SaneScanner sane;
    const ScanSettings defaults = defaultScanSettings(sane.options(QStringLiteral("test:0"), {}));
    EXPECT_EQ(defaults.value(QStringLiteral("mode")).toString(), QStringLiteral("Color"));
    EXPECT_DOUBLE_EQ(defaults.value(QStringLiteral("resolution")).toDouble(), 100.0);
    // Applied, the device reports them back.
    const QList<ScanOption> applied = sane.options(QStringLiteral("test:0"), defaults);
    EXPECT_EQ(findScanOption(applied, QStringLiteral("mode"))->value.toString(), QStringLiteral("Color"));
    EXPECT_DOUBLE_EQ(findScanOption(applied, QStringLiteral("resolution"))->value.toDouble(), 100.0);
}

TEST(SaneScannerTest, APageAt100DpiArrivesWhateverTheDeviceSends)
{
    // The test device's area is 80 x 100 mm: 315 x 394 pixels at 100 dpi.
    const struct {
        const char* what;
        ScanSettings settings;
        QColor centre;
    } cases[] = {
        {"colour, short blocking reads", {}, Qt::black},
        {"grey", {{"mode", "Gray"}, {"test-picture", "Solid white"}}, Qt::white},
        {"select descriptor, non-blocking", {{"select-fd", true}, {"non-blocking", true}}, Qt::black},
        {"three frames", {{"three-pass", true}, {"test-picture", "Solid white"}}, Qt::white},
        {"16 bits", {{"depth", 16.0}, {"test-picture", "Solid white"}}, Qt::white},
        {"1 bit grey", {{"mode", "Gray"}, {"depth", 1.0}}, Qt::black},
        {"length not known", {{"hand-scanner", true}, {"test-picture", "Solid white"}}, Qt::white},
    };
    SaneTestConfig config;
    SaneScanner sane;
    // The test device keeps its options from one opening to the next: each case sets all.
    const ScanSettings base = with(defaultScanSettings(sane.options(QStringLiteral("test:0"), {})),
                                   {{"select-fd", false}, {"non-blocking", false}, {"three-pass", false},
                                    {"depth", 8.0}, {"hand-scanner", false}, {"test-picture", "Solid black"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScanJob> job = sane.start(QStringLiteral("test:0"), with(base, c.settings));
        QImage page;
        try {
            page = readPage(*job);
        } catch (const AppError& e) {
            FAIL() << e.what();
        }
        ASSERT_FALSE(page.isNull());
        EXPECT_FALSE(job->cancelled());
        // A hand scanner has a width of its own and no length known beforehand.
        if (!c.settings.contains(QStringLiteral("hand-scanner"))) {
            EXPECT_NEAR(page.width(), 315, 1);
            EXPECT_NEAR(page.height(), 394, 1);
        }
        EXPECT_GT(page.height(), 0);
        EXPECT_EQ(QColor(page.pixel(page.width() / 2, page.height() / 2)), c.centre);
    }
}

// A page of 2 x 2 cm in grey: the test device's reader thread has handed all of it over
// before the device is stopped. (Stopping it while that thread still writes can leave a C
// library lock taken, which hangs the process at its exit.)
const ScanSettings smallPage{{QStringLiteral("mode"), QStringLiteral("Gray")}, {QStringLiteral("resolution"), 100.0},
                             {QStringLiteral("br-x"), 20.0}, {QStringLiteral("br-y"), 20.0}};

TEST(SaneScannerTest, CancelDuringTheReadEndsItCleanly)
{
    SaneTestConfig config;
    SaneScanner sane;
    const ScanSettings slow = with(smallPage, {{"read-limit", true}, {"read-limit-size", 64.0}});
    std::unique_ptr<ScanJob> job = sane.start(QStringLiteral("test:0"), slow);
    ASSERT_EQ(job->readSome(), ScanJob::Read::Data);
    ASSERT_EQ(job->readSome(), ScanJob::Read::Data);
    job->cancel();
    EXPECT_TRUE(job->cancelled());
    EXPECT_EQ(job->readSome(), ScanJob::Read::Done);
    EXPECT_TRUE(job->image().isNull());
    job.reset();
    // The device is free again for the next page.
    std::unique_ptr<ScanJob> next = sane.start(QStringLiteral("test:0"), {{QStringLiteral("resolution"), 100.0}});
    EXPECT_FALSE(readPage(*next).isNull());
}

TEST(SaneScannerTest, DeviceFaultsComeWithTheirStatusInWords)
{
    SaneTestConfig config;
    SaneScanner sane;
    const struct {
        const char* status;
        const char* words;
    } cases[] = {
        {"SANE_STATUS_JAMMED", "Kağıt sıkıştı"},
        {"SANE_STATUS_IO_ERROR", "Cihazla iletişim hatası"},
        {"SANE_STATUS_COVER_OPEN", "Tarayıcının kapağı açık"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const int threadsBefore = threadCount();
        std::unique_ptr<ScanJob> job =
            sane.start(QStringLiteral("test:0"), with(smallPage, {{"read-return-value", QString::fromLatin1(c.status)}}));
        awaitReaderEnd(threadsBefore);
        try {
            readPage(*job);
            ADD_FAILURE() << "the fault was not raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tarayıcı hatası (test:0): ") + QString::fromUtf8(c.words));
        }
        EXPECT_TRUE(job->image().isNull());
    }
}

TEST(SaneScannerTest, ADeviceThatVanishedIsReported)
{
    SaneTestConfig config;
    SaneScanner sane;
    try {
        sane.start(QStringLiteral("test:7"), {});
        ADD_FAILURE() << "a missing device was opened";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Tarayıcı hatası (test:7): "))) << e.what();
    }
}

} // namespace
} // namespace velmora
