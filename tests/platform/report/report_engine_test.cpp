// Band layout: the golden dump of a grouped report over every band kind, page breaks and
// numbering, group sums, stretching, cut bands, page height override, hooks and errors.

#include "report_test_data.h"

#include "support/TempProgramFolder.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/PictureObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/TextObject.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <tuple>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Rows of a detail that depend on the master's current row: one note for rooms 101 and 160.
class NotesOfRoom final : public BandDataSource {
public:
    // The master source is kept by reference and not copied, since the rows here depend on where
    // the master stands at the moment of the call. The master must outlive this object.
    explicit NotesOfRoom(const BandDataSource& rooms) : m_rooms(rooms) {}
    int fieldCount() const override { return 1; }
    QString fieldName(int) const override { return QStringLiteral("NOT"); }
    BandFieldKind fieldKind(int) const override { return BandFieldKind::Text; }
    QVariant value(int) const override { return QStringLiteral("oda %1 aranmadı").arg(room()); }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    // The end is worked out afresh from the master's row. For room 101 count is 1, so the single
    // row at 0 is delivered and next ends the set; for room 102 count is 0, so first already
    // stands at the end.
    bool eof() const override { return m_row >= count(); }
    int count() const override { return room() == 101 || room() == 160 ? 1 : 0; }

private:
    // The field is looked up by name on each call, so the order of the master's columns does not
    // matter here.
    int room() const { return m_rooms.value(m_rooms.fieldIndex(QStringLiteral("ODA"))).toInt(); }
    const BandDataSource& m_rooms;
    int m_row = 0;
};

// Growing text: 10 pixels a line, a line per 10 characters of width 100.
class FixedMeasurer final : public TextMeasurer {
public:
    // Fixed numbers make the layout the same on each machine, whatever fonts it has. At width 100
    // a line holds 10 characters, so 30 characters give (30 + 9) / 10 = 3 lines and a height of
    // 30.
    double textHeight(const QString& text, const ReportFont&, double width, bool wrap) const override
    {
        // At least one character a line keeps the division below from dividing by zero for widths
        // under 10. Without wrapping the line is taken as 2^20 characters long, so only real line
        // breaks count.
        const int perLine = wrap ? std::max(1, static_cast<int>(width / 10)) : 1 << 20;
        int lines = 0;
        // An empty line still counts as one line, so blank lines in a text take up height.
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines += std::max<int>(1, static_cast<int>((line.size() + perLine - 1) / perLine));
        return lines * 10.0;
    }
};

class ReportEngineTest : public ::testing::Test {
protected:
    ReportEngineTest()
    {
        rooms.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
        rooms.addField(QStringLiteral("GRUP"), BandFieldKind::Text);
        rooms.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
        // This gives rooms 101 to 220, with 40 on each of three floors. Whole-number division sets
        // the floor: i = 40 gives 1 + 39 / 40 = 1, and i = 41 gives 1 + 40 / 40 = 2.
        for (int i = 1; i <= 120; ++i)
            rooms.addRow({100 + i, QStringLiteral("Kat %1").arg(1 + (i - 1) / 40), i * 10.5});
    }

    PreparedReport prepareGrouped(const PrepareOptions& options = {})
    {
        // The design is read from its file on each call, so a change a hook made to the report in
        // an earlier call does not carry over.
        report.loadFromFile(reportDataPath(QStringLiteral("grouped.fr3")));
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &rooms);
        // The notes read their room from the very object linked as frDB. As the engine steps
        // through the rooms, the detail follows without any further link between the two.
        engine.setDataSource(QStringLiteral("frDB2"), &notes);
        PreparedReport out;
        EXPECT_TRUE(engine.prepare(out, options));
        return out;
    }

    // The order of these members matters. scopedClock is built from clock and notes from rooms,
    // and members are built in the order they are declared. The fixed time keeps printed times the
    // same on every run.
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))};
    ScopedClock scopedClock{clock};
    MemoryBandSource rooms;
    NotesOfRoom notes{rooms};
    Report report;
};

TEST_F(ReportEngineTest, GroupedLayoutMatchesTheGoldenDump)
{
    const PreparedReport out = prepareGrouped();
    // The dump describes the finished layout as text, so a change in the position or content of
    // any dumped item shows up as a difference from the stored file.
    expectReportGolden(QStringLiteral("grouped.layout"), out.dump());
}

