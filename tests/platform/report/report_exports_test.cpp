// Exports of prepared pages: text, CSV and HTML against golden files, the spreadsheet read back
// cell by cell, JPEG pictures a page, and a folder that takes no file.

#include "report_output_data.h"

#include "support/TempProgramFolder.h"
#include "support/XlsxReadBack.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/report/CellMatrix.h"
#include "platform/SpreadsheetText.h"
#include "platform/report/CsvExport.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/ImageExport.h"
#include "platform/report/RtfExport.h"
#include "platform/report/TextExport.h"
#include "platform/report/XlsxExport.h"
#include "platform/report/XmlSpreadsheetExport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// The fixture holds the output folder, so tests that write files use TEST_F, while those that only
// compare returned strings or bytes use plain TEST. googletest builds a new fixture object for
// each test, so no test can count on a file that another one wrote. read() fetches the finished
// file's raw bytes, which keeps encoding and line ends visible to the comparisons.
class ReportExportsTest : public ::testing::Test {
protected:
    TempProgramFolder folder;

    QByteArray read(const QString& name) const { return folder.readFile(name); }
};

TEST_F(ReportExportsTest, TextOfTheLaserAndDotMatrixReports)
{
    auto laser = OutputFixture::laser();
    TextExport::write(laser->prepare(), folder.filePath(QStringLiteral("rapor.txt")));
    expectBytesGolden(QStringLiteral("report/export/laser.txt"), read(QStringLiteral("rapor.txt")));

    auto dot = OutputFixture::dotMatrix();
    // lines() returns the text without writing a file. The 15 are two titles, one caption line,
    // ten sales, a total and a page line, so index 2 is the captions and index 3 the first sale.
    const QStringList lines = TextExport::lines(dot->prepare());
    // Without the lines of "-" and the empty lines: titles, captions, 10 sales, total, page.
    ASSERT_EQ(lines.size(), 15) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.value(0).trimmed(), QStringLiteral("VELMORA OTEL"));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1String("--")));
    EXPECT_EQ(lines.value(3).simplified(), QStringLiteral("301 Su 7,50"));
    // Blank columns on every line go: "Ürün" stood 4 columns after "Oda", one blank stays.
    EXPECT_TRUE(lines.value(2).startsWith(QStringLiteral("Oda Ürün"))) << lines.value(2).toStdString();
}

TEST(TextExport, ColumnsStandAtOnePlaceOnEveryPage)
{
    PreparedReport report;
    // Each call adds one page whose texts are one character cell wide, 9.6 px, at the given
    // column: column 20 starts at x = 192.
    const auto page = [&](std::initializer_list<std::pair<int, const char*>> texts) {
        PreparedPage p;
        for (const auto& [column, text] : texts) {
            PreparedItem item;
            item.rect = QRectF(column * 9.6, 0, 9.6, 16);
            item.text = QString::fromUtf8(text);
            p.items.push_back(item);
        }
        report.pages.push_back(p);
    };
    page({{0, "A"}, {20, "B"}});
    page({{0, "A"}, {10, "C"}, {20, "B"}});
    // Blank columns are squeezed over all pages together. Columns 0, 10 and 20 are in use
    // somewhere, so they become 0, 2 and 4 with one blank between. The first page has no C but
    // keeps its place, hence three blanks; squeezing page by page would give "A B" and move B from
    // page to page.
    EXPECT_EQ(TextExport::lines(report), QStringList({"A   B", "A C B"}));
}

TEST_F(ReportExportsTest, CsvOfTheLaserReport)
{
    auto laser = OutputFixture::laser();
    CsvExport::write(laser->prepare(), folder.filePath(QStringLiteral("rapor.csv")));
    const QByteArray bytes = read(QStringLiteral("rapor.csv"));
    expectBytesGolden(QStringLiteral("report/export/laser.csv"), bytes);
    // The literal is split because a hex escape takes every hex digit after it: "\xC7elik" would
    // swallow the "e". In UTF-8 each of these two letters would take two bytes, so the single
    // bytes prove the code page.
    EXPECT_TRUE(bytes.contains("\xDE" "ule \xC7" "elik")); // code page 1254
}

