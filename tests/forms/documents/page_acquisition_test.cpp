/*
 * Scans pages from SANE's test device through SaneScanner and PageAcquisition::run(), once without
 * and once with a descriptor to wait on. The settings of a case are laid over the device's
 * defaults before the job starts, and both ways have to deliver a page of the same size.
 */
#include "forms/documents/PageAcquisition.h"
#include "platform/scan/SaneScanner.h"
#include "support/SaneTestConfig.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A page from SANE's test device under the progress dialog, read both ways the window reads.
TEST(PageAcquisitionTest, ReadsTheDevicesPageWithoutBlockingTheWindow)
{
    const struct {
        const char* what;
        ScanSettings settings;
    } cases[] = {
        {"short reads with events between", {{"read-limit", true}, {"read-limit-size", 4096.0}}},
        {"on the select descriptor", {{"read-limit", false}, {"select-fd", true}, {"non-blocking", true}}},
    };
    // Declared before the scanner, so it outlives it.
    test::SaneTestConfig config;
    SaneScanner sane;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScanSettings settings = defaultScanSettings(sane.options(QStringLiteral("test:0"), {}));
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            settings.insert(it.key(), it.value());
        std::unique_ptr<ScanJob> job = sane.start(QStringLiteral("test:0"), settings);
        // The text of the case selects the check: a description without the word "descriptor"
        // expects a negative selectFd(), which means there is none to wait on.
        if (QString::fromLatin1(c.what).contains(QLatin1String("descriptor")))
            EXPECT_GE(job->selectFd(), 0);
        else
            EXPECT_LT(job->selectFd(), 0);
        const std::optional<QImage> page = PageAcquisition::run(nullptr, *job);
        ASSERT_TRUE(page.has_value());
        EXPECT_NEAR(page->width(), 315, 1);
        EXPECT_NEAR(page->height(), 394, 1);
    }
}

} // namespace
} // namespace velmora
