/*
 * Prints through CupsRawPrinter to a raw queue on a CUPS server started for the test, then reads
 * back what the queue's device received. SetUp depends on its order: the server must run before a
 * queue can be added, and the queue must exist before it can become the default.
 */
#include "platform/print/CupsRawPrinter.h"

#include "support/PrivateCupsServer.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

class CupsRawPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(cups.start(&error)) << error.toStdString();
        ASSERT_TRUE(cups.addRawQueue(QStringLiteral("velmora_raw"), device.port(), &error)) << error.toStdString();
        ASSERT_TRUE(cups.setDefault(QStringLiteral("velmora_raw"), &error)) << error.toStdString();
    }

    PrivateCupsServer cups;
    RawPrintDevice device;
    CupsRawPrinter printer;
};

TEST_F(CupsRawPrinterTest, BytesWrittenInPartsReachTheDeviceUntouched)
{
    ASSERT_TRUE(printer.openPrinter(QStringLiteral("velmora_raw")));
    ASSERT_TRUE(printer.startDocument(QStringLiteral("Dokum0.Txt"))) << printer.lastError().toStdString();
    QByteArray sent;
    for (int i = 0; i < 256; ++i)
        sent += char(i);
    sent += "\x1b\x0f\r\n\x0c";
    // The 261 bytes, every byte value once and then five control codes, go out as 100 and 161, so
    // a changed byte or a lost part shows.
    EXPECT_TRUE(printer.writeData(sent.left(100)));
    EXPECT_TRUE(printer.writeData(sent.mid(100)));
    EXPECT_TRUE(printer.endDocument()) << printer.lastError().toStdString();
    printer.closePrinter();
    QByteArray received;
    ASSERT_TRUE(device.receiveJob(&received)) << cups.log().toStdString();
    EXPECT_EQ(received, sent);
}

TEST_F(CupsRawPrinterTest, AnEmptyOrUnknownNameIsNoPrinterEvenWithADefaultSet)
{
    // With velmora_raw as the default, a fallback to it would make these opens succeed.
    EXPECT_FALSE(printer.openPrinter(QString()));
    EXPECT_FALSE(printer.openPrinter(QStringLiteral("yok_boyle")));
    EXPECT_FALSE(printer.startDocument(QStringLiteral("x")));
}

} // namespace
} // namespace velmora::test
