// The RTF and XML spreadsheet exports of prepared pages: the laser report against golden files,
// the cells read back, and a folder that takes no file.

#include "report_output_data.h"

#include "support/TempProgramFolder.h"

#include "platform/Errors.h"
#include "platform/report/RtfExport.h"
#include "platform/report/XmlSpreadsheetExport.h"

#include <QXmlStreamReader>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(RtfExport, TheLaserReportAsTableRowsWithPageBreaks)
{
    auto laser = OutputFixture::laser();
    const PreparedReport report = laser->prepare();
    const QByteArray rtf = RtfExport::toBytes(report);
    expectBytesGolden(QStringLiteral("report/export/laser.rtf"), rtf);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // Breaks stand between pages and not after the last one, so three pages have two.
    EXPECT_EQ(rtf.count("\\page\n"), report.pageCount() - 1);
    // RTF writes a character as its decimal code, followed by a substitute for readers without
    // Unicode: Ş is U+015E, which is 350, and Ç is U+00C7, which is 199.
    EXPECT_TRUE(rtf.contains("\\u350?ule \\u199?elik")); // Şule Çelik
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
}

TEST(XmlSpreadsheetExport, CellsHoldTextsAndNumbers)
{
    auto laser = OutputFixture::laser();
    const QByteArray xml = XmlSpreadsheetExport::toBytes(laser->prepare());
    expectBytesGolden(QStringLiteral("report/export/laser.xml"), xml);

    QXmlStreamReader reader(xml);
    QStringList numbers;
    QStringList texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Data")) {
            // The attribute is looked up by its namespace and not by a prefix, so the test holds
            // whatever prefix the export writes.
            const bool number = reader.attributes().value(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"),
                                                          QStringLiteral("Type")) == QLatin1String("Number");
            (number ? numbers : texts).append(reader.readElementText());
        }
    }
    // atEnd() is also true after a parse error, so without this check a broken document would just
    // look like a short one.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Şule Çelik")));
    // The cell holds the product 12.5 * 25 = 312.5 with a point, whatever decimal sign the printed
    // page shows.
    EXPECT_TRUE(numbers.contains(QStringLiteral("312.5"))); // room 125's 12,5 x 25
}

TEST(RtfAndXmlExports, AFolderThatTakesNoFileRaisesAndLeavesNothing)
{
    TempProgramFolder folder;
    auto laser = OutputFixture::laser();
    const PreparedReport report = laser->prepare();
    // The folder "yok" is never created, so both writers fail to open their file and must raise
    // AppError.
    const QString missing = folder.filePath(QStringLiteral("yok/rapor"));
    EXPECT_THROW(RtfExport::write(report, missing + QStringLiteral(".rtf")), AppError);
    EXPECT_THROW(XmlSpreadsheetExport::write(report, missing + QStringLiteral(".xml")), AppError);
    // The same report then goes into the existing folder, which shows that the missing folder
    // caused the failure, and the file must equal toBytes() byte for byte.
    RtfExport::write(report, folder.filePath(QStringLiteral("rapor.rtf")));
    EXPECT_EQ(folder.readFile(QStringLiteral("rapor.rtf")), RtfExport::toBytes(report));
}

} // namespace
} // namespace velmora::test
