#include "reports/ui/ProgramTextReport.h"

#include "core/datamodule/DataModuleGlobals.h"
#include "core/util/ProgramFolders.h"
#include "reports/ReportContext.h"
#include "support/FsdmTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The program's engine hands the filled lines to the output the data module's output type
// names: here the text file, with the file prompt.
TEST(ProgramTextReport, TheDataModulesOutputTypeSendsTheLinesToATextFile)
{
    FsdmTestEnvironment env;
    ReportContext::reset();
    ListOutputType = 3;
    ASSERT_EQ(ReportContext::current().ListOutputType, 3);
    env.folder().writeFile(QStringLiteral("Tsr/DOVIZ.LST"), "Dovizler\r\n");
    const QString saved = env.folder().filePath(QStringLiteral("Text/dovizler"));
    env.prompter().fileNames = {saved};
    EXPECT_FALSE(RunProgramTextReport(QStringLiteral("DOVIZ.LST"), nullptr, nullptr));
    QFile file(saved + QStringLiteral(".Txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("Dovizler\r\n"));
    ReportContext::reset();
}

// The report context and the standard data module hold one value each.
TEST(ProgramTextReport, TheReportContextSharesTheDataModulesGlobals)
{
    ReportContext::reset();
    ReportContext& context = ReportContext::current();
    RprFolderName = QStringLiteral("RPR_en");
    ReportPrinter = QStringLiteral("Epson");
    context.SecondTitle = QStringLiteral("Şube 2");
    context.ListOutputType = 9;
    EXPECT_EQ(context.RprFolderName, QStringLiteral("RPR_en"));
    EXPECT_EQ(context.ReportPrinter, QStringLiteral("Epson"));
    EXPECT_EQ(SecondTitle, QStringLiteral("Şube 2"));
    EXPECT_EQ(ListOutputType, 9);
    ReportContext::reset();
    EXPECT_EQ(RprFolderName, QStringLiteral("RPR"));
    EXPECT_EQ(ListOutputType, 0);
}

} // namespace
} // namespace velmora::test