TEST_F(ReportEngineTest, PagesNumberedWithTheirTotalAndHeadersRepeated)
{
    const PreparedReport out = prepareGrouped();
    ASSERT_EQ(out.pageCount(), 3);
    // The first page already shows the total of 3, which is known only after all pages have been
    // laid out.
    EXPECT_EQ(textsOf(out, QStringLiteral("PageNo")), QStringList({"1/3", "2/3", "3/3"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("Heading")),
              QStringList({"Santral Raporu - Sayfa 1", "Santral Raporu - Sayfa 2", "Santral Raporu - Sayfa 3"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("PrintedAt")).size(), 3);
    EXPECT_EQ(textsOf(out, QStringLiteral("Title")).size(), 1);
    // The captions appear once although the report has three pages, because a header is not
    // repeated unless it is flagged for that. The Heading texts above come out on each page.
    EXPECT_EQ(textsOf(out, QStringLiteral("Captions")).size(), 1);
    // The page footer sits at the bottom of the printable area: 10 mm + 277 mm - 40 px.
    for (const PreparedPage& page : out.pages) {
        for (const PreparedItem& item : page.items) {
            if (item.objectName() == QLatin1String("PageNo")) {
                // The band's top is the bottom of the printable area less its 40 pixels. The final
                // 10 is the distance of the page number below the top of its band.
                EXPECT_NEAR(item.rect.top(), ReportPage::mmToPixels(287) - 40 + 10, 0.01);
            }
        }
    }
}

TEST_F(ReportEngineTest, GroupsCloseWithTheirOwnSumsAndTheFooterWithTheTotal)
{
    const PreparedReport out = prepareGrouped();
    EXPECT_EQ(textsOf(out, QStringLiteral("GroupName")), QStringList({"Kat 1", "Kat 2", "Kat 3"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("GroupCount")),
              QStringList({"Kat 1: 40 arama", "Kat 2: 40 arama", "Kat 3: 40 arama"}));
    // The amounts are 10.5 times the numbers 1 to 120. The first floor adds up to 820 * 10.5 =
    // 8610, the second to 2420 * 10.5 = 25410, the third to 4020 * 10.5 = 42210, and together they
    // make the 76230 of the footer.
    EXPECT_EQ(textsOf(out, QStringLiteral("GroupSum")), QStringList({"8.610,00", "25.410,00", "42.210,00"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("Total")), QStringList({"76.230,00"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("Listed")), QStringList({"Listelenen 120"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("End")), QStringList({"Son"}));
    // Of the 120 rooms only two have a note, and the detail band prints nothing for the others.
    EXPECT_EQ(textsOf(out, QStringLiteral("Note")), QStringList({"not: oda 101 aranmadı", "not: oda 160 aranmadı"}));
}

TEST_F(ReportEngineTest, PageHeightOverrideGivesOneLongPage)
{
    PrepareOptions options;
    // The height is large enough for all 120 rooms with their group bands. The finished page must
    // come out taller than the number given.
    options.pageHeight = 100000;
    const PreparedReport out = prepareGrouped(options);
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(textsOf(out, QStringLiteral("PageNo")), QStringList({"1/1"}));
    EXPECT_GT(out.pages[0].sizePx.height(), 100000);
}

TEST_F(ReportEngineTest, ProgressPerPageCancelAndBeginDocumentHook)
{
    QList<int> pages;
    PrepareOptions options;
    // Each page is reported once and in order, even though the total number of pages has to be
    // found out as well.
    options.progress = [&](int page) { pages.append(page); };
    // The hook may change the design before it is laid out. The object hidden here must be missing
    // from all pages.
    options.beginDocument = [](Report& r) { r.findObject(QStringLiteral("PrintedAt"))->setVisible(false); };
    const PreparedReport out = prepareGrouped(options);
    EXPECT_EQ(pages, QList<int>({1, 2, 3}));
    EXPECT_TRUE(textsOf(out, QStringLiteral("PrintedAt")).isEmpty());

    int asked = 0;
    PrepareOptions cancelling;
    // The first ten questions are answered with no and the eleventh with yes, so the layout has
    // already begun when it is stopped.
    cancelling.cancelled = [&] { return ++asked > 10; };
    // This engine works on the design that prepareGrouped left loaded in report, so only the data
    // sources have to be linked again.
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &rooms);
    engine.setDataSource(QStringLiteral("frDB2"), &notes);
    PreparedReport cancelled;
    EXPECT_FALSE(engine.prepare(cancelled, cancelling));
    // A cancelled run must hand over no pages at all, not the ones it had finished until then.
    EXPECT_EQ(cancelled.pageCount(), 0);
}

TEST_F(ReportEngineTest, EveryElementDesignPreparesOnLaserAndDotMatrixPages)
{
    report.loadFromFile(reportDataPath(QStringLiteral("every_element.fr3")));
    MemoryBandSource guests;
    guests.addField(QStringLiteral("GRUP"), BandFieldKind::Text);
    guests.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
    guests.addField(QStringLiteral("ADI"), BandFieldKind::Text);
    guests.addField(QStringLiteral("KODU"), BandFieldKind::Text); // the bar code's value
    guests.addRow({QStringLiteral("A"), 5.0, QStringLiteral("Ali"), QStringLiteral("M1")});
    guests.addRow({QStringLiteral("B"), 7.0, QStringLiteral("Ayşe"), QStringLiteral("M2")});
    // One source without fields or rows serves both remaining links. They have to be linked to
    // something, because a band over an unlinked data set stops the report with an error.
    MemoryBandSource empty;
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &guests);
    engine.setDataSource(QStringLiteral("frDB2"), &empty);
    engine.setDataSource(QStringLiteral("frDB3"), &empty);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    EXPECT_EQ(out.printerName, QStringLiteral("HP LaserJet 1015 PCL 5e"));
    // The count is asserted because back() below needs a page. Likewise the item count of that
    // page is asserted before its items are read by index.
    ASSERT_EQ(out.pageCount(), 3); // group B starts a new page; then the dot-matrix page
    EXPECT_EQ(textsOf(out, QStringLiteral("GMemo")), QStringList({"A", "B"}));
    EXPECT_EQ(textsOf(out, QStringLiteral("Kosullar")).size(), 1); // not on the first page
    EXPECT_EQ(textsOf(out, QStringLiteral("Memo1")), QStringList({"Report Çağrılar"}));
    // value(0) gives an empty string when there is no such text, so a missing item shows as a
    // failed comparison and not as an access outside the list.
    EXPECT_EQ(textsOf(out, QStringLiteral("Memo5")).value(0), QStringLiteral("05.03.2024\n14:30:15"));
    const PreparedPage& dotMatrix = out.pages.back();
    EXPECT_TRUE(dotMatrix.dotMatrix);
    EXPECT_TRUE(dotMatrix.landscape);
    ASSERT_EQ(dotMatrix.items.size(), 2u);
    EXPECT_TRUE(dotMatrix.items[0].fixedPitch());
    EXPECT_EQ(dotMatrix.items[1].text, QStringLiteral("Ayşe"));
    int barcodes = 0;
    for (const PreparedPage& page : out.pages) {
        for (const PreparedItem& item : page.items) {
            if (item.objectName() == QLatin1String("BarCode1")) {
                ++barcodes;
                // A bar code reaches the prepared page as a finished picture, so whatever draws
                // the page needs no knowledge of bar codes.
                EXPECT_EQ(item.kind(), PreparedItem::Kind::Picture);
                EXPECT_FALSE(item.image().isNull());
            }
        }
    }
    EXPECT_EQ(barcodes, 2); // a bar code a guest
    EXPECT_TRUE(out.notes.isEmpty()); // nothing of the design is left out
}

// A small design built in code: a page with the bands asked for, each with one text object.
class SmallDesign : public ReportEngineTest {
protected:
    ReportBand* band(BandKind kind, double height, const QString& text = QString())
    {
        return addTextBand(report, page, kind, height, text);
    }

    // The options are taken by value, since the pointer to the local measurer is written into them
    // and must not reach the caller's copy. Only frDB is linked here; tests that need other
    // sources build their own engine. An error thrown by prepare passes through to the test.
    PreparedReport prepare(PrepareOptions options = {})
    {
        FixedMeasurer measurer;
        options.measurer = &measurer;
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &rooms);
        PreparedReport out;
        engine.prepare(out, options);
        return out;
    }

    // Null until the first band is added. report.clear() removes the page this points to, so a
    // test that builds several designs in one report must set it back to null after each clear.
    ReportPage* page = nullptr;
};

TEST_F(SmallDesign, GrowingTextStretchesItsBand)
{
    ReportBand* data = band(BandKind::MasterData, 20);
    data->setStretched(true);
    auto* memo = static_cast<TextObject*>(report.addObject(*data, NodeKind::Text, QStringLiteral("Long")));
    memo->setRect(QRectF(0, 0, 100, 20));
    // Only the second row gets the long text, which is exactly 30 characters. The rows before and
    // after it show that one tall row leaves the others alone.
    memo->setText(QStringLiteral("[IIF(<Line#> = 2, 'uzun bir metin otuz harf......', 'kısa')]"));
    memo->setStretch(TextObject::Stretch::ActualHeight);
    auto* beside = static_cast<TextObject*>(report.addObject(*data, NodeKind::Text, QStringLiteral("Beside")));
    beside->setRect(QRectF(200, 0, 100, 20));
    beside->setText(QStringLiteral("[Line#]"));
    // This text holds just the line number and would never grow by itself. It has to take on the
    // height its neighbour gave the band.
    beside->setStretch(TextObject::Stretch::MaxHeight);

    const PreparedReport out = prepare();
    std::vector<QRectF> rects;
    for (const PreparedItem& item : out.pages[0].items) {
        if (item.objectName() == QLatin1String("Beside"))
            rects.push_back(item.rect);
    }
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(rects[0].height(), 20);
    EXPECT_EQ(rects[1].height(), 30); // three lines of ten characters
    // The third row begins 30 pixels after the second, so the stretched height also moves the rows
    // below it.
    EXPECT_EQ(rects[2].top() - rects[1].top(), 30);
}

TEST_F(SmallDesign, TitleTallerThanThePageIsCutAndSaysSo)
{
    band(BandKind::PageFooter, 50, QStringLiteral("alt"));
    ReportBand* title = band(BandKind::ReportTitle, 5000, QStringLiteral("çok uzun"));
    // This text lies 3000 pixels down, far below the cut. It must be dropped altogether, while the
    // band's own text, which starts above the cut, is shortened to it.
    report.addObject(*title, NodeKind::Text, QStringLiteral("Below"))->setRect(QRectF(0, 3000, 100, 20));
    const PreparedReport out = prepare();
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(out.notes, QStringList{QStringLiteral("ReportTitle1 bandı sayfaya sığmadı, kesildi.")});
    // What a page can hold is the printable height of 277 mm less the 50 pixels of the footer.
    // Several tests below use the same sum.
    const double limit = ReportPage::mmToPixels(277) - 50;
    for (const PreparedItem& item : out.pages[0].items) {
        EXPECT_NE(item.objectName(), QStringLiteral("Below"));
        if (item.objectName() == QLatin1String("ReportTitle1Text")) {
            EXPECT_NEAR(item.rect.height(), limit, 0.01);
        }
    }
}

TEST_F(SmallDesign, TextTallerThanAPageGoesOnOverTheNextPages)
{
    // 120 lines of 10 pixels in a band of its own, with a framed box beside it; about 100 lines fit a page.
    band(BandKind::PageFooter, 50, QStringLiteral("alt"));
    band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"ODA\"]"));
    ReportBand* notes = band(BandKind::ReportSummary, 20);
    notes->setStretched(true);
    auto* memo = static_cast<TextObject*>(report.addObject(*notes, NodeKind::Text, QStringLiteral("Long")));
    memo->setRect(QRectF(0, 0, 100, 20));
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("satır %1").arg(i);
    memo->setText(lines.join(QLatin1Char('\n')));
    memo->setStretch(TextObject::Stretch::ActualHeight);
    report.addObject(*notes, NodeKind::Shape, QStringLiteral("Box"))->setRect(QRectF(200, 0, 50, 20));
    static_cast<TextObject*>(report.addObject(*notes, NodeKind::Text, QStringLiteral("After")))
        ->setRect(QRectF(300, 0, 100, 20));
    static_cast<TextObject*>(report.findObject(QStringLiteral("After")))->setText(QStringLiteral("yanında"));

    const PreparedReport out = prepare();
    const double limit = ReportPage::mmToPixels(277) - 50;
    QStringList printed;
    double boxHeight = 0;
    for (size_t p = 0; p < out.pages.size(); ++p) {
        for (const PreparedItem& item : out.pages[p].items) {
            if (item.objectName() == QLatin1String("Long")) {
                EXPECT_LE(item.rect.bottom(), ReportPage::mmToPixels(10) + limit + 0.01);
                // Each piece of the split text carries only its own lines. Joining the pieces in
                // page order must give back the original list, which shows lost, repeated and
                // reordered lines alike.
                printed += item.text.split(QLatin1Char('\n'));
            }
            if (item.objectName() == QLatin1String("Box"))
                boxHeight += item.rect.height();
        }
    }
    EXPECT_EQ(printed, lines); // every line, once, in order
    // The box heights are added up over all pages. A total of 20 means the box was neither
    // stretched, cut nor drawn again beside the later pieces.
    EXPECT_EQ(boxHeight, 20);
    EXPECT_EQ(textsOf(out, QStringLiteral("After")), QStringList{QStringLiteral("yanında")});
    // With about 50 rooms to a page, the third page holds the last 20 or so and has space left for
    // a little over half of the text. The rest goes onto the fourth; starting the text on a new
    // page would have needed a fifth.
    EXPECT_EQ(out.pageCount(), 4); // 120 rooms, then the text from right below them on
    EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SmallDesign, ABandTallerThanAPageStartsWhereItStands)
{
    // 120 lines of 10 pixels: on a page after three rooms, and as the first thing of a report.
    // Moved to a new page first, it had left the rooms alone on a page of their own.
    for (const int rooms : {3, 0}) {
        report.clear();
        page = nullptr;
        MemoryBandSource few;
        few.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
        for (int i = 1; i <= rooms; ++i)
            few.addRow({100 + i});
        band(BandKind::PageFooter, 50, QStringLiteral("alt"));
        if (rooms > 0)
            band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"ODA\"]"));
        ReportBand* notes = band(BandKind::ReportSummary, 20);
        notes->setStretched(true);
        auto* memo = static_cast<TextObject*>(report.addObject(*notes, NodeKind::Text, QStringLiteral("Long")));
        memo->setRect(QRectF(0, 0, 100, 20));
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("satır %1").arg(i);
        memo->setText(lines.join(QLatin1Char('\n')));
        memo->setStretch(TextObject::Stretch::ActualHeight);

        FixedMeasurer measurer;
        PrepareOptions options;
        options.measurer = &measurer;
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &few);
        PreparedReport out;
        ASSERT_TRUE(engine.prepare(out, options));
        // Three rooms take 60 pixels and the text 1200, together 1260, which fits within two pages
        // of about 1000 each.
        ASSERT_EQ(out.pageCount(), 2) << rooms; // 120 lines and three rooms need two pages, not three
        QStringList printed;
        for (const PreparedPage& p : out.pages) {
            for (const PreparedItem& item : p.items) {
                if (item.objectName() == QLatin1String("Long"))
                    printed += item.text.split(QLatin1Char('\n'));
            }
        }
        EXPECT_EQ(printed, lines) << rooms;
        const auto first = std::find_if(out.pages[0].items.begin(), out.pages[0].items.end(),
                                        [](const PreparedItem& item) { return item.objectName() == QLatin1String("Long"); });
        ASSERT_NE(first, out.pages[0].items.end()) << rooms;
        // The text starts at the top margin plus the height of the rooms above it: 3 * 20 = 60
        // pixels further down in the first round and nothing in the second.
        EXPECT_DOUBLE_EQ(first->rect.top(), ReportPage::mmToPixels(10) + rooms * 20) << rooms;
    }
}

