#include "reports/CoreReportServices.h"

#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CoreReportServices, LayoutStatementRowsComeFromTheMainConnectionWithTheirKinds)
{
    test::FsdmTestEnvironment env;
    env.run({QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','Dolar')")});
    DbReportQuery query;
    query.RunSQL(QStringLiteral("SELECT TOP 5 KODU, 2.5 AS ORAN, 7 AS ADET FROM DOVIZ WITH(NOLOCK) WHERE KODU='USD'"));
    ReportRowSource& rows = query.rows();
    ASSERT_EQ(rows.fieldCount(), 3);
    EXPECT_EQ(rows.fieldName(0), QStringLiteral("KODU"));
    rows.first();
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("USD"));
    EXPECT_EQ(rows.fieldText(1), QStringLiteral("2,5"));
    rows.next();
    EXPECT_TRUE(rows.eof());
}

TEST(CoreReportServices, AStatementThatIsNoQueryLeavesNoRows)
{
    test::FsdmTestEnvironment env;
    DbReportQuery query;
    query.RunSQL(QStringLiteral("DELETE FROM DOVIZ WHERE KODU='XXX'"));
    EXPECT_EQ(query.rows().fieldCount(), 0);
}

TEST(CoreReportServices, SettingsReadThroughTheStoreWriteTheirDefault)
{
    test::FsdmTestEnvironment env;
    CoreReportServices services;
    EXPECT_EQ(services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Deneme"), QStringLiteral("7")),
              QStringLiteral("7"));
    EXPECT_EQ(env.text(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Raporlar' AND KEYNAME='Deneme'")),
              QStringLiteral("7"));
}

} // namespace
} // namespace velmora
