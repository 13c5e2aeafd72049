// The framework dataset as a band's data: fields by name without case, kinds, values,
// display texts and the cursor, and a report laid out over it.

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataSet.h"
#include "platform/Errors.h"
#include "platform/report/DataSetBandSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextObject.h"

#include "support/FixedResultConnection.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(DataSetBandSource, RowsOfAnOpenDataSet)
{
    FixedResultConnection connection;
    connection.result.isSelect = true;
    connection.result.columns = {{QStringLiteral("ODA"), FieldKind::Integer},
                                 {QStringLiteral("TUTAR"), FieldKind::Float},
                                 {QStringLiteral("TARIH"), FieldKind::DateTime}};
    connection.result.rows = {{101, 12.5, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                              {102, 7.25, QDateTime(QDate(2024, 3, 6), QTime(0, 0))}};
    DataSet dataSet;
    dataSet.setConnection(&connection);
    dataSet.setCommandText(QStringLiteral("SELECT ODA, TUTAR, TARIH FROM SANTRAL"));

    // The source is made while the data set is closed and follows its state from then on: the same
    // object reports no rows now and two after open().
    DataSetBandSource source(dataSet);
    EXPECT_TRUE(source.eof()); // closed: no rows
    EXPECT_EQ(source.count(), 0);

    dataSet.open();
    dataSet.last(); // the report starts from the first row wherever the cursor stands
    ASSERT_EQ(source.count(), 2);
    EXPECT_EQ(source.fieldIndex(QStringLiteral("tutar")), 1);
    // An unknown name gives -1 and raises nothing, so callers have to check before they use the
    // index.
    EXPECT_EQ(source.fieldIndex(QStringLiteral("YOK")), -1);
    EXPECT_EQ(source.fieldKind(0), BandFieldKind::Integer);
    EXPECT_EQ(source.fieldKind(1), BandFieldKind::Float);
    EXPECT_EQ(source.fieldKind(2), BandFieldKind::DateTime);

    Report report;
    ReportPage* page = report.addPage(NodeKind::ReportPage);
    ReportBand* band = report.addBand(*page, BandKind::MasterData);
    band->setHeight(20);
    band->setDataSetName(QStringLiteral("frDB"));
    auto* memo = static_cast<TextObject*>(report.addObject(*band, NodeKind::Text));
    memo->setRect(QRectF(0, 0, 300, 20));
    // A field in plain brackets prints as its display text, while the inner angle brackets make it
    // a value to calculate with: 12.5 * 2 prints as 25 and 7.25 * 2 as 14,5, with a decimal comma.
    memo->setText(QStringLiteral("[frDB.\"ODA\"] [frDB.\"TARIH\"] [<frDB.\"TUTAR\"> * 2]"));
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &source);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    // The band holds one text object, so two rows make two items; the check has to stop the test
    // here because the next lines index into them.
    ASSERT_EQ(out.pages.at(0).items.size(), 2u);
    // A date at midnight prints without its time.
    EXPECT_EQ(out.pages[0].items[0].text, QStringLiteral("101 05.03.2024 25"));
    EXPECT_EQ(out.pages[0].items[1].text, QStringLiteral("102 06.03.2024 14,5"));
}

// A field prints as a grid shows it: a Boolean in Turkish words, a time of day (stored on day
// zero) as the time alone, and a field's own display format applies.
TEST(DataSetBandSource, FieldsPrintAsTheGridShowsThem)
{
    FixedResultConnection connection;
    connection.result.isSelect = true;
    connection.result.columns = {{QStringLiteral("AKTARILDI"), FieldKind::Boolean},
                                 {QStringLiteral("SAAT"), FieldKind::DateTime},
                                 {QStringLiteral("TARIH"), FieldKind::DateTime},
                                 {QStringLiteral("FIYAT"), FieldKind::Float}};
    // 30 December 1899 is the day zero meant above. The two midnights tell the rules apart: on day
    // zero the date is dropped and 00:00:00 stays, on a real day the time is dropped and
    // 14.12.2026 stays.
    connection.result.rows = {{true, QDateTime(QDate(1899, 12, 30), QTime(8, 0, 1)),
                               QDateTime(QDate(2026, 12, 14), QTime(9, 30)), 1234.5},
                              {false, QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                               QDateTime(QDate(2026, 12, 14), QTime(0, 0)), 0.25}};
    DataSet dataSet;
    dataSet.setConnection(&connection);
    dataSet.setCommandText(QStringLiteral("SELECT AKTARILDI, SAAT, TARIH, FIYAT FROM SANTRAL"));
    dataSet.open();
    // Comma and point in the format stand for the thousands and decimal separators, not for the
    // characters printed: 1234.5 comes out as 1.234,50 and 0.25 as 0,25. The two zeros after the
    // point keep both decimals.
    dataSet.fieldByName(QStringLiteral("FIYAT")).setDisplayFormat(QStringLiteral("#,##0.00"));
    DataSetBandSource source(dataSet);

    Report report;
    ReportPage* page = report.addPage(NodeKind::ReportPage);
    ReportBand* band = report.addBand(*page, BandKind::MasterData);
    // One text of four fields, not four texts, so each row yields a single string to compare; the
    // bars show where each field starts and ends.
    band->setHeight(20);
    band->setDataSetName(QStringLiteral("frDB"));
    auto* memo = static_cast<TextObject*>(report.addObject(*band, NodeKind::Text));
    memo->setRect(QRectF(0, 0, 400, 20));
    memo->setText(QStringLiteral("[frDB.\"AKTARILDI\"]|[frDB.\"SAAT\"]|[frDB.\"TARIH\"]|[frDB.\"FIYAT\"]"));
    ReportEngine engine(report);
    // Registered under the same name as the band's dataset and the field prefixes, before
    // prepare() runs, since the layout reads its rows through it.
    engine.setDataSource(QStringLiteral("frDB"), &source);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    ASSERT_EQ(out.pages.at(0).items.size(), 2u);
    // TARIH keeps its time in this row because 09:30 is not midnight; the next row shows the same
    // day without one.
    EXPECT_EQ(out.pages[0].items[0].text, QStringLiteral("Evet|08:00:01|14.12.2026 09:30:00|1.234,50"));
    EXPECT_EQ(out.pages[0].items[1].text, QStringLiteral("Hayır|00:00:00|14.12.2026|0,25"));
}

} // namespace
} // namespace velmora::test