TEST_F(SmallDesign, AFixedBandOverPagesCountsInTheTotal)
{
    // 120 rooms fill two pages and part of a third; a summary of 2500 pixels that does not
    // stretch goes on from there over two more. The count of pages is the one printed.
    band(BandKind::PageFooter, 50, QStringLiteral("[Page#]/[TotalPages#]"));
    band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"ODA\"]"));
    ReportBand* summary = band(BandKind::ReportSummary, 2500);
    for (const int top : {0, 1200, 2300}) {
        // The three parts are placed so that the summary has something to print on each page it
        // reaches. Each must be printed once, on whichever page its own position falls.
        auto* part = static_cast<TextObject*>(report.addObject(*summary, NodeKind::Text, QStringLiteral("Part%1").arg(top)));
        part->setRect(QRectF(0, top, 100, 20));
        part->setText(QStringLiteral("[SUM(<frDB.\"ODA\">,MasterData1)] %1").arg(top));
    }
    const PreparedReport out = prepare();
    ASSERT_EQ(out.pageCount(), 5);
    // The footer of the first page already says 5, so the pages the summary runs over are part of
    // the count and not only those filled by rooms.
    EXPECT_EQ(textsOf(out, QStringLiteral("PageFooter1Text")), QStringList({"1/5", "2/5", "3/5", "4/5", "5/5"}));
    // The rooms 101 to 220 add up to 120 * 321 / 2 = 19260. The sum must still hold that value for
    // the parts printed on later pages.
    for (const int top : {0, 1200, 2300})
        EXPECT_EQ(textsOf(out, QStringLiteral("Part%1").arg(top)), QStringList{QStringLiteral("19260 %1").arg(top)});
}