TEST(CsvExport, QuotesOnlyWhatNeedsIt)
{
    // The separator is a semicolon, so a decimal comma needs no quotes. A semicolon, a quote or a
    // line break puts the whole field in quotes, and a quote inside is doubled: 5" ekran becomes
    // "5"" ekran". An empty value stays empty, without a pair of quotes.
    const struct {
        const char* value;
        const char* field;
    } cases[] = {
        {"Oda 101", "Oda 101"},
        {"1.312,50", "1.312,50"},
        {"a;b", "\"a;b\""},
        {"5\" ekran", "\"5\"\" ekran\""},
        {"iki\nsatır", "\"iki\nsatır\""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CsvExport::field(QString::fromUtf8(c.value)), QString::fromUtf8(c.field)) << c.value;
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(SpreadsheetText::undefused(SpreadsheetText::defused(value)), value) << c.value;
    }
}

TEST(CsvExport, TextsAnOfficeProgramReadsAsFormulasStayText)
{
    // A leading =, @, +, -, tab or carriage return gets an apostrophe in front, unless the whole
    // text is a number. So "-12.5" stays as it is but "-2+3" and a lone "-" are marked, and a
    // phone number is marked only when blanks break it up. Only the first character counts:
    // "Ali=Veli" and " =1" pass unchanged. Marking comes before quoting, so in "\r=1" the
    // apostrophe stands inside the quotes.
    const struct {
        const char* value;
        const char* field;
    } cases[] = {
        {"=HYPERLINK(\"http://x.example\";\"Oda\")", "\"'=HYPERLINK(\"\"http://x.example\"\";\"\"Oda\"\")\""},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"+90 532 111 22 33", "'+90 532 111 22 33"},
        {"-2+3", "'-2+3"},
        {"-", "'-"},
        {"\tx", "'\tx"},
        {"\r=1", "\"'\r=1\""},
        {"-1.312,50", "-1.312,50"}, // numbers stay numbers
        {"+905321112233", "+905321112233"},
        {"-12.5", "-12.5"},
        {"Ali=Veli", "Ali=Veli"},
        {" =1", " =1"},
        {"'=1", "''=1"}, // already marked: one more, so that taking one off gives it back
        {"'Ali", "'Ali"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CsvExport::field(QString::fromUtf8(c.value)), QString::fromUtf8(c.field)) << c.value;
        const QString value = QString::fromUtf8(c.value);
        // Marking must be reversible for every row, including texts that begin with an apostrophe
        // of their own: "'Ali" has to come back with its apostrophe still there.
        EXPECT_EQ(SpreadsheetText::undefused(SpreadsheetText::defused(value)), value) << c.value;
    }
}

TEST(DocumentExports, ControlCharactersOfATextReachNoDocumentRaw)
{
    // A guest's name as an exchange frame or an import left it, and a title like it.
    const QString name = QStringLiteral("Ali <&> ") + QChar(0) + QChar(1) + QChar(0x1b) + QStringLiteral(" Veli");
    // Each control character turns into one U+FFFD, so three go in and three come out, and the
    // text keeps its length.
    const QString shown = QStringLiteral("Ali <&> \uFFFD\uFFFD\uFFFD Veli");
    PreparedReport report;
    PreparedPage page;
    page.paperSizeMm = QSizeF(210, 297);
    page.sizePx = QSizeF(794, 1123);
    PreparedItem item;
    item.rect = QRectF(10, 10, 300, 20);
    item.text = name;
    page.items.push_back(item);
    report.pages.push_back(page);
    // Counts bytes below 0x20 other than line ends; a tab counts too. The cast to uchar matters
    // where char is signed: UTF-8 bytes such as 0xEF would be negative there and would be counted
    // as controls.
    const auto controls = [](const QByteArray& bytes) {
        return std::count_if(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x20 && c != '\n' && c != '\r'; });
    };

    const QByteArray xml = XmlSpreadsheetExport::toBytes(report);
    // XML 1.0 does not allow these characters even as references, so a real parser is the check
    // here. atEnd() also turns true on an error, which ends the loop, so hasError() has to be
    // asked afterwards.
    QXmlStreamReader reader(xml);
    QStringList texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Data"))
            texts << reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(texts, QStringList{shown});

    // The name goes in twice, as the page's text and as the document title, because both places
    // need escaping. EF BF BD is U+FFFD in UTF-8.
    const QByteArray html = HtmlExport::toHtml(report, name).toUtf8();
    EXPECT_EQ(controls(html), 0);
    EXPECT_TRUE(html.contains("<title>Ali &lt;&amp;&gt; \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD Veli</title>"));
    EXPECT_TRUE(html.contains("<span>Ali &lt;&amp;&gt; \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD Veli</span>"));

    const QByteArray rtf = RtfExport::toBytes(report);
    EXPECT_EQ(controls(rtf), 0);
    // RTF writes a character as a signed 16-bit number, so U+FFFD is 65533 - 65536 = -3, and the
    // "?" is what a reader without Unicode shows. The signs <, & and > have no special meaning in
    // RTF and stay as they are.
    EXPECT_TRUE(rtf.contains("Ali <&> \\u-3?\\u-3?\\u-3? Veli"));
}

