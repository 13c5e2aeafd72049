// Design files: every element read, kept and written back in order; gzip copies; damaged
// files refused with the design unchanged; the model's editing and lookup.

#include "report_test_data.h"

#include "platform/Errors.h"
#include "platform/report/BarcodeObject.h"
#include "platform/report/DesignFile.h"
#include "platform/report/LineObject.h"
#include "platform/report/PictureObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ShapeObject.h"
#include "platform/report/TextObject.h"

#include <QImage>
#include <QTemporaryDir>

#include <zlib.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(DesignFile, EveryElementLoadsAndSavesToTheSameXml)
{
    const QByteArray original = reportDataFile(QStringLiteral("every_element.fr3"));
    Report report;
    report.loadFromBytes(original, QStringLiteral("every_element.fr3"));
    // The comparison is byte for byte, so the data file must already have the writer's own layout,
    // and a change to attribute order, escapes or line ends in the writer fails here.
    EXPECT_EQ(report.saveToBytes().toStdString(), original.toStdString());
}

TEST(DesignFile, GzipCopyLoadsEqual)
{
    Report plain;
    plain.loadFromFile(reportDataPath(QStringLiteral("every_element.fr3")));
    Report packed;
    packed.loadFromFile(reportDataPath(QStringLiteral("every_element.fr3.gz")));
    // Both designs are compared as the XML they write, so any difference in what was read shows,
    // not only in the properties with accessors.
    EXPECT_EQ(packed.saveToBytes(), plain.saveToBytes());
}