TEST_F(SmallDesign, ABandThatFitsAPageOfItsOwnMovesThereWhole)
{
    // 800 pixels do not fit below a 300-pixel title, but do fit a page without it.
    band(BandKind::PageFooter, 50, QStringLiteral("alt"));
    band(BandKind::ReportTitle, 300, QStringLiteral("başlık"));
    band(BandKind::Header, 20, QStringLiteral("sütunlar"));
    band(BandKind::MasterData, 800, QStringLiteral("[frDB.\"ODA\"]"));
    // One row is enough. With the fixture's 120 rows, each band of 800 pixels would take a page to
    // itself.
    MemoryBandSource one;
    one.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    one.addRow({101});
    FixedMeasurer measurer;
    PrepareOptions options;
    options.measurer = &measurer;
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &one);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out, options));
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_EQ(textsOf(out, QStringLiteral("MasterData1Text")), QStringList{QStringLiteral("101")});
    for (const PreparedItem& item : out.pages[1].items) {
        if (item.objectName() == QLatin1String("MasterData1Text")) {
            // The band stands right at the top margin with its full 800 pixels. It was not cut,
            // and the column header from the first page is not printed above it.
            EXPECT_EQ(item.rect, QRectF(ReportPage::mmToPixels(10), ReportPage::mmToPixels(10), 100, 800));
        }
    }
    EXPECT_TRUE(out.notes.isEmpty());
}

