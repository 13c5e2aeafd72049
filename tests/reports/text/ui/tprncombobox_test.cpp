/*
 * Checks the printer box against a private print server with three raw queues, so the result does
 * not depend on the machine's own printers. The server must run, and its queues and default must
 * exist, before the box is built, as the test reads the box without refreshing it.
 */
#include "reports/text/ui/TPrnComboBox.h"

#include "reports/ui/ProgramTextOutputs.h"
#include "support/PrivateCupsServer.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The printers come from the scheduler of CUPS_SERVER: here a private one.
TEST(TPrnComboBox, ListsTheInstalledPrintersWithTheDefaultChosen)
{
    PrivateCupsServer cups;
    RawPrintDevice device;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    for (const char* name : {"epson_a", "epson_b", "epson_c"})
        ASSERT_TRUE(cups.addRawQueue(QString::fromLatin1(name), device.port(), &error)) << error.toStdString();
    // The middle queue is the default, so a box that merely picked its first or last entry would
    // fail.
    ASSERT_TRUE(cups.setDefault(QStringLiteral("epson_b"), &error)) << error.toStdString();

    TPrnComboBox box;
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    EXPECT_EQ(items, QStringList({QStringLiteral("epson_a"), QStringLiteral("epson_b"), QStringLiteral("epson_c")}));
    EXPECT_EQ(box.GetDefaultPrinter(), QStringLiteral("epson_b"));
    EXPECT_EQ(box.currentText(), QStringLiteral("epson_b"));
    EXPECT_FALSE(box.isEditable());
}

} // namespace
} // namespace velmora::test