TEST(CellMatrix, NumbersAsTheReportShowsThem)
{
    // A dot groups thousands and a comma starts the decimals. Groups after a dot need exactly
    // three digits, so "1.31", "1.2345" and "12.12.2026" are text. "0012" is text too, since a
    // number would lose its leading zeros, and "1," lacks digits after the comma. Outer blanks are
    // ignored, and decimals counts the digits as written: "1.312,50" gives 1312.5 with 2, though
    // the last digit is zero.
    const struct {
        const char* text;
        bool number;
        double value;
        int decimals;
    } cases[] = {
        {"101", true, 101, 0},       {"1.312,50", true, 1312.5, 2}, {"-12,5", true, -12.5, 1},
        {"0,75", true, 0.75, 2},     {" 4.062,50 ", true, 4062.5, 2}, {"1.000.000", true, 1e6, 0},
        {"0012", false, 0, 0},       {"12.12.2026", false, 0, 0},   {"1.31", false, 0, 0},
        {"25 oda", false, 0, 0},     {"1,", false, 0, 0},           {"", false, 0, 0},
        {"Sayfa : 1/3", false, 0, 0}, {"1.2345", false, 0, 0},      {"-", false, 0, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        // No accepted row expects -1, so a parse that succeeds without setting decimals is caught.
        // For refused texts the outputs are not compared.
        int decimals = -1;
        EXPECT_EQ(CellMatrix::parseNumber(QString::fromUtf8(c.text), &value, &decimals), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
            EXPECT_EQ(decimals, c.decimals) << c.text;
        }
    }
}

TEST_F(ReportExportsTest, SpreadsheetPutsCaptionsValuesAndSumsInTheirCells)
{
    auto laser = OutputFixture::laser();
    const QString path = folder.filePath(QStringLiteral("rapor.xlsx"));
    XlsxExport::write(laser->prepare(), path);
    const XlsxReadBack book(path);
    ASSERT_TRUE(book.ok());

    // Columns by the data bands' left edges: A rooms and captions, B guests, C notes, D amounts.
    int captions = 0;
    // Sheet rows count from 1, so 0 can mean "not found". The loop stops at the first "Oda", and
    // the assertion after it keeps the later checks from using rows counted from 0.
    for (int r = 1; r <= book.lastRow() && !captions; ++r) {
        if (book.cell(QStringLiteral("A%1").arg(r)).value == QLatin1String("Oda"))
            captions = r;
    }
    ASSERT_GT(captions, 0);
    const auto cell = [&](const char* column, int row) { return book.cell(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row)); };
    EXPECT_EQ(cell("B", captions).value, QStringLiteral("Misafir"));
    EXPECT_EQ(cell("D", captions).value, QStringLiteral("Tutar"));
    EXPECT_TRUE(book.style(QStringLiteral("A%1").arg(captions)).bold);
    EXPECT_EQ(cell("A", captions + 1).value, QStringLiteral("1. Kat"));

    // The group's heading takes the row right after the captions, so the first room is two rows
    // below them. The text flag must be false: a room number or amount stored as text would look
    // right but could not be summed.
    const auto first = cell("A", captions + 2);
    EXPECT_FALSE(first.text);
    EXPECT_EQ(first.value, QStringLiteral("101"));
    EXPECT_EQ(cell("B", captions + 2).value, QStringLiteral("Mehmet Öztürk"));
    const auto amount = cell("D", captions + 2);
    EXPECT_FALSE(amount.text);
    EXPECT_EQ(amount.value.toDouble(), 12.5);
    EXPECT_EQ(book.style(QStringLiteral("D%1").arg(captions + 2)).numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(book.style(QStringLiteral("D%1").arg(captions + 2)).horizontal, QStringLiteral("right"));

    // Counting the rows found matters, because the checks inside the loop never run if a caption
    // is missing. Exactly 2 also rules out a sum row that appears twice.
    int sums = 0;
    for (int r = captions; r <= book.lastRow(); ++r) {
        if (cell("A", r).value == QStringLiteral("1. Kat toplamı")) {
            EXPECT_FALSE(cell("D", r).text);
            EXPECT_EQ(cell("D", r).value.toDouble(), 4062.5);
            ++sums;
        }
        if (cell("C", r).value == QStringLiteral("Genel Toplam")) {
            EXPECT_EQ(cell("D", r).value.toDouble(), 8125.0);
            ++sums;
        }
    }
    EXPECT_EQ(sums, 2);
}

TEST_F(ReportExportsTest, SpreadsheetColumnsFromTheDataBandWidthsFromValuesFormatsFromObjects)
{
    PreparedReport report;
    report.pages.emplace_back();
    // Adds a 90 by 20 px item to the only page. The data flag decides whether its left edge may
    // open a column; an empty format means the object has none of its own.
    const auto add = [&](double left, double top, const char* text, bool data, const char* format = "") {
        PreparedItem item;
        item.rect = QRectF(left, top, 90, 20);
        item.text = QString::fromUtf8(text);
        item.editLook().dataBand = data;
        item.editLook().numberFormat = QString::fromUtf8(format);
        report.pages.back().items.push_back(item);
    };
    // The data items' left edges 0, 100, 200 and 300 make columns A to D, and the tops 0, 20 and
    // 40 make rows 1 to 3.
    add(0, 0, "1014", true);
    add(100, 0, "1.234.567,50", true, "%2.2n");
    add(200, 0, "7", true, "%d");
    add(300, 0, "0,125", true, "#,##0.000");
    add(0, 20, "2", true);
    add(100, 20, "3,00", true, "%2.2f");
    add(0, 40, "Toplam", false);
    add(60, 40, "Sayfa : 1/1", false); // a page footer's text: no column of its own, and its cell taken
    const QString path = folder.filePath(QStringLiteral("biçim.xlsx"));
    XlsxExport::write(report, path);
    const XlsxReadBack book(path);
    ASSERT_TRUE(book.ok());

    // Printf-like formats are translated: %2.2n to grouped thousands with two decimals, %2.2f to
    // two decimals without grouping, %d to a whole number. A format already in spreadsheet form
    // passes through. Values are stored as plain numbers, so "3,00" is 3 and only its format keeps
    // the decimals.
    const struct {
        const char* ref;
        const char* value;
        const char* format;
    } cells[] = {
        {"A1", "1014", ""}, {"B1", "1234567.5", "#,##0.00"}, {"C1", "7", "0"}, {"D1", "0.125", "#,##0.000"},
        {"A2", "2", ""},    {"B2", "3", "0.00"},             {"A3", "Toplam", ""}, {"B3", "Sayfa : 1/1", ""},
    };
    // B3 shows the way out when a cell is taken: the text at x = 60 falls in column A, where
    // "Toplam" already stands, so it moves one to the right. Had it opened a column at 60, the
    // amounts would no longer be in B.
    for (const auto& c : cells) {
        EXPECT_EQ(book.cell(QString::fromLatin1(c.ref)).value, QString::fromUtf8(c.value)) << c.ref;
        EXPECT_EQ(book.style(QString::fromLatin1(c.ref)).numberFormat, QString::fromUtf8(c.format)) << c.ref;
    }
    EXPECT_FALSE(book.has(QStringLiteral("E3")));
    // The longest text and a character each side (the file adds its padding to the width).
    const struct {
        int column;
        double width;
    } widths[] = {{1, 8}, {2, 14}, {3, 4}}; // "Toplam", "1.234.567,50", "7" (at least 4)
    // "1.234.567,50" has 12 characters, plus 2 makes 14; "7" would give 3 and is raised to 4. The
    // upper bound leaves less than one character for the padding.
    for (const auto& w : widths) {
        EXPECT_GE(book.width(w.column), w.width) << w.column;
        EXPECT_LT(book.width(w.column), w.width + 1) << w.column;
    }
}

TEST_F(ReportExportsTest, HtmlOfAHandMadePageWithItsPicture)
{
    PreparedReport report;
    PreparedPage page;
    page.sizePx = QSizeF(400, 200);
    PreparedItem text;
    text.setKind(PreparedItem::Kind::Text);
    text.rect = QRectF(10, 10, 200, 20);
    // The markup signs, the quotes and the line break are there on purpose, to put escaping and
    // line breaking into the golden file.
    text.text = QStringLiteral("Oda <101> & \"A\"\nikinci satır");
    text.editLook().font.bold = true;
    text.editLook().fillColor = QColor(217, 234, 247);
    text.editLook().frame.sides = ReportFrame::Top | ReportFrame::Bottom;
    text.editLook().alignment = Qt::AlignRight | Qt::AlignVCenter;
    page.items.push_back(text);
    PreparedItem line;
    line.setKind(PreparedItem::Kind::Line);
    // The line's rectangle has no height; its thickness comes from the frame width.
    line.rect = QRectF(10, 40, 380, 0);
    line.editLook().frame.width = 2;
    page.items.push_back(line);
    PreparedItem shape;
    shape.setKind(PreparedItem::Kind::Rectangle);
    shape.editLook().shape = ShapeObject::Shape::Ellipse;
    shape.rect = QRectF(10, 50, 40, 40);
    shape.editLook().fillColor = QColor(0, 128, 0);
    page.items.push_back(shape);
    PreparedItem picture;
    picture.setKind(PreparedItem::Kind::Picture);
    picture.rect = QRectF(60, 50, 48, 48);
    // The image is smaller than its 48 by 48 rectangle, so the size check below can tell that the
    // PNG keeps the image's own pixels and is not scaled to the page.
    picture.editLook().image = QImage(24, 16, QImage::Format_RGB32);
    picture.editLook().image.fill(QColor(200, 30, 30));
    page.items.push_back(picture);
    // A picture item with a null image must not stop the export or produce a file.
    PreparedItem broken = picture;
    broken.editLook().image = QImage();
    broken.rect.moveLeft(120);
    page.items.push_back(broken);
    report.pages.push_back(page);

    const QStringList files = HtmlExport::write(report, folder.filePath(QStringLiteral("sayfa.html")), QStringLiteral("Deneme"));
    // The page comes first in the list, then the pictures, named after it with a number. Only one
    // is listed, as the null image gets none.
    EXPECT_EQ(files, (QStringList{folder.filePath(QStringLiteral("sayfa.html")), folder.filePath(QStringLiteral("sayfa_1.png"))}));
    expectBytesGolden(QStringLiteral("report/export/page.html"), read(QStringLiteral("sayfa.html")));
    const QImage png = QImage::fromData(read(QStringLiteral("sayfa_1.png")), "PNG");
    EXPECT_EQ(png.size(), QSize(24, 16));
    EXPECT_EQ(png.pixelColor(5, 5), QColor(200, 30, 30));
}

TEST_F(ReportExportsTest, OneLongPageIsOneSectionWithEveryItemInOrder)
{
    Report design;
    design.loadFromFile(testDataPath(QStringLiteral("report/grouped.fr3")));
    MemoryBandSource rooms;
    rooms.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    rooms.addField(QStringLiteral("GRUP"), BandFieldKind::Text);
    rooms.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
    for (int i = 1; i <= 120; ++i)
        rooms.addRow({100 + i, QStringLiteral("Kat %1").arg(1 + (i - 1) / 40), i * 10.5});
    // The second source has its field but no rows.
    MemoryBandSource notes;
    notes.addField(QStringLiteral("NOT"), BandFieldKind::Text);
    ReportEngine engine(design);
    engine.setDataSource(QStringLiteral("frDB"), &rooms);
    engine.setDataSource(QStringLiteral("frDB2"), &notes);
    PrepareOptions options;
    // This height is large enough to keep all 120 rows on one page. The loop below reads pages[0]
    // alone, so the page count has to be asserted first.
    options.pageHeight = 100000;
    PreparedReport prepared;
    ASSERT_TRUE(engine.prepare(prepared, options));
    ASSERT_EQ(prepared.pageCount(), 1);

    const QString html = HtmlExport::toHtml(prepared, QStringLiteral("Uzun"));
    EXPECT_EQ(html.count(QStringLiteral("<section")), 1);
    // Each search starts where the previous text was found. A text that is missing, or stands only
    // before that point, gives -1, which is less than at and fails the assertion. The texts are
    // escaped the same way as in the page, otherwise one with a markup sign would not be found.
    qsizetype at = 0;
    int found = 0;
    for (const PreparedItem& item : prepared.pages[0].items) {
        if (item.kind() != PreparedItem::Kind::Text || item.text.isEmpty())
            continue;
        const qsizetype next = html.indexOf(QLatin1String("<span>") + item.text.toHtmlEscaped() + QLatin1String("</span>"), at);
        ASSERT_GE(next, at) << item.objectName().toStdString() << " " << item.text.toStdString();
        at = next;
        ++found;
    }
    EXPECT_GT(found, 240); // every row's two texts, the groups, the title and the sums
}

TEST_F(ReportExportsTest, JpegPictureAPage)
{
    auto laser = OutputFixture::laser();
    const QStringList files = ImageExport::write(laser->prepare(), folder.filePath(QStringLiteral("rapor.jpg")));
    ASSERT_EQ(files.size(), 3);
    // The first page keeps the plain file name and numbering starts with _2 at the second.
    EXPECT_EQ(files.at(1), folder.filePath(QStringLiteral("rapor_2.jpg")));
    const QImage first = QImage::fromData(read(QStringLiteral("rapor.jpg")), "JPG");
    const QImage third = QImage::fromData(read(QStringLiteral("rapor_3.jpg")), "JPG");
    // A4 at 96 dots per inch: 210 mm / 25.4 * 96 is about 794 and 297 mm about 1123.
    EXPECT_EQ(first.size(), QSize(794, 1123));
    EXPECT_EQ(third.size(), QSize(1123, 794)); // the landscape page
    const QColor title = first.pixelColor(38 + 80, 38 + 20);
    // JPEG is lossy, so the colour gets some room, red from 116 to 140, where the PNG test can ask
    // for the exact value.
    EXPECT_NEAR(title.red(), 128, 12);
    EXPECT_LT(title.green(), 20);
}

TEST_F(ReportExportsTest, FolderThatTakesNoFileGivesTheErrorAndLeavesNothing)
{
    auto laser = OutputFixture::laser();
    const PreparedReport prepared = laser->prepare();
    // A plain file stands where the paths below need a folder, so "dosya/rapor.txt" cannot be
    // created, whatever rights the user running the test has.
    folder.writeFile(QStringLiteral("dosya"), "not a folder");
    const struct {
        const char* name;
        // Wrapping each call in a function with one signature lets exporters with different return
        // types share the loop; the lambdas drop the returned file lists.
        std::function<void(const QString&)> run;
    } exports[] = {
        {"rapor.txt", [&](const QString& p) { TextExport::write(prepared, p); }},
        {"rapor.csv", [&](const QString& p) { CsvExport::write(prepared, p); }},
        {"rapor.html", [&](const QString& p) { HtmlExport::write(prepared, p); }},
        {"rapor.xlsx", [&](const QString& p) { XlsxExport::write(prepared, p); }},
        {"rapor.jpg", [&](const QString& p) { ImageExport::write(prepared, p); }},
    };
    for (const auto& e : exports) {
        const QString path = folder.filePath(QStringLiteral("dosya/") + QLatin1String(e.name));
        try {
            e.run(path);
            // ADD_FAILURE records the failure without throwing, so the remaining exporters are
            // still tried. An exception other than AppError is not caught here and fails the test.
            ADD_FAILURE() << e.name << ": no error";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("dosya"))) << e.name << ": " << error.what();
        }
    }
    // The blocking file must be the only one left, so a partly written or temporary file beside it
    // would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dosya")});
}

} // namespace
} // namespace velmora::test
