// The front end's data links over framework datasets on a real SQLite file: a link that opens
// its data opens it only when the design names it, and never closes it; frDB is left as it is.

#include "support/ReportTestSupport.h"

#include "core/data/TDDSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reports/band/TFFastReport3.h"
#include "support/SqliteTestDatabase.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(FastReportLinks, OnlyTheLinksADesignNamesAreOpened)
{
    SqliteTestDatabase db;
    db.run({QStringLiteral("CREATE TABLE SUBELER (KODU TEXT)"), QStringLiteral("INSERT INTO SUBELER VALUES ('MERKEZ')")});
    FakeReportServices services;
    TFFastReport3 form(services, ReportContext::current());
    TDDSet named(&db.db());
    TDDSet unnamed(&db.db());
    for (TDDSet* set : {&named, &unnamed})
        set->setCommandText(QStringLiteral("SELECT KODU FROM SUBELER"));
    form.frDB2.setDataSet(&named);
    form.frDB3.setDataSet(&unnamed);

    Report& fr = form.fr;
    fr.clear();
    ReportPage* page = fr.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
    ReportBand* data = fr.addBand(*page, BandKind::MasterData, QStringLiteral("MasterData1"));
    data->setDataSetName(QStringLiteral("frDB2"));
    data->setHeight(20);
    auto* memo = static_cast<TextObject*>(fr.addObject(*data, NodeKind::Text, QStringLiteral("Sube")));
    memo->setRect(QRectF(0, 0, 200, 18));
    memo->setText(QStringLiteral("[frDB2.\"KODU\"]"));

    PreparedReport out;
    ASSERT_TRUE(form.prepare(out, {}));
    ASSERT_EQ(out.pages.at(0).items.size(), 1u);
    EXPECT_EQ(out.pages.at(0).items[0].text, QStringLiteral("MERKEZ"));
    EXPECT_TRUE(named.isActive());
    EXPECT_FALSE(unnamed.isActive());
    ASSERT_TRUE(form.prepare(out, {}));
    EXPECT_TRUE(named.isActive()); // never closed
}

} // namespace
} // namespace velmora::test
