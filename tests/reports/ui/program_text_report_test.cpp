/*
 * Runs text reports through the program's own entry point and reads back the file they leave on
 * disk. The output type is a global of the data module that the report context shares, so a test
 * sets it before the run and resets the context afterwards, or the next test would inherit it.
 * Layouts are found by name, either written by hand or generated from a grid, and the file prompt
 * is answered from a prepared list. The last test checks the sharing itself, in both directions.
 */
#include "reports/ui/ProgramTextReport.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/i18n/Translate.h"
#include "core/util/ProgramFolders.h"
#include "platform/CodePage.h"
#include "platform/grid/ui/GridView.h"
#include "reports/ReportContext.h"
#include "reports/band/ui/GridTsr.h"
#include "reports/text/DataSetRowSource.h"
#include "support/FsdmTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The program's engine hands the filled lines to the output the data module's output type
// names: here the text file, with the file prompt.
TEST(ProgramTextReport, TheDataModulesOutputTypeSendsTheLinesToATextFile)
{
    FsdmTestEnvironment env;
    ReportContext::reset();
    ListOutputType = 3;
    // Set through the global and read through the context, which proves before the run that the
    // engine will see the value.
    ASSERT_EQ(ReportContext::current().ListOutputType, 3);
    env.folder().writeFile(QStringLiteral("Tsr/DOVIZ.LST"), "Dovizler\r\n");
    // The answer has no extension and the file is expected under dovizler.Txt, so the extension is
    // added on the way. The call list's answer already ends in .txt and is used as it stands.
    const QString saved = env.folder().filePath(QStringLiteral("Text/dovizler"));
    env.prompter().fileNames = {saved};
    // False is the expected result here even though the file is written, so the return value must
    // not be read as a failure to save.
    EXPECT_FALSE(RunProgramTextReport(QStringLiteral("DOVIZ.LST"), nullptr, nullptr));
    QFile file(saved + QStringLiteral(".Txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("Dovizler\r\n"));
    ReportContext::reset();
}

// The call list's printout: its layout generated from the list's grid, filled by the engine;
// each call's price, time and transfer mark read as SQL gives them.
TEST(ProgramTextReport, TheCallListPrintsPricesWithTheirDecimalsTimesWithSecondsAndTurkishBooleans)
{
    FsdmTestEnvironment env;
    ReportContext::reset();
    UserLanguage = QStringLiteral("TR");
    // The times sit on 1899-12-30, the zero day of OLE dates, so only their time part carries
    // meaning. The two calls differ in the transfer mark, which gives one Evet and one Hayır.
    env.run({QStringLiteral("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, FIYAT, AKTARILDI) "
                            "VALUES ('2024-03-05 00:00:00', '1899-12-30 08:00:01', '101', '02125550000', 1.34, 1)"),
             QStringLiteral("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, FIYAT, AKTARILDI) "
                            "VALUES ('2024-03-05 00:00:00', '1899-12-30 04:25:41', '102', '05321112233', 0.25, 0)")});
    TDDSet calls(&env.db());
    calls.setCommandText(QStringLiteral("SELECT NO, TARIH, SAAT, ICHAT, ARANANNO, FIYAT, AKTARILDI FROM SANTRAL ORDER BY NO"));
    calls.open();
    GridView grid;
    grid.setDataSet(&calls);
    // Has to come before the run: it creates the layout under the name that RunProgramTextReport
    // is given below, with columns taken from the grid's open data set.
    CreateTsrFromGrid(grid, QStringLiteral("DGorusme.Lst"), QStringLiteral("Görüşmeler Raporu"));

    ListOutputType = 3;
    const QString saved = env.folder().filePath(QStringLiteral("Text/gorusme.txt"));
    env.prompter().fileNames = {saved};
    DataSetRowSource rows(calls);
    RunProgramTextReport(QStringLiteral("DGorusme.Lst"), &rows, &rows);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = CodePage::toUnicode(file.readAll());

    // The expected values are read again through a second data set, so the check does not depend
    // on where the report left the first one.
    TDDSet expected(&env.db());
    expected.setCommandText(QStringLiteral("SELECT ICHAT, FIYAT, SAAT, AKTARILDI FROM SANTRAL ORDER BY NO"));
    expected.open();
    for (expected.first(); !expected.eof(); expected.next()) {
        // Two decimals with a decimal comma: 1.34 becomes 1,34 and 0.25 becomes 0,25.
        const QString price = QString::number(expected.fieldByName(QStringLiteral("FIYAT")).asFloat(), 'f', 2)
                                  .replace(QLatin1Char('.'), QLatin1Char(','));
        // For the first call the pattern is "08:00:01 .* 101 .* 1,34 +Evet". A dot does not match
        // a line break by default, so the four values must stand on one printed line and in this
        // order.
        const QString line = QStringLiteral("%1 .* %2 .* %3 +%4")
                                 .arg(expected.fieldByName(QStringLiteral("SAAT")).asDateTime().toString(QStringLiteral("HH:mm:ss")),
                                      expected.fieldByName(QStringLiteral("ICHAT")).asString(), price,
                                      expected.fieldByName(QStringLiteral("AKTARILDI")).asBoolean()
                                          ? QStringLiteral("Evet")
                                          : QStringLiteral("Hayır"));
        EXPECT_TRUE(QRegularExpression(line).match(text).hasMatch()) << line.toStdString() << "\n" << text.toStdString();
    }
    ListOutputType = 0;
    ReportContext::reset();
}

// The report context and the standard data module hold one value each.
TEST(ProgramTextReport, TheReportContextSharesTheDataModulesGlobals)
{
    ReportContext::reset();
    ReportContext& context = ReportContext::current();
    // Two values are written as globals and read through the context, then two the other way
    // round.
    RprFolderName = QStringLiteral("RPR_en");
    ReportPrinter = QStringLiteral("Epson");
    context.SecondTitle = QStringLiteral("Şube 2");
    context.ListOutputType = 9;
    EXPECT_EQ(context.RprFolderName, QStringLiteral("RPR_en"));
    EXPECT_EQ(context.ReportPrinter, QStringLiteral("Epson"));
    EXPECT_EQ(SecondTitle, QStringLiteral("Şube 2"));
    EXPECT_EQ(ListOutputType, 9);
    // Reset through the context must also bring the globals back to their defaults.
    ReportContext::reset();
    EXPECT_EQ(RprFolderName, QStringLiteral("RPR"));
    EXPECT_EQ(ListOutputType, 0);
}

} // namespace
} // namespace velmora::test