TEST_F(SmallDesign, DataBandInColumnsFillsEachLineAcrossThenDown)
{
    // 40 rooms a floor in three columns below each floor's header; the report's second row
    // wraps to three lines, so the first line is 30 pixels tall.
    const struct {
        double width, gap, pitch;
    } cases[] = {{100, 20, 120}, {0, 20, (ReportPage::mmToPixels(190) - 40) / 3 + 20}};
    // In the first case the pitch is the width plus the gap, 100 + 20 = 120. In the second no
    // width is set, so the 190 mm of printable width less two gaps of 20 are shared among three
    // columns.
    for (const auto& c : cases) {
        report.clear();
        page = nullptr;
        ReportBand* group = band(BandKind::GroupHeader, 20, QStringLiteral("[frDB.\"GRUP\"]"));
        group->setCondition(QStringLiteral("frDB.\"GRUP\""));
        ReportBand* data = band(BandKind::MasterData, 20);
        data->setNumber(QStringLiteral("Columns"), 3);
        if (c.width > 0)
            data->setNumber(QStringLiteral("ColumnWidth"), c.width);
        data->setNumber(QStringLiteral("ColumnGap"), c.gap);
        data->setStretched(true);
        auto* memo = static_cast<TextObject*>(report.addObject(*data, NodeKind::Text, QStringLiteral("Room")));
        memo->setRect(QRectF(0, 0, 100, 20));
        // The long text has 29 characters and so wraps to three lines. The line number counts
        // through the whole report, so only the second room of the first floor gets it.
        memo->setText(QStringLiteral("[IIF(<Line#> = 2, 'oda ve yanında otuz harf ....', <frDB.\"ODA\">)]"));
        memo->setStretch(TextObject::Stretch::ActualHeight);

        const PreparedReport out = prepare();
        std::vector<QRectF> rooms;
        std::vector<double> floorTops;
        for (const PreparedPage& p : out.pages) {
            for (const PreparedItem& item : p.items) {
                if (item.objectName() == QLatin1String("Room"))
                    rooms.push_back(item.rect);
                else
                    floorTops.push_back(item.rect.top());
            }
        }
        ASSERT_EQ(rooms.size(), 120u);
        ASSERT_EQ(out.pageCount(), 1);
        ASSERT_EQ(floorTops.size(), 3u);
        const double left = ReportPage::mmToPixels(10);
        for (int i = 0; i < 120; ++i) {
            const int inFloor = i % 40;
            // The floor's header, then its lines of 20 pixels (the report's first of 30).
            const double top = floorTops[static_cast<size_t>(i / 40)] + 20 + inFloor / 3 * 20 + (i >= 3 && i < 40 ? 10 : 0);
            EXPECT_NEAR(rooms[static_cast<size_t>(i)].left(), left + (inFloor % 3) * c.pitch, 0.01) << i;
            EXPECT_NEAR(rooms[static_cast<size_t>(i)].top(), top, 0.01) << i;
        }
        // A floor's last room (the 40th, alone on its line) ends the floor: the next header is below it.
        EXPECT_NEAR(floorTops[1], rooms[39].top() + 20, 0.01);
    }
}

