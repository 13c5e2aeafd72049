// A layout over rows of a real SQLite file, converted and prepared through the text engine's
// report output: its first page against a golden image, its PDF's text with the captions, the
// group sums and the grand total, and the preview's find over the page texts.

#include "support/ReportTestSupport.h"

#include "platform/report/PdfExport.h"
#include "platform/report/ReportPainter.h"
#include "reports/band/PageTextSearch.h"
#include "reports/band/TFFastReport3.h"
#include "reports/band/ui/FastReportLayoutOutput.h"
#include "reports/text/SqlQueryRowSource.h"
#include "support/ImageGolden.h"

#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// gtest builds this fixture afresh for each test, so each one starts from newly loaded rows and a
// newly written CAGRI.TXT. A test has to call prepareFromLayout on output before it reads
// output.prepared().
class LayoutReportOutputTest : public ReportTest {
protected:
    LayoutReportOutputTest()
    {
        {
            // The extra braces end db and q before the destructor calls removeDatabase. Qt wants
            // no handle or query left on a connection when it is removed; otherwise it warns and
            // the leftovers stop working.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(folder.filePath(QStringLiteral("otel.db")));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE SANTRAL (KAT TEXT, ODA INTEGER, TUTAR REAL)")));
            // One transaction around the ninety inserts, since SQLite would otherwise commit after
            // each row.
            EXPECT_TRUE(db.transaction());
            EXPECT_TRUE(q.prepare(QStringLiteral("INSERT INTO SANTRAL VALUES (?, ?, ?)")));
            for (int i = 1; i <= 90; ++i) {
                // Integer division makes three blocks of thirty: i = 30 gives 1 + 29 / 30 = 1, i =
                // 31 gives 1 + 30 / 30 = 2, and i = 90 gives 3. ODA runs from 101 to 190 and TUTAR
                // from 1.5 to 135.
                q.addBindValue(QStringLiteral("Kat %1").arg(1 + (i - 1) / 30));
                q.addBindValue(100 + i);
                q.addBindValue(i * 1.5);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            EXPECT_TRUE(db.commit());
            // ODA rises together with KAT, so this order also keeps the thirty rows of each KAT
            // next to each other.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT KAT, ODA, TUTAR FROM SANTRAL ORDER BY ODA")));
            // Has to happen while q is alive; the tests use rows after the braces have ended the
            // query.
            rows.load(q);
        }
        writeLayout(QStringLiteral("CAGRI.TXT"),
                    {QStringLiteral("ÇAĞRI LİSTESİ"), QStringLiteral(" Kat       Oda       Tutar"), QStringLiteral("-----"),
                     QStringLiteral("{[^KAT    ][ODA     ][~2TUTAR   ]}"), QStringLiteral(">>>>>>>>>")});
    }
    ~LayoutReportOutputTest() override { QSqlDatabase::removeDatabase(connection); }

    const QString connection = QStringLiteral("layout_report_output_test");
    SqlQueryRowSource rows;
    FastReportLayoutOutput output{services, context};
};

TEST_F(LayoutReportOutputTest, FirstPageMatchesItsGoldenImage)
{
    ASSERT_TRUE(output.prepareFromLayout(&rows, QStringLiteral("CAGRI.TXT")));
    // Guards pages[0] below and shows that the ninety rows run over more than one page.
    ASSERT_GE(output.prepared().pageCount(), 2);
    expectImageGolden(QStringLiteral("reports/band/cagri_page1.png"), ReportPainter::renderPage(output.prepared().pages[0]));
}

TEST_F(LayoutReportOutputTest, PdfHoldsCaptionsGroupSumsAndTheTotal)
{
    ASSERT_TRUE(output.prepareFromLayout(&rows, QStringLiteral("CAGRI.TXT")));
    const QString path = folder.filePath(QStringLiteral("cagri.pdf"));
    PdfExport::write(output.prepared(), path);
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // False when pdftotext cannot be started or runs longer than a minute, so a missing tool fails
    // here and not as a list of missing texts.
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The i values add up to 465, 1365 and 2265 for the three groups; times 1.5 that is 697.5,
    // 2047.5 and 3397.5, together 6142.5. The texts expect a decimal comma and no thousands
    // separator.
    for (const char* expected : {"ÇAĞRI LİSTESİ", "Kat", "Oda", "Tutar", "Kat 2", "Yetkili:ADMIN",
                                 // the groups' sums (1.5 × 1..30, 31..60, 61..90) and the total
                                 "697,50", "2047,50", "3397,50", "6142,50"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

TEST_F(LayoutReportOutputTest, AStoredWholeNumberMarkerOnAPricePrintsItsDecimals)
{
    // Layouts the list forms once generated mark prices ">" (whole numbers).
    writeLayout(QStringLiteral("FIYAT.TXT"), {QStringLiteral(" Oda       Tutar"), QStringLiteral("-----"),
                                              QStringLiteral("{[ODA     ][>TUTAR   ]}")});
    ASSERT_TRUE(output.prepareFromLayout(&rows, QStringLiteral("FIYAT.TXT")));
    const QString path = folder.filePath(QStringLiteral("fiyat.pdf"));
    PdfExport::write(output.prepared(), path);
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // ODA 101 costs 1.5, 103 costs 4.5 (the rows' i × 1.5).
    for (const char* expected : {"101", "1,50", "103", "4,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Ties the price to its row: "1,50" also occurs inside the "31,50" of row 21, while a
    // whole-number print would round 1.5 to 2 and leave "101", blanks and a lone 2.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\b101\\s+2\\b")).match(text).hasMatch()) << text.toStdString();
}

TEST_F(LayoutReportOutputTest, TheDesignIsSavedAndThePreviewShowsThePages)
{
    ASSERT_TRUE(output.prepareFromLayout(&rows, QStringLiteral("CAGRI.TXT")));
    const QString design = folder.filePath(QStringLiteral("FR3/CAGRI.FR3"));
    ASSERT_TRUE(output.saveDesign(design));
    Report saved;
    saved.loadFromFile(design);
    EXPECT_NE(saved.findObject(QStringLiteral("GroupHeader1")), nullptr);

    int shown = 0;
    // Stands in for running the dialog modally, so the test does not block; the counter proves
    // that showPreview came through here once.
    output.RunDialog = [&](QDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ÇAĞRI LİSTESİ"));
        return 2;
    };
    output.showPreview();
    EXPECT_EQ(shown, 1);
    // Neither parent folder exists, and the failure comes back as false, not as an exception.
    EXPECT_FALSE(output.saveDesign(folder.filePath(QStringLiteral("yok/yok/CAGRI.FR3"))));
}

TEST_F(LayoutReportOutputTest, FindGoesToTheNextPageHoldingTheText)
{
    ASSERT_TRUE(output.prepareFromLayout(&rows, QStringLiteral("CAGRI.TXT")));
    const PreparedReport& prepared = output.prepared();
    const int last = prepared.pageCount() - 1;
    EXPECT_EQ(PageTextSearch::find(prepared, QStringLiteral("kat 1"), 0), 0);
    // 190 is the ODA of the last row, so searching from page 0 has to reach the last page.
    EXPECT_EQ(PageTextSearch::find(prepared, QStringLiteral("190"), 0), last);
    EXPECT_EQ(PageTextSearch::find(prepared, QStringLiteral("101"), 1), 0); // wraps to the start
    EXPECT_EQ(PageTextSearch::find(prepared, QStringLiteral("yok böyle"), 0), -1);
}

} // namespace
} // namespace velmora::test