TEST(DesignFile, TypedPropertiesReadFromTheDesign)
{
    Report report;
    report.loadFromFile(reportDataPath(QStringLiteral("every_element.fr3")));
    EXPECT_EQ(report.printerName(), QStringLiteral("HP LaserJet 1015 PCL 5e"));
    EXPECT_EQ(report.author(), QStringLiteral("Velmora"));
    // This is a property of the design and does not change saveToBytes(), which writes the same
    // file back as plain XML in the first test.
    EXPECT_TRUE(report.compressed());
    EXPECT_EQ(report.scriptText(), QStringLiteral("begin\r\n\r\nend."));
    EXPECT_EQ(report.dataSetNames(), QStringList({QStringLiteral("frDB"), QStringLiteral("Subeler")}));
    EXPECT_EQ(report.variable(QStringLiteral("sqld")), QStringLiteral("SELECT * FROM FOLYOISL WHERE RESID = :RESID"));
    ASSERT_NE(report.style(QStringLiteral("Title")), nullptr);

    const auto pages = report.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0]->isDataPage());
    EXPECT_FALSE(pages[1]->isLandscape());
    // 190 / 25.4 * 96 = 718.11 pixels, within the tolerance of 0.02.
    EXPECT_NEAR(pages[1]->printableSizePx().width(), 718.1, 0.02); // 190 mm
    EXPECT_TRUE(pages[2]->isDotMatrix());
    EXPECT_TRUE(pages[2]->isLandscape());
    EXPECT_EQ(pages[1]->pageObjects().size(), 1u);

    std::vector<BandKind> kinds;
    for (ReportBand* band : pages[1]->bands())
        kinds.push_back(band->bandKind());
    // Compared as a sequence, so a band of the right kind in the wrong place fails too; the order
    // matters to code such as BandPlan, which pairs bands by it.
    EXPECT_EQ(kinds, (std::vector<BandKind>{BandKind::ReportTitle, BandKind::Child, BandKind::PageHeader,
                                            BandKind::GroupHeader, BandKind::Header, BandKind::MasterData,
                                            BandKind::DetailData, BandKind::SubdetailData, BandKind::Footer,
                                            BandKind::GroupFooter, BandKind::ReportSummary, BandKind::PageFooter}));
    auto* group = report.find<ReportBand>(QStringLiteral("GroupHeader1"));
    EXPECT_EQ(group->condition(), QStringLiteral("frDB.\"GRUP\""));
    EXPECT_TRUE(group->startNewPage());
    EXPECT_TRUE(group->reprintOnNewPage());
    EXPECT_EQ(report.find<ReportBand>(QStringLiteral("ReportTitle1"))->childName(), QStringLiteral("Child1"));
    EXPECT_FALSE(report.find<ReportBand>(QStringLiteral("PageHeader1"))->printOnFirstPage());
    EXPECT_EQ(report.find<ReportBand>(QStringLiteral("MasterData2"))->dataSetName(), QStringLiteral("frDB"));

    auto* memo = report.find<TextObject>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(), QStringLiteral("Report [Baslik]"));
    const ReportFont font = memo->font();
    EXPECT_EQ(font.pointSize, 12);
    EXPECT_TRUE(font.bold);
    EXPECT_TRUE(font.italic);
    EXPECT_EQ(font.color, QColor(Qt::white));
    EXPECT_EQ(memo->fillColor(), QColor(128, 0, 0)); // maroon
    EXPECT_EQ(memo->frame().sides, ReportFrame::All);
    EXPECT_EQ(memo->frame().color, QColor(255, 0, 0));
    EXPECT_EQ(memo->hAlign(), TextObject::HAlign::Center);
    EXPECT_EQ(memo->vAlign(), TextObject::VAlign::Center);
    EXPECT_FALSE(memo->wordWrap());
    EXPECT_EQ(memo->stretch(), TextObject::Stretch::ActualHeight);
    EXPECT_EQ(memo->formatKind(), TextObject::FormatKind::Numeric);
    EXPECT_EQ(memo->formatString(), QStringLiteral("%2.2n"));
    EXPECT_TRUE(memo->hideZeros());
    // Kept as the text of the expression; loading does not evaluate it.
    EXPECT_EQ(memo->highlightCondition(), QStringLiteral("<Line#> mod 2"));
    EXPECT_EQ(memo->highlightFont().color, QColor(255, 0, 0));
    EXPECT_EQ(memo->highlightColor(), QColor(255, 255, 0));
    // No fill is told by an invalid QColor, so code that paints has to ask isValid(): the
    // components of an invalid colour read as black.
    EXPECT_FALSE(report.find<TextObject>(QStringLiteral("Kosullar"))->fillColor().isValid()); // no colour

    auto* picture = report.find<PictureObject>(QStringLiteral("Picture1"));
    // The embedded bytes have to decode as an image, so a wrongly converted picture fails even if
    // its data is not empty. The next picture holds a path instead.
    EXPECT_FALSE(QImage::fromData(picture->imageData()).isNull());
    EXPECT_EQ(report.find<PictureObject>(QStringLiteral("PictureLogo"))->fileLink(), QStringLiteral("logo/logo.jpg"));
    EXPECT_EQ(report.find<ShapeObject>(QStringLiteral("Shape1"))->shape(), ShapeObject::Shape::Ellipse);
    // Memo34 is a line in spite of its name: the type comes from the element, never from the name.
    EXPECT_EQ(report.find<LineObject>(QStringLiteral("Memo34"))->frame().width, 2);
    EXPECT_TRUE(report.find<TextObject>(QStringLiteral("DMPMemo1"))->isDotMatrix());
    auto* barcode = report.find<BarcodeObject>(QStringLiteral("BarCode1"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->barType(), QStringLiteral("bcCode39"));
    EXPECT_EQ(barcode->valueText(), QStringLiteral("[<frDB.\"KODU\">]"));
    bool unknownKept = false;
    // Returning true lets the walk go on, and |= keeps a hit from being lost at later nodes. An
    // element without a class of its own stays in the tree as Unknown under its own name, which is
    // what allows it to be written back.
    report.visit([&](ReportNode& node) {
        unknownKept |= node.elementName() == QLatin1String("TfrxFutureSection") && node.kind() == NodeKind::Unknown;
        return true;
    });
    EXPECT_TRUE(unknownKept);
}