TEST_F(SmallDesign, APictureTallerThanAPageIsCutAndNamed)
{
    ReportBand* data = band(BandKind::ReportSummary, 2000);
    auto* picture = static_cast<PictureObject*>(report.addObject(*data, NodeKind::Picture, QStringLiteral("Poster")));
    picture->setRect(QRectF(0, 10, 100, 1990));
    const PreparedReport out = prepare();
    // A picture cannot be continued line by line as a text can, so what does not fit is lost. The
    // note names the object, where the title test above expects the name of the band.
    EXPECT_EQ(out.notes, QStringList{QStringLiteral("Poster nesnesi sayfaya sığmadı, kesildi.")});
}

TEST_F(SmallDesign, BracketsThatHoldNoExpressionPrintAsWritten)
{
    // The first three texts hold brackets that are ordinary writing and must be printed unchanged.
    // The last four look like expressions but name an unknown data set, field or function or leave
    // a bracket open, and these have to stop the report with an error.
    const struct {
        const char* text;
        const char* printed; // or the start of the error
    } cases[] = {
        {"Fiyatlar [TL] cinsinden", "Fiyatlar [TL] cinsinden"},
        {"[USD/TL] kuru", "[USD/TL] kuru"},
        {"[ ] ve [bu 2 satır]", "[ ] ve [bu 2 satır]"},
        {"[Page#]/[TotalPages#] [1+1] [frDB.\"ODA\"] [Baslik]", "1/1 2 101 Çağrılar"},
        {"[frDX.\"ODA\"]", "error: Bilinmeyen veri kümesi: frDX"},
        {"[frDB.\"YOK\"]", "error: Bilinmeyen alan"},
        {"[YOK(1)]", "error: Bilinmeyen fonksiyon: YOK"},
        {"[IIF(<Line#> = 1, 'a']", "error: İfade çözümlenemedi"},
    };
    for (const auto& c : cases) {
        report.clear();
        page = nullptr;
        // The variable holds a quoted text constant because its value is evaluated as an
        // expression; [Baslik] then prints the word without the quotes.
        report.setVariable(QStringLiteral("Baslik"), QStringLiteral("'Çağrılar'"));
        band(BandKind::ReportTitle, 20, QString::fromUtf8(c.text));
        QString printed;
        try {
            printed = textsOf(prepare(), QStringLiteral("ReportTitle1Text")).value(0);
        } catch (const AppError& e) {
            // The part of the message up to the first colon is dropped, so the table lists only
            // the reason itself.
            printed = QStringLiteral("error: ") + e.message().mid(e.message().indexOf(QLatin1String(": ")) + 2);
        }
        EXPECT_TRUE(printed.startsWith(QString::fromUtf8(c.printed))) << c.text << " gave " << printed.toStdString();
    }
}

TEST_F(SmallDesign, SameFieldNamesOfTwoLinksStayApart)
{
    // The second link has the first one's field names in another order; a variable reads one too.
    MemoryBandSource other;
    // The two columns are added in the opposite order to those of the fixture. A field found by
    // its place in the other source would print an amount where a room number belongs.
    other.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
    other.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    other.addRow({2.5, 7});
    report.setVariable(QStringLiteral("Oda2"), QStringLiteral("frDB2.\"ODA\" + 1"));
    band(BandKind::MasterData, 20,
         QStringLiteral("[frDB.\"ODA\"] [frDB2.\"ODA\"] [frDB.\"TUTAR\"] [frDB2.\"TUTAR\"] [Oda2]"));
    FixedMeasurer measurer;
    PrepareOptions options;
    options.measurer = &measurer;
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &rooms);
    engine.setDataSource(QStringLiteral("frDB2"), &other);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out, options));
    const QStringList texts = textsOf(out, QStringLiteral("MasterData1Text"));
    ASSERT_EQ(texts.size(), 120);
    // Read in order: room 101, the other source's 7, the amounts 10.5 and 2.5, and the variable as
    // 7 + 1 = 8.
    EXPECT_EQ(texts.first(), QStringLiteral("101 7 10,5 2,5 8"));
    // The values from the second source are the same in the last row as in the first: the band
    // steps through frDB alone, and frDB2 stays on its one row. The amount is 120 * 10.5 = 1260.
    EXPECT_EQ(texts.last(), QStringLiteral("220 7 1260 2,5 8"));
}

