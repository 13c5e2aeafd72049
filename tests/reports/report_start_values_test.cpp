// The report output's start values as the program block reads them once the standard data
// module has started: through the core's services, from its settings store and the
// connection settings file.
#include "core/settings/SettingsStore.h"
#include "platform/CodePage.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(ReportStartValues, ComeFromTheStartedDataModulesSettings)
{
    test::FsdmTestEnvironment::Options options;
    options.runStartUp = true;
    test::FsdmTestEnvironment env(options);
    SetPcConfig(QStringLiteral("Printer"),
                QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                QStringLiteral("9"));
    // The start wrote the second title's key empty; an operator fills it in.
    QString ini = CodePage::toUnicode(env.folder().readFile(QStringLiteral("Database.Ini")));
    ASSERT_TRUE(ini.contains(QStringLiteral("Raporda Standart Unvan2=\r\n")));
    ini.replace(QStringLiteral("Raporda Standart Unvan2=\r\n"), QStringLiteral("Raporda Standart Unvan2=Şube 2\r\n"));
    env.folder().writeFile(QStringLiteral("Database.Ini"), CodePage::fromUnicode(ini));

    ReportContext::reset();
    CoreReportServices services;
    ReportContext::current().readStartValues(services);
    EXPECT_EQ(ReportContext::current().ListOutputType, 9);
    EXPECT_EQ(ReportContext::current().SecondTitle, QStringLiteral("Şube 2"));
    ReportContext::reset();
}

} // namespace
} // namespace velmora