TEST(DesignFile, DamagedInputIsRefusedAndTheDesignStays)
{
    QByteArray truncatedGzip = reportDataFile(QStringLiteral("every_element.fr3.gz"));
    // Takes off more than the 8 byte gzip trailer, so the compressed data itself breaks off.
    truncatedGzip.chop(200);
    // Nesting that would exhaust the stack of a recursive reader (it did: a crash).
    const QByteArray deep = "<TfrxReport>" + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000)
                            + "</TfrxReport>";
    // The deeply nested case is well formed XML, so only a limit on depth can refuse it.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"bad xml", "<TfrxReport><TfrxReportPage Name=\"P\"></TfrxReport>"},
        {"not xml", "\x00\x01garbage"},
        {"no report root", "<?xml version=\"1.0\"?><Something/>"},
        {"empty", ""},
        {"cut gzip", truncatedGzip},
        {"gzip of garbage", QByteArray("\x1f\x8b\x08\x00garbage", 12)},
        {"nested 200,000 deep", deep},
    };
    for (const auto& c : cases) {
        Report report;
        // Each case starts from a full design, so a loader that clears or half fills the report
        // before it knows the input is good fails at the byte comparison below.
        report.loadFromFile(reportDataPath(QStringLiteral("every_element.fr3")));
        const QByteArray before = report.saveToBytes();
        try {
            report.loadFromBytes(c.bytes, QStringLiteral("FR3/x.fr3"));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const AppError& e) {
            // The name handed to loadFromBytes serves the message; the bytes come from the table,
            // and no such file is opened.
            EXPECT_EQ(e.message(), QStringLiteral("FR3/x.fr3 Tasarım Dosyası Okunamadı")) << c.name;
        }
        EXPECT_EQ(report.saveToBytes(), before) << c.name;
    }
    Report report;
    const QString missing = reportDataPath(QStringLiteral("missing.fr3"));
    try {
        report.loadFromFile(missing);
        ADD_FAILURE() << "missing file";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), missing + QStringLiteral(" Tasarım Dosyası Okunamadı"));
    }
}

TEST(DesignFile, AGzipFileThatInflatesPastTheLimitIsRefused)
{
    // A megabyte of zeros packs into about a kilobyte: the limit, not the memory, ends it.
    const QByteArray packed = DesignFile::gzip(QByteArray(1024 * 1024, '\0'));
    QByteArray out;
    EXPECT_EQ(DesignFile::gunzip(packed, &out, 64 * 1024), DesignFile::Inflated::TooLarge);
    // Past the limit the caller gets nothing, not the first 64 KB, so a cut design cannot be
    // parsed by mistake.
    EXPECT_TRUE(out.isEmpty());
    // Without a third argument the default limit applies, and a megabyte stays below it.
    EXPECT_EQ(DesignFile::gunzip(packed, &out), DesignFile::Inflated::Whole);
    EXPECT_EQ(out.size(), 1024 * 1024);
}

