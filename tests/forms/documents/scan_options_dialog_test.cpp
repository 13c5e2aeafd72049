/*
 * Builds the options dialog from a device's option list and settings chosen earlier, then checks
 * what its editors show and what settings() returns after editing. Editors are found by object
 * name, which is the name of the option.
 */
#include "forms/documents/ScanOptionsDialog.h"
#include "support/FakeScanner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(ScanOptionsDialogTest, EditorsComeFromTheDevicesOptions)
{
    QList<ScanOption> options = test::FakeScanner::typicalOptions();
    ScanOption hidden;
    hidden.name = QStringLiteral("tl-x");
    hidden.active = false;
    ScanOption special;
    special.name = QStringLiteral("test-picture");
    special.type = ScanOption::Type::String;
    special.textChoices = {QStringLiteral("Grid")};
    // A list of permitted numbers gets a combo box, whereas resolution, which has a range, gets a
    // spin box.
    ScanOption depthList;
    depthList.name = QStringLiteral("br-y");
    depthList.numberChoices = {100, 200, 297};
    depthList.value = 297.0;
    options << hidden << special << depthList;

    // Settings passed in take precedence over the values in the options. None is given for source
    // or br-y, so these start with the option's own value.
    ScanOptionsDialog dialog(QStringLiteral("Sahte"), options,
                             {{QStringLiteral("resolution"), 100.0}, {QStringLiteral("mode"), QStringLiteral("Color")}});
    auto* resolution = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("resolution"));
    auto* mode = dialog.findChild<QComboBox*>(QStringLiteral("mode"));
    auto* source = dialog.findChild<QComboBox*>(QStringLiteral("source"));
    auto* bottom = dialog.findChild<QComboBox*>(QStringLiteral("br-y"));
    ASSERT_TRUE(resolution && mode && source && bottom);
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("tl-x")));        // inactive
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("test-picture"))); // not a setting of the dialog
    EXPECT_DOUBLE_EQ(resolution->value(), 100.0);
    EXPECT_DOUBLE_EQ(resolution->minimum(), 50.0);
    EXPECT_DOUBLE_EQ(resolution->maximum(), 600.0);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Color"));
    EXPECT_EQ(source->currentText(), QStringLiteral("Flatbed")); // the device's own value
    // The number is kept as item data, so it need not be parsed from the displayed text.
    EXPECT_EQ(bottom->currentData().toDouble(), 297.0);

    resolution->setValue(237);
    source->setCurrentText(QStringLiteral("ADF"));
    bottom->setCurrentIndex(0);
    const ScanSettings chosen = dialog.settings();
    // The 237 entered comes back as 225, a value the device can take.
    EXPECT_DOUBLE_EQ(chosen.value(QStringLiteral("resolution")).toDouble(), 225.0); // the step of the device
    EXPECT_EQ(chosen.value(QStringLiteral("mode")).toString(), QStringLiteral("Color"));
    EXPECT_EQ(chosen.value(QStringLiteral("source")).toString(), QStringLiteral("ADF"));
    EXPECT_DOUBLE_EQ(chosen.value(QStringLiteral("br-y")).toDouble(), 100.0);
    // An inactive option has no editor and must not appear in the result either, as these settings
    // are meant for the device.
    EXPECT_FALSE(chosen.contains(QStringLiteral("tl-x")));
}

} // namespace
} // namespace velmora