TEST_F(SmallDesign, APageLaidOutToBeExactlyFullHoldsEveryRowItWasMadeFor)
{
    // Row heights that fill the page to the pixel (their sum rounds a hair above it): the
    // last row of each page had gone onto a page of its own.
    const double limit = ReportPage::mmToPixels(277) - 50;
    const struct {
        int rowsPerPage;
        int pages;
    } cases[] = {{120, 1}, {60, 2}, {7, 18}};
    for (const auto& c : cases) {
        report.clear();
        page = nullptr;
        band(BandKind::PageFooter, 50, QStringLiteral("alt"));
        // Dividing the free height by the wanted number of rows gives heights that are not whole
        // pixels. Added up again they may exceed the limit by a rounding error, which the engine
        // has to tolerate.
        band(BandKind::MasterData, limit / c.rowsPerPage, QStringLiteral("[frDB.\"ODA\"]"));
        const PreparedReport out = prepare();
        // With 7 rows a page, 17 pages hold 119 of the 120 rooms and the last one needs an
        // eighteenth.
        ASSERT_EQ(out.pageCount(), c.pages) << c.rowsPerPage;
        int rowsOnFirst = 0;
        for (const PreparedItem& item : out.pages[0].items)
            rowsOnFirst += item.objectName() == QLatin1String("MasterData1Text");
        EXPECT_EQ(rowsOnFirst, c.rowsPerPage);
    }
}

TEST_F(SmallDesign, StartNewPageAndHeadersPrintedAgainOnEveryPage)
{
    ReportBand* header = band(BandKind::Header, 20, QStringLiteral("başlık"));
    header->setFlag(QStringLiteral("ReprintOnNewPage"), true);
    ReportBand* group = band(BandKind::GroupHeader, 20, QStringLiteral("[frDB.\"GRUP\"]"));
    group->setCondition(QStringLiteral("frDB.\"GRUP\""));
    // Three floors give exactly three pages, so the first group must not force a break before
    // anything is printed, which would leave an empty page in front.
    group->setStartNewPage(true);
    band(BandKind::MasterData, 5, QStringLiteral("[frDB.\"ODA\"]"));
    const PreparedReport out = prepare();
    ASSERT_EQ(out.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto& items = out.pages[static_cast<size_t>(p)].items;
        ASSERT_GE(items.size(), 2u);
        // The repeated column header comes first on each page and the group header after it, also
        // where the group itself caused the new page.
        EXPECT_EQ(items[0].text, QStringLiteral("başlık"));
        EXPECT_EQ(items[1].text, QStringLiteral("Kat %1").arg(p + 1));
    }
}

TEST_F(SmallDesign, DataPageQueriesRunThroughTheHost)
{
    ReportPage* data = report.addPage(NodeKind::DataPage);
    ReportNode* query = data->addChild(createNode(QStringLiteral("TfrxADOQuery")));
    query->setName(QStringLiteral("ADOQuery1"));
    // The node is called ADOQuery1, but the band and its field refer to the query by this user
    // name. The same name is the one handed to the host.
    query->setAttribute(QStringLiteral("UserName"), QStringLiteral("Subeler"));
    query->setAttribute(QStringLiteral("SQL.Text"), QStringLiteral("SELECT ADI FROM SUBE"));
    ReportBand* b = band(BandKind::MasterData, 20, QStringLiteral("[Subeler.\"ADI\"]"));
    b->setDataSetName(QStringLiteral("Subeler"));

    QString ranSql;
    PrepareOptions options;
    // The engine does not run the SQL itself. It hands the name and text to this callback and
    // takes over ownership of the rows that come back.
    options.runQuery = [&](const QString& name, const QString& sql) {
        ranSql = name + QLatin1Char(':') + sql;
        auto rows = std::make_unique<MemoryBandSource>();
        rows->addField(QStringLiteral("ADI"), BandFieldKind::Text);
        rows->addRow({QStringLiteral("Merkez")});
        rows->addRow({QStringLiteral("Şube 2")});
        // The conversion is written out so that the lambda returns a pointer to the base class, as
        // the engine works only with BandDataSource.
        return std::unique_ptr<BandDataSource>(std::move(rows));
    };
    const PreparedReport out = prepare(options);
    EXPECT_EQ(ranSql, QStringLiteral("Subeler:SELECT ADI FROM SUBE"));
    EXPECT_EQ(textsOf(out, b->name() + QStringLiteral("Text")), QStringList({"Merkez", "Şube 2"}));
}

TEST_F(SmallDesign, BandOverAnUnlinkedDataSetStopsWithAnError)
{
    band(BandKind::MasterData, 20, QStringLiteral("x"))->setDataSetName(QStringLiteral("frDB5"));
    ReportEngine engine(report);
    PreparedReport out;
    try {
        engine.prepare(out);
        // Reaching this line means prepare did not throw. Without it the test would pass silently,
        // since the checks stand in the catch block.
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("MasterData1"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("frDB5"))) << e.what();
    }
}