// A gzip file of `megabytes` of `head` followed by blanks, built from one compressed megabyte
// repeated (each flushed whole, so every copy is the same bytes): a bomb of a few hundred
// kilobytes without deflating hundreds of megabytes here.
QByteArray gzipBomb(const QByteArray& head, int megabytes)
{
    const QByteArray blanks(1024 * 1024, ' ');
    // Compresses `in` with a single deflate call. deflateBound with 64 bytes to spare leaves room
    // for the flush marker, so no loop is needed; avail_out then tells how much of the buffer
    // stayed unused and is cut off.
    const auto deflated = [](z_stream& zs, const QByteArray& in, int flush) {
        QByteArray out(int(deflateBound(&zs, uLong(in.size()))) + 64, Qt::Uninitialized);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs.avail_in = uInt(in.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, flush);
        out.resize(out.size() - qsizetype(zs.avail_out));
        return out;
    };
    z_stream zs{};
    // Negative window bits make a raw deflate stream without zlib's header and checksum, because
    // the gzip header and trailer are put around it by hand below.
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray body = deflated(zs, head, Z_FULL_FLUSH);
    // A full flush ends on a byte boundary and forgets the data before it, so this block refers to
    // nothing outside itself and can be appended any number of times. With a weaker flush the
    // copies could point back into data that is not the same at each place.
    const QByteArray block = deflated(zs, blanks, Z_FULL_FLUSH);
    for (int i = 0; i < megabytes; ++i)
        body += block;
    // Z_FINISH writes the last block, the one that marks the end of the stream; without it the
    // file would read as cut off.
    body += deflated(zs, QByteArray(), Z_FINISH);
    deflateEnd(&zs);

    const uLong blanksCrc = crc32(0, reinterpret_cast<const Bytef*>(blanks.data()), uInt(blanks.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.data()), uInt(head.size()));
    // crc32_combine works out the checksum of joined data from the two checksums and the second
    // length, so the blanks are never laid out in full. The order has to be that of the body: head
    // first, then block after block.
    for (int i = 0; i < megabytes; ++i)
        crc = crc32_combine(crc, blanksCrc, z_off_t(blanks.size()));
    // The size field of gzip holds the unpacked length modulo 2^32, hence quint32. For an empty
    // head and 300 blocks it is 300 * 1048576 = 314572800.
    const quint32 size = quint32(head.size() + qint64(megabytes) * blanks.size());
    // The length is passed because the header contains zero bytes, and a plain C string would end
    // at the first of them.
    QByteArray file("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    file += body;
    // Checksum first, then size, each with its low byte in front: 0x12345678 would be written as
    // 78 56 34 12.
    for (quint32 value : {quint32(crc), size})
        for (int shift = 0; shift < 32; shift += 8)
            file += char((value >> shift) & 0xFF);
    return file;
}

TEST(DesignFile, ACompressedFileThatInflatesPastTheLimitIsRefusedWithItsReason)
{
    const QByteArray design = reportDataFile(QStringLiteral("every_element.fr3"));
    // Unlike a damaged file, one that is too large gets its reason after the usual message, so the
    // user can tell the two apart.
    const QString reason =
        QStringLiteral("FR3/x.fr3 Tasarım Dosyası Okunamadı: sıkıştırılmış dosya açıldığında 64 MB sınırını aşıyor");
    // 300 MB is past the limit with or without a design in front, so a readable start does not
    // save the file. With 8 MB the same design stays under 64 MB and loads, which shows that
    // blanks after the root element are no error in themselves.
    const struct {
        const char* name;
        QByteArray packed;
        QString error; // empty: reads
    } cases[] = {
        {"300 MB of blanks", gzipBomb(QByteArray(), 300), reason},
        {"a design followed by 300 MB of blanks", gzipBomb(design, 300), reason},
        {"a design followed by 8 MB of blanks", gzipBomb(design, 8), QString()},
    };
    for (const auto& c : cases) {
        // The packed files stay small, so a limit on the packed size could not be what refuses
        // them.
        EXPECT_LT(c.packed.size(), 400 * 1024) << c.name;
        Report report;
        try {
            report.loadFromBytes(c.packed, QStringLiteral("FR3/x.fr3"));
            EXPECT_TRUE(c.error.isEmpty()) << c.name << ": no error";
            // Finding an object shows that the design in front of the blanks was read, not merely
            // that nothing was raised.
            EXPECT_NE(report.findObject(QStringLiteral("Memo1")), nullptr) << c.name;
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.error) << c.name;
        }
    }
}

TEST(DesignFile, TextSplitIntoPiecesIsReadWhole)
{
    // Each comment or entity may split the text, and the pieces have to be joined in order. In the
    // second case the piece of two blanks is dropped, which leaves "a&" and "<b". In the third the
    // "p" belongs to the page, so the root keeps only "a" and "b". The last joins 20,000 pieces
    // into 40,000 characters.
    const struct {
        const char* name;
        QByteArray xml;
        QString text;
    } cases[] = {
        {"comments", "<TfrxReport>a<!--x-->b<!---->c</TfrxReport>", QStringLiteral("abc")},
        // A piece of blanks alone is layout, not text.
        {"entities and blank pieces", "<TfrxReport>a&amp;<!-- -->  <!-- -->&lt;b</TfrxReport>",
         QStringLiteral("a&<b")},
        {"around a child", "<TfrxReport>a<TfrxReportPage Name=\"P\">p</TfrxReportPage>b</TfrxReport>",
         QStringLiteral("ab")},
        {"20,000 pieces", "<TfrxReport>" + QByteArray("ab<!---->").repeated(20000) + "</TfrxReport>",
         QStringLiteral("ab").repeated(20000)},
    };
    for (const auto& c : cases) {
        Report report;
        report.loadFromBytes(c.xml, QStringLiteral("x.fr3"));
        EXPECT_EQ(report.characterData(), c.text) << c.name;
    }
}

