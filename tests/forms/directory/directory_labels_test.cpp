// The shipped label sheet prepared over contacts: 24 contacts fill one A4 page of 3 x 8 labels,
// across then down, read back from the PDF's text; a 25th starts a second sheet.

#include "forms/directory/DirectoryDesigns.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Builds numbered contacts, Kişi01 onwards. The number is padded to two digits because the test
// reads it back with a pattern of exactly two. ISADRES2 stays empty, so every label also has an
// address line without text.
MemoryBandSource contacts(int count)
{
    MemoryBandSource source;
    for (const char* field : {"ADISOYADI", "FIRMA", "ISADRES", "ISADRES2", "ISPKODU", "ISADRES3"})
        source.addField(QLatin1String(field), BandFieldKind::Text);
    for (int i = 1; i <= count; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        source.addRow({QStringLiteral("Kişi%1").arg(n), QStringLiteral("Firma"), QStringLiteral("Cadde"), QString(),
                       QStringLiteral("34000"), QStringLiteral("İstanbul")});
    }
    return source;
}

// Loads the shipped design and runs it over the given rows. The source is passed by pointer and
// must live until prepare returns; frDB is the name under which the design gets it. A failed
// prepare is reported, but the result is still returned, so callers check the page count first.
PreparedReport labels(MemoryBandSource& source)
{
    Report report;
    report.loadFromBytes(DirectoryDesign(QStringLiteral("Etiket")), QStringLiteral("Etiket"));
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &source);
    PreparedReport out;
    EXPECT_TRUE(engine.prepare(out));
    return out;
}

TEST(DirectoryLabelsTest, TwentyFourContactsFillOneSheetAcrossThenDown)
{
    MemoryBandSource source = contacts(24);
    const PreparedReport out = labels(source);
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join(QLatin1Char('\n')).toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("etiket.pdf"));
    PdfExport::write(out, path);
    QProcess pdftotext;
    // With -layout, labels that sit side by side share a text line, which is what makes the order
    // across the sheet readable; "-" sends the text to standard output. The pdftotext program must
    // be installed: if it cannot start, waitForFinished returns false and the test stops here.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());

    // Each line of text that names contacts names three, in order: 01 02 03, then 04 05 06, ...
    static const QRegularExpression name(QStringLiteral("Kişi(\\d\\d)"));
    QList<QStringList> rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QStringList numbers;
        for (auto it = name.globalMatch(line); it.hasNext();)
            numbers << it.next().captured(1);
        // Address lines and blank lines name no contact and are skipped, leaving one entry for
        // each row of labels.
        if (!numbers.isEmpty())
            rows << numbers;
    }
    ASSERT_EQ(rows.size(), 8) << text.toStdString();
    for (int r = 0; r < 8; ++r) {
        // For r = 2 this gives 07, 08, 09.
        const QStringList expected{QStringLiteral("%1").arg(3 * r + 1, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("%1").arg(3 * r + 2, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("%1").arg(3 * r + 3, 2, 10, QLatin1Char('0'))};
        EXPECT_EQ(rows[r], expected) << r;
    }
    // The city is in the last address field, so 24 hits mean that no label lost its end.
    EXPECT_EQ(text.count(QStringLiteral("İstanbul")), 24);
}

TEST(DirectoryLabelsTest, LabelsSitOnTheSheetsGridAndATwentyFifthStartsASecondSheet)
{
    MemoryBandSource source = contacts(25);
    const PreparedReport out = labels(source);
    ASSERT_EQ(out.pageCount(), 2);
    // Gathers the items of both pages in order. The count of 25 below shows that each label is one
    // item, which lets the index stand for the contact.
    std::vector<QPointF> corners;
    for (const PreparedPage& page : out.pages) {
        for (const PreparedItem& item : page.items)
            corners.push_back(item.rect.topLeft());
    }
    ASSERT_EQ(corners.size(), 25u);
    // 70 x 37.125 mm labels with the address 5 mm in and 4 mm down.
    const double across = ReportPage::mmToPixels(70);
    // 297.0 keeps the division in floating point: 37.125 mm, where whole numbers would give 37 and
    // the rows would drift apart down the sheet.
    const double down = ReportPage::mmToPixels(297.0 / 8);
    for (int i = 0; i < 25; ++i) {
        // Index 7 lies in column 1 of row 2, index 23 in the last corner. Index 24 becomes 0
        // again, so the 25th contact is expected in the first position of the second sheet.
        const int onSheet = i % 24;
        EXPECT_NEAR(corners[i].x(), ReportPage::mmToPixels(5) + (onSheet % 3) * across, 0.5) << i;
        EXPECT_NEAR(corners[i].y(), ReportPage::mmToPixels(4) + (onSheet / 3) * down, 0.5) << i;
    }
}

} // namespace
} // namespace velmora
