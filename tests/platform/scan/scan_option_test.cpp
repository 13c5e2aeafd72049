/*
 * Checks which settings defaultScanSettings picks from a list of options, without a device. The
 * tests build ScanOption values by hand and look up the returned settings by option name. A
 * resolution is drawn towards 100 within its range or list, a colour mode is taken where one is
 * listed, and an option that is inactive or not settable gets no setting.
 */
#include "platform/scan/ScanOption.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

ScanOption resolutionRange(double min, double max, double step)
{
    ScanOption o;
    o.name = QStringLiteral("resolution");
    o.type = ScanOption::Type::Fixed;
    o.hasRange = true;
    o.minimum = min;
    o.maximum = max;
    o.step = step;
    return o;
}

ScanOption resolutionList(QList<double> values)
{
    ScanOption o;
    o.name = QStringLiteral("resolution");
    o.numberChoices = values;
    return o;
}

TEST(ScanOptionTest, ResolutionIsTheNearestTo100TheDeviceOffers)
{
    // Steps count from the minimum, not from zero: 50 to 600 by 30 offers 80 and 110, and 110 is
    // nearer to 100. A step of 0 leaves every value in the range open. A list need not be sorted,
    // and of 90 and 110, equally near, 90 is expected.
    const struct {
        ScanOption option;
        double expected;
    } cases[] = {
        {resolutionRange(1, 1200, 1), 100},
        {resolutionRange(1, 1200, 0), 100},
        {resolutionRange(75, 600, 75), 75},
        {resolutionRange(150, 1200, 1), 150},
        {resolutionRange(10, 60, 5), 60},
        {resolutionRange(50, 600, 30), 110},
        {resolutionList({75, 150, 300}), 75},
        {resolutionList({300, 150, 600}), 150},
        {resolutionList({90, 110}), 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_DOUBLE_EQ(defaultScanSettings({c.option}).value(QStringLiteral("resolution")).toDouble(), c.expected);
    }
}

TEST(ScanOptionTest, ColourWhereTheDeviceOffersIt)
{
    // Looking up a missing key gives an invalid QVariant, so the last case expects no mode to be
    // set when no colour is offered.
    const struct {
        QStringList modes;
        QVariant expected;
    } cases[] = {
        {{"Lineart", "Gray", "Color"}, QStringLiteral("Color")},
        {{"Binary", "Gray", "24bit Color"}, QStringLiteral("24bit Color")},
        {{"Lineart", "Gray"}, QVariant()},
    };
    for (const auto& c : cases) {
        ScanOption mode;
        mode.name = QStringLiteral("mode");
        mode.type = ScanOption::Type::String;
        mode.textChoices = c.modes;
        EXPECT_EQ(defaultScanSettings({mode}).value(QStringLiteral("mode")), c.expected) << c.modes.join(',').toStdString();
    }
}

TEST(ScanOptionTest, InactiveOrFixedOptionsAreLeftToTheDevice)
{
    ScanOption resolution = resolutionRange(1, 1200, 1);
    // The same range gives 100 in the resolution test, so the cleared flag alone accounts for the
    // missing setting.
    resolution.active = false;
    ScanOption mode;
    mode.name = QStringLiteral("mode");
    mode.textChoices = {QStringLiteral("Color")};
    mode.settable = false;
    EXPECT_TRUE(defaultScanSettings({resolution, mode}).isEmpty());
}

} // namespace
} // namespace velmora