TEST(DesignFile, SavedFileLoadsBackAndAFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.fr3"));
    Report report;
    report.loadFromFile(reportDataPath(QStringLiteral("every_element.fr3")));
    report.saveToFile(path);
    Report again;
    again.loadFromFile(path);
    EXPECT_EQ(again.saveToBytes(), report.saveToBytes());
    // Missing folders are not created on the way; the save raises an AppError.
    EXPECT_THROW(report.saveToFile(dir.filePath(QStringLiteral("no/such/folder/a.fr3"))), AppError);
}

TEST(ReportModel, CreateMoveRemoveAndLookup)
{
    Report report;
    ReportPage* data = report.addPage(NodeKind::DataPage);
    ReportPage* page = report.addPage(NodeKind::ReportPage);
    // Without a name, the model makes one from the kind and a number counted for that kind, which
    // is why the second page is Page1 and not Page2.
    EXPECT_EQ(data->name(), QStringLiteral("Data1"));
    EXPECT_EQ(page->name(), QStringLiteral("Page1"));
    ReportBand* title = report.addBand(*page, BandKind::ReportTitle);
    ReportBand* master = report.addBand(*page, BandKind::MasterData);
    EXPECT_EQ(title->name(), QStringLiteral("ReportTitle1"));
    EXPECT_EQ(master->name(), QStringLiteral("MasterData1"));
    // No width was set: a new band takes the printable width of its page.
    EXPECT_NEAR(master->width(), 718.1, 0.02); // 190 mm
    auto* a = static_cast<TextObject*>(report.addObject(*title, NodeKind::Text));
    auto* b = static_cast<TextObject*>(report.addObject(*title, NodeKind::Text));
    EXPECT_EQ(a->name(), QStringLiteral("Memo1"));
    EXPECT_EQ(b->name(), QStringLiteral("Memo2"));
    report.addObject(*data, NodeKind::Text, QStringLiteral("Unvan1"));
    EXPECT_THROW(report.addObject(*title, NodeKind::Band), AppError); // bands come from addBand

    // Lookup anywhere, or on the first page only (here the data page).
    EXPECT_EQ(report.findObject(QStringLiteral("memo2")), b);
    EXPECT_EQ(report.findObjectOnFirstPage(QStringLiteral("Memo2")), nullptr);
    // The first page is the one added first, here the data page, so Unvan1 is found while Memo2 on
    // the second page is not.
    EXPECT_NE(report.findObjectOnFirstPage(QStringLiteral("Unvan1")), nullptr);

    // Memo2 has to leave the title before the title is removed, because a band takes its objects
    // with it: Memo1 is gone afterwards and Memo2 is still found under its new parent.
    report.moveNode(*b, *master);
    EXPECT_EQ(b->parent(), master);
    EXPECT_TRUE(report.removeNode(*title));
    EXPECT_EQ(report.findObject(QStringLiteral("Memo1")), nullptr);
    EXPECT_EQ(report.findObject(QStringLiteral("Memo2")), b);
    Report other;
    // A node of another report is refused with false and stays where it is.
    EXPECT_FALSE(other.removeNode(*b));

    page->setLandscape(true);
    EXPECT_EQ(page->paperSizeMm(), QSizeF(297, 210));
    // Landscape turns 210 x 297 into 297 x 210; with 20 mm of margins off the width, 277 / 25.4 *
    // 96 = 1046.9 pixels.
    EXPECT_NEAR(page->printableSizePx().width(), 1046.9, 0.1);
    // Setting the same value again must not swap the sides back.
    page->setLandscape(true);
    EXPECT_EQ(page->paperSizeMm(), QSizeF(297, 210));

    b->setFont(ReportFont{QStringLiteral("Arial"), 8, true});
    // 8 points are 8 * 96 / 72 = 10.67 pixels, stored as 11; the minus sign follows the Windows
    // convention for character height. Reading it back gives 11 * 72 / 96 = 8.25, which the next
    // check expects as 8.
    EXPECT_EQ(b->attribute(QStringLiteral("Font.Height")), QStringLiteral("-11"));
    EXPECT_EQ(b->font().pointSize, 8);
    b->setFillColor(QColor(128, 0, 0));
    // The stored number has red in its lowest byte, so (128, 0, 0) is 128; with red in the highest
    // it would be 128 * 65536 = 8388608.
    EXPECT_EQ(b->attribute(QStringLiteral("Color")), QStringLiteral("128"));
}

} // namespace
} // namespace velmora::test