TEST_F(SmallDesign, EmptyDataPrintsNeitherHeaderNorFooter)
{
    MemoryBandSource none;
    none.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    band(BandKind::Header, 20, QStringLiteral("başlık"));
    band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"ODA\"]"));
    band(BandKind::Footer, 20, QStringLiteral("[COUNT(MasterData1)]"));
    band(BandKind::ReportSummary, 20, QStringLiteral("özet [COUNT(MasterData1)]"));
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &none);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    ASSERT_EQ(out.pageCount(), 1);
    ASSERT_EQ(out.pages[0].items.size(), 1u);
    // With no rows the header, the data band and the footer all stay away, but the summary still
    // prints. Its count must then be 0 and not an error.
    EXPECT_EQ(out.pages[0].items[0].text, QStringLiteral("özet 0"));
}

TEST_F(SmallDesign, NestedGroupsCloseInnerFirstAndRestartWithTheOuter)
{
    MemoryBandSource calls;
    calls.addField(QStringLiteral("KAT"), BandFieldKind::Text);
    calls.addField(QStringLiteral("TUR"), BandFieldKind::Text);
    calls.addField(QStringLiteral("TUTAR"), BandFieldKind::Integer);
    // The rows are sorted by floor and then by kind. Floor A ends with kind y and floor B begins
    // with it, which tests whether the inner group starts again when only the outer value changes.
    for (const auto& [floor, kind, amount] : {std::tuple{"A", "x", 1}, {"A", "x", 2}, {"A", "y", 4}, {"B", "y", 8}, {"B", "y", 16}})
        calls.addRow({QString::fromLatin1(floor), QString::fromLatin1(kind), amount});
    band(BandKind::GroupHeader, 10, QStringLiteral("<[frDB.\"KAT\"]>"))->setCondition(QStringLiteral("frDB.\"KAT\""));
    band(BandKind::GroupHeader, 10, QStringLiteral("<[frDB.\"TUR\"]>"))->setCondition(QStringLiteral("frDB.\"TUR\""));
    band(BandKind::MasterData, 10, QStringLiteral("[frDB.\"TUTAR\"]"));
    // The footers are added in the order of the headers, outer first, yet the inner one must be
    // printed first. The engine has to pair each footer with its own group.
    band(BandKind::GroupFooter, 10, QStringLiteral("[frDB.\"KAT\"]: [SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    band(BandKind::GroupFooter, 10, QStringLiteral("[frDB.\"TUR\"]: [SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &calls);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    QStringList texts;
    for (const PreparedItem& item : out.pages.at(0).items)
        texts.append(item.text);
    // A footer shows the values of the group it closes, although the change is noticed only at the
    // next row: "x: 3" and not "y: 3". The y of floor B adds up to 8 + 16 = 24, without the 4 from
    // floor A.
    EXPECT_EQ(texts.join(QLatin1Char(' ')).toStdString(),
              "<A> <x> 1 2 x: 3 <y> 4 y: 4 A: 7 <B> <y> 8 16 y: 24 B: 24");
}

TEST_F(SmallDesign, FieldsOutsideDataBandsShowTheFirstRowOnEveryPass)
{
    band(BandKind::ReportTitle, 20, QStringLiteral("[frDB.\"ODA\"] / [TotalPages#]"));
    band(BandKind::MasterData, 20);
    const PreparedReport out = prepare();
    // The title shows room 101 together with the total of 3 pages, which is known only after the
    // rows have been run through once. The source must be back on its first row when the title is
    // printed again.
    EXPECT_EQ(textsOf(out, QStringLiteral("ReportTitle1Text")), QStringList({"101 / 3"}));
}

TEST_F(SmallDesign, PicturesEmbeddedOrLoadedBesideTheProgram)
{
    // The folder has to live until the layout is done, because the linked picture is read from it
    // only then. The embedded one is loaded into the design beforehand.
    TempProgramFolder folder;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    folder.writeFile(QStringLiteral("logo/logo.png"), png);

    ReportBand* title = band(BandKind::ReportTitle, 40);
    auto* linked = static_cast<PictureObject*>(report.addObject(*title, NodeKind::Picture, QStringLiteral("Linked")));
    linked->setRect(QRectF(0, 0, 50, 30));
    // The link uses a backslash, as designs made on Windows do, and must still find the file in
    // the logo folder.
    linked->setFileLink(QStringLiteral("logo\\logo.png"));
    linked->setAutoSize(true);
    auto* embedded = static_cast<PictureObject*>(report.addObject(*title, NodeKind::Picture, QStringLiteral("Embedded")));
    embedded->setRect(QRectF(100, 0, 50, 30));
    ASSERT_TRUE(embedded->loadFile(folder.filePath(QStringLiteral("logo/logo.png"))));
    EXPECT_FALSE(embedded->loadFile(folder.filePath(QStringLiteral("logo/none.png"))));

    const PreparedReport out = prepare();
    ASSERT_EQ(out.pages.at(0).items.size(), 2u);
    const PreparedItem& a = out.pages[0].items[0];
    EXPECT_EQ(a.kind(), PreparedItem::Kind::Picture);
    EXPECT_EQ(a.image().size(), QSize(3, 2));
    // Auto-sizing shrinks the frame from 50 by 30 to the picture's own 3 by 2. The embedded
    // picture does not ask for it and keeps its frame.
    EXPECT_EQ(a.rect.size(), QSizeF(3, 2)); // auto-sized
    const PreparedItem& b = out.pages[0].items[1];
    EXPECT_EQ(b.image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(b.rect.size(), QSizeF(50, 30));
}

} // namespace
} // namespace velmora::test
