// PDF export read back by poppler: its text (pdftotext -layout), its pages rendered at 96 dpi
// (pdftoppm) against the painter's golden images, its document information (pdfinfo), a
// folder that does not take the file and a disk that fills up.

#include "report_output_data.h"

#include "support/FileSizeLimit.h"
#include "support/ImageGolden.h"
#include "support/TempProgramFolder.h"

#include "platform/Errors.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PdfFile.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PdfExportTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
};

TEST_F(PdfExportTest, TextHoldsCaptionsGroupSumsAndPageNumbers)
{
    auto fixture = OutputFixture::laser();
    const QString path = folder.filePath(QStringLiteral("rapor.pdf"));
    PdfExport::write(fixture->prepare(), path);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* expected : {"Oda Satış Raporu", "Misafir", "Tutar", "İpek Ağaoğlu", "1. Kat toplamı",
                                 "2. Kat toplamı", "Genel Toplam", "8.125,00",
                                 "Listelenen 50 oda", "Grup Özeti", "Sayfa : 1/3", "Sayfa : 3/3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count(QStringLiteral("4.062,50")), 2); // each floor's sum
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3); // a form feed after each page
}

// Pages handed to the PDF as the engine finishes them: the engine keeps none, the pages are
// those a held preparation gives, and the document reads and renders as the held one does.
TEST_F(PdfExportTest, PagesStreamedAsTheyArePreparedGiveTheSameDocument)
{
    auto fixture = OutputFixture::laser();
    const PreparedReport held = fixture->prepare();
    const QString heldPath = folder.filePath(QStringLiteral("held.pdf"));
    PdfExport::write(held, heldPath);

    const QString streamedPath = folder.filePath(QStringLiteral("streamed.pdf"));
    PreparedReport seen;
    PreparedReport left;
    PdfExport::write(streamedPath, [&](PdfPageStream& stream) {
        ReportEngine engine(fixture->design);
        fixture->bind(engine);
        PrepareOptions options;
        options.pageDone = [&](const PreparedPage& page) {
            seen.pages.push_back(page);
            stream.add(page);
        };
        EXPECT_TRUE(engine.prepare(left, options));
        EXPECT_EQ(stream.pageCount(), 3);
    });
    EXPECT_TRUE(left.pages.empty());
    EXPECT_EQ(seen.dump(), held.dump());

    const QStringList layout{QStringLiteral("-layout")};
    EXPECT_EQ(run(QStringLiteral("pdftotext"), layout + QStringList{streamedPath, QStringLiteral("-")}),
              run(QStringLiteral("pdftotext"), layout + QStringList{heldPath, QStringLiteral("-")}));
    for (const QString& name : {QStringLiteral("held"), QStringLiteral("streamed")})
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"),
                                         folder.filePath(name + QStringLiteral(".pdf")), folder.filePath(name)});
    for (int p = 1; p <= 3; ++p) {
        const QImage a(folder.filePath(QStringLiteral("held-%1.png").arg(p)));
        const QImage b(folder.filePath(QStringLiteral("streamed-%1.png").arg(p)));
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, b) << "page " << p;
    }
}

// The bytes of a report made whole in memory, which takes room for all its pages once the first
// have been written, are those of the same pages streamed into a plain buffer: with pages alike,
// where the room is more than the document takes, and with later pages carrying more lines, where
// it falls short and the buffer grows.
TEST_F(PdfExportTest, AReportInMemoryIsTheDocumentStreamedPageByPage)
{
    for (const bool heavier : {false, true}) {
        for (const int pages : {1, 8, 9, 40}) {
            PreparedReport report;
            for (int p = 0; p < pages; ++p) {
                PreparedPage page;
                page.paperSizeMm = QSizeF(210, 297);
                page.sizePx = QSizeF(794, 1123);
                for (int i = 0; i <= (heavier ? p : 2); ++i) {
                    PreparedItem line; // no font, whose program would outweigh the pages
                    line.setKind(PreparedItem::Kind::Line);
                    line.rect = QRectF(40 + p, 40 + 20 * i, 700, 0);
                    page.items.push_back(line);
                }
                report.pages.push_back(std::move(page));
            }
            QByteArray streamed;
            {
                QBuffer buffer(&streamed);
                buffer.open(QIODevice::WriteOnly);
                PdfPageStream stream(buffer);
                for (const PreparedPage& page : report.pages)
                    stream.add(page);
                stream.finish();
            }
            EXPECT_EQ(PdfExport::toBytes(report), streamed) << pages << " pages, heavier later: " << heavier;
        }
    }
}

TEST_F(PdfExportTest, PagesMatchTheGoldenImages)
{
    auto fixture = OutputFixture::laser();
    const QString path = folder.filePath(QStringLiteral("rapor.pdf"));
    PdfExport::write(fixture->prepare(), path);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), path,
                                     folder.filePath(QStringLiteral("page"))});
    for (int p = 1; p <= 3; ++p) {
        const QImage page(folder.filePath(QStringLiteral("page-%1.png").arg(p)));
        ASSERT_FALSE(page.isNull()) << p;
        expectImageGolden(QStringLiteral("report/golden/laser-%1.png").arg(p), page, 2);
    }
}

TEST_F(PdfExportTest, DotMatrixPageMatchesItsGoldenImage)
{
    auto fixture = OutputFixture::dotMatrix();
    const QString path = folder.filePath(QStringLiteral("dokum.pdf"));
    PdfExport::write(fixture->prepare(), path);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), path,
                                     folder.filePath(QStringLiteral("page"))});
    expectImageGolden(QStringLiteral("report/golden/dotmatrix-1.png"), QImage(folder.filePath(QStringLiteral("page-1.png"))), 2);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("412,50"))) << text.toStdString();
}

TEST_F(PdfExportTest, DocumentInformationCarriesAuthorAndSubject)
{
    auto fixture = OutputFixture::dotMatrix();
    const QString path = folder.filePath(QStringLiteral("bilgi.pdf"));
    PdfExportSettings settings;
    settings.title = QStringLiteral("Minibar");
    settings.author = QStringLiteral("Velmora Ağ");
    settings.subject = QStringLiteral("Rapor çıktısı");
    PdfExport::write(fixture->prepare(), path, settings);
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Minibar")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Velmora Ağ")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Rapor çıktısı")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1")))) << info.toStdString();
}

TEST_F(PdfExportTest, ClippedTextIsNotInTheTextLayer)
{
    PreparedReport report;
    PreparedPage page;
    page.sizePx = QSizeF(794, 1123);
    const auto text = [&](const QRectF& rect, const QString& value, bool wrap) {
        PreparedItem item;
        item.rect = rect;
        item.text = value;
        item.editLook().wordWrap = wrap;
        page.items.push_back(item);
    };
    text(QRectF(40, 40, 70, 20), QStringLiteral("Görünen GİZLİYAZI"), false);  // runs past its right edge
    text(QRectF(40, 100, 300, 20), QStringLiteral("ilk satır\nALTSATIR"), true); // one line tall
    text(QRectF(40, 160, 300, 20), QStringLiteral("Bütün metin"), false);
    report.pages.push_back(page);
    const QString path = folder.filePath(QStringLiteral("kesik.pdf"));
    PdfExport::write(report, path);
    const QString shown = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const char* visible : {"Görünen", "ilk satır", "Bütün metin"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(visible))) << visible << shown.toStdString();
    for (const char* hidden : {"GİZLİ", "YAZI", "ALT", "SATIR"})
        EXPECT_FALSE(shown.contains(QString::fromUtf8(hidden))) << hidden << shown.toStdString();
}

// A page of texts in two fonts and two colours, with fills, frames, a decoration and a clipped
// text between them: the glyphs the PDF draws together stand where each text drawn on its own
// puts them, and a fill drawn after a text still covers it.
PreparedPage mixedTextPage()
{
    PreparedPage page;
    page.sizePx = QSizeF(794, 1123);
    const auto text = [&](const QRectF& rect, const QString& value, const ReportFont& font, Qt::Alignment alignment,
                          const QColor& fill = QColor(), int sides = 0) {
        PreparedItem item;
        item.rect = rect;
        item.text = value;
        PreparedLook& look = item.editLook();
        look.font = font;
        look.alignment = alignment;
        look.wordWrap = false;
        look.fillColor = fill;
        look.frame.sides = sides;
        page.items.push_back(item);
    };
    ReportFont plain;
    ReportFont bold = plain;
    bold.bold = true;
    ReportFont red = plain;
    red.color = Qt::red;
    ReportFont underlined = plain;
    underlined.underline = true;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < 4; ++row) {
        const double y = 40 + row * 20;
        text(QRectF(40, y, 60, 18), QString::number(row + 1), plain, left);
        text(QRectF(100, y, 120, 18), QStringLiteral("Oda %1").arg(101 + row), row == 2 ? bold : plain, left);
        text(QRectF(220, y, 90, 18), QStringLiteral("%1,50").arg(100 * row), row == 1 ? red : plain, right);
        text(QRectF(310, y, 100, 18), QStringLiteral("Çağrı"), row == 3 ? underlined : plain, left, QColor(),
             row == 0 ? ReportFrame::Bottom : 0);
    }
    text(QRectF(40, 130, 60, 18), QStringLiteral("Uzun açıklama metni"), plain, left); // clipped at its edge
    text(QRectF(100, 130, 120, 18), QStringLiteral("Sarı zemin"), plain, left, QColor(Qt::yellow));
    text(QRectF(40, 200, 120, 18), QStringLiteral("Örtülen"), plain, left);
    text(QRectF(40, 200, 120, 18), QString(), plain, left, QColor(Qt::yellow)); // covers the text before it
    return page;
}

// The words of a PDF and their boxes in points (pdftotext -bbox), in its reading order.
struct WordBox {
    QString text;
    QRectF box;
};
std::vector<WordBox> wordBoxes(const QString& path)
{
    std::vector<WordBox> words;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

qsizetype countWords(const std::vector<WordBox>& words, const QString& text)
{
    return std::count_if(words.begin(), words.end(), [&](const WordBox& w) { return w.text == text; });
}

TEST_F(PdfExportTest, TextsDrawnTogetherKeepTheWordsWhereEachTextPutsThem)
{
    const PreparedPage page = mixedTextPage();
    PreparedReport report;
    report.pages.push_back(page);
    const QString together = folder.filePath(QStringLiteral("birlikte.pdf"));
    PdfExport::write(report, together);

    // Each text on its own: a page of one item painted over the same PDF page, item after item.
    const QString alone = folder.filePath(QStringLiteral("tek.pdf"));
    {
        QPdfWriter writer(alone);
        writer.setResolution(1200);
        writer.setPageLayout(ReportPainter::pageLayout(page));
        QPainter painter(&writer);
        for (const PreparedItem& item : page.items) {
            PreparedPage one = page;
            one.items = {item};
            ReportPainter::paintPage(painter, one, ReportPainter::deviceScale(writer));
        }
    }
    const std::vector<WordBox> words = wordBoxes(together);
    const std::vector<WordBox> expected = wordBoxes(alone);
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, expected[i].text);
        // The same places, to the rounding of the PDF's numbers.
        for (const auto& [a, b] : {std::pair(words[i].box.topLeft(), expected[i].box.topLeft()),
                                   std::pair(words[i].box.bottomRight(), expected[i].box.bottomRight())}) {
            EXPECT_NEAR(a.x(), b.x(), 0.001) << words[i].text.toStdString();
            EXPECT_NEAR(a.y(), b.y(), 0.001) << words[i].text.toStdString();
        }
    }
    EXPECT_EQ(countWords(words, QStringLiteral("Oda")), 4);
    EXPECT_EQ(countWords(words, QStringLiteral("Örtülen")), 1); // covered, still in the text layer
    EXPECT_EQ(countWords(words, QStringLiteral("metni")), 0);   // clipped away

    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), together,
                                     folder.filePath(QStringLiteral("birlikte"))});
    const QImage shown(folder.filePath(QStringLiteral("birlikte-1.png")));
    ASSERT_FALSE(shown.isNull());
    const QImage painted = ReportPainter::renderPage(page).convertToFormat(shown.format());
    for (int y = 201; y < 217; ++y) {
        for (int x = 41; x < 159; ++x)
            ASSERT_EQ(shown.pixelColor(x, y), QColor(Qt::yellow)) << x << "," << y;
    }
    EXPECT_TRUE(compareImages(painted, shown).passes());
}

TEST_F(PdfExportTest, FolderThatCannotBeWrittenGivesTheErrorAndNoFile)
{
    auto fixture = OutputFixture::dotMatrix();
    folder.writeFile(QStringLiteral("dosya"), "not a folder");
    const QString path = folder.filePath(QStringLiteral("dosya/rapor.pdf"));
    try {
        PdfExport::write(fixture->prepare(), path);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Dışa aktarma dosyası yazılamadı: "))) << e.what();
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dosya")});
}

// Pages streamed into a PDF on a disk that fills up part way: the export fails with the path,
// no PDF is reported as written, the old file stays as it was and no part of the new one is left.
TEST_F(PdfExportTest, AStreamedPdfOnAFullDiskFailsAndKeepsTheOldFile)
{
    auto fixture = OutputFixture::laser();
    folder.writeFile(QStringLiteral("rapor.pdf"), "old");
    const QString path = folder.filePath(QStringLiteral("rapor.pdf"));
    int pages = 0;
    bool written = false;
    {
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        try {
            written = PdfExport::write(path, [&](PdfPageStream& stream) {
                ReportEngine engine(fixture->design);
                fixture->bind(engine);
                PreparedReport rest;
                PrepareOptions options;
                options.pageDone = [&](const PreparedPage& page) { stream.add(page); };
                engine.prepare(rest, options);
                pages = stream.pageCount();
            });
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Dışa aktarma dosyası yazılamadı: "))) << e.what();
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_FALSE(written);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("rapor.pdf")});
}

// A stream abandoned part way (its preparation cancelled) writes nothing.
TEST_F(PdfExportTest, AnAbandonedStreamWritesNoFile)
{
    auto fixture = OutputFixture::laser();
    const PreparedReport prepared = fixture->prepare();
    const QString path = folder.filePath(QStringLiteral("iptal.pdf"));
    EXPECT_FALSE(PdfExport::write(path, [&](PdfPageStream& stream) {
        stream.add(prepared.pages.front());
        stream.abandon();
    }));
    EXPECT_FALSE(QFile::exists(path));
}

// The pages painted by Qt's own PDF writer, as PDFs were written before this writer.
void paintWithQt(const PreparedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    QPainter painter;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        writer.setPageLayout(ReportPainter::pageLayout(report.pages[p]));
        if (p == 0)
            ASSERT_TRUE(painter.begin(&writer));
        else
            writer.newPage();
        ReportPainter::paintPage(painter, report.pages[p], ReportPainter::deviceScale(writer));
    }
}

// A report written by this writer and the same pages painted by Qt's own PDF writer: the same
// words in the same places (pdftotext -layout) and the same paper, page by page.
TEST_F(PdfExportTest, TextAndPaperAreThoseOfThePaintedPdf)
{
    struct Case {
        const char* name;
        std::function<PreparedReport()> pages;
    };
    const Case cases[] = {
        {"laser", [] { return OutputFixture::laser()->prepare(); }},
        {"dotmatrix", [] { return OutputFixture::dotMatrix()->prepare(); }},
        {"mixed",
         [] {
             PreparedReport report;
             report.pages.push_back(mixedTextPage());
             return report;
         }},
    };
    for (const Case& c : cases) {
        const PreparedReport report = c.pages();
        const QString ours = folder.filePath(QLatin1String(c.name) + QStringLiteral(".pdf"));
        PdfExport::write(report, ours);
        const QString painted = folder.filePath(QLatin1String(c.name) + QStringLiteral("-qt.pdf"));
        paintWithQt(report, painted);
        EXPECT_EQ(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ours, QStringLiteral("-")}).toStdString(),
                  run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), painted, QStringLiteral("-")}).toStdString())
            << c.name;
        const QString last = QString::number(report.pageCount());
        const auto sizes = [&](const QString& path) {
            const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), last, path});
            static const QRegularExpression size(QStringLiteral("Page +\\d+ size:[^\\n]*"));
            QStringList found;
            for (auto it = size.globalMatch(info); it.hasNext();)
                found << it.next().captured();
            return found;
        };
        EXPECT_EQ(sizes(ours), sizes(painted)) << c.name;
        EXPECT_EQ(sizes(ours).size(), report.pageCount()) << c.name;
    }
}

// Pictures (opaque, with a transparent part, one that did not decode), shapes and lines show on
// the rendered page as the painter draws them; a picture printed twice is stored once.
TEST_F(PdfExportTest, PicturesAndShapesShowAsPainted)
{
    QImage opaque(40, 20, QImage::Format_RGB32);
    opaque.fill(Qt::blue);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x)
            opaque.setPixelColor(x, y, QColor(Qt::red));
    }
    QImage halfClear(30, 30, QImage::Format_ARGB32);
    halfClear.fill(Qt::transparent);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 30; ++x)
            halfClear.setPixelColor(x, y, QColor(Qt::darkGreen));
    }
    PreparedPage page;
    page.sizePx = QSizeF(1123, 794); // landscape
    const auto add = [&](PreparedItem::Kind kind, const QRectF& rect, const std::function<void(PreparedLook&)>& look) {
        PreparedItem item;
        item.setKind(kind);
        item.rect = rect;
        look(item.editLook());
        page.items.push_back(item);
    };
    using Kind = PreparedItem::Kind;
    add(Kind::Picture, QRectF(40, 40, 200, 200), [&](PreparedLook& l) { l.image = opaque; });
    add(Kind::Picture, QRectF(300, 40, 200, 100), [&](PreparedLook& l) { l.image = opaque; l.keepAspectRatio = false; });
    add(Kind::Picture, QRectF(40, 300, 150, 150), [&](PreparedLook& l) { l.image = halfClear; });
    add(Kind::Picture, QRectF(300, 300, 100, 60), [](PreparedLook&) {}); // did not decode
    add(Kind::Rectangle, QRectF(600, 40, 160, 100), [](PreparedLook& l) {
        l.shape = ShapeObject::Shape::Ellipse;
        l.fillColor = Qt::cyan;
        l.frame.width = 3;
    });
    add(Kind::Rectangle, QRectF(600, 200, 160, 100), [](PreparedLook& l) {
        l.shape = ShapeObject::Shape::RoundRectangle;
        l.fillColor = QColor(255, 128, 0);
        l.frame.color = Qt::darkBlue;
    });
    add(Kind::Rectangle, QRectF(600, 350, 160, 100), [](PreparedLook& l) { l.frame.width = 2; });
    add(Kind::Line, QRectF(40, 600, 900, 0), [](PreparedLook& l) { l.frame.width = 4; l.frame.color = Qt::magenta; });
    add(Kind::Line, QRectF(950, 40, 0, 600), [](PreparedLook&) {});
    PreparedReport report;
    report.pages.push_back(page);
    const QString path = folder.filePath(QStringLiteral("resimler.pdf"));
    PdfExport::write(report, path);

    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), path,
                                     folder.filePath(QStringLiteral("resimler"))});
    const QImage shown(folder.filePath(QStringLiteral("resimler-1.png")));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(1123, 794));
    const QImage painted = ReportPainter::renderPage(page).convertToFormat(shown.format());
    const ImageComparison comparison = compareImages(painted, shown);
    EXPECT_TRUE(comparison.passes()) << comparison.differingFraction;
    for (const auto& [at, colour] : {std::pair(QPoint(80, 60), QColor(Qt::blue)), std::pair(QPoint(200, 60), QColor(Qt::red)),
                                     std::pair(QPoint(100, 320), QColor(Qt::darkGreen)),
                                     std::pair(QPoint(100, 420), QColor(Qt::white)), std::pair(QPoint(680, 90), QColor(Qt::cyan))})
        EXPECT_EQ(shown.pixelColor(at), colour) << at.x() << "," << at.y();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("/Subtype /Image"), 3); // the opaque picture once, the other and its mask
}

// A face with no TrueType outlines to embed (Type 1, CFF): its glyphs are drawn as shapes where
// Qt's own PDF writer puts them, so the page looks the same; its words are not in the text layer.
TEST_F(PdfExportTest, TextInAFaceWithoutTrueTypeOutlinesIsDrawnAsShapesAndStaysSearchable)
{
    ReportFont font;
    font.family = QStringLiteral("Nimbus Sans");
    font.pointSize = 16;
    const QRawFont raw = QRawFont::fromFont(ReportFonts::toQFont(font));
    if (raw.familyName() != font.family || !raw.fontTable("glyf").isEmpty())
        GTEST_SKIP() << "no face without TrueType outlines on this machine";
    PreparedPage page;
    page.sizePx = QSizeF(794, 1123);
    PreparedItem item;
    item.rect = QRectF(40, 40, 400, 40);
    item.text = QStringLiteral("Çağrı Listesi");
    item.editLook().font = font;
    page.items.push_back(item);
    PreparedReport report;
    report.pages.push_back(page);
    const QString path = folder.filePath(QStringLiteral("cff.pdf"));
    PdfExport::write(report, path);
    const QString painted = folder.filePath(QStringLiteral("cff-qt.pdf"));
    paintWithQt(report, painted);
    const auto textArea = [&](const QString& pdf) {
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf, pdf});
        return QImage(pdf + QStringLiteral("-1.png")).copy(40, 40, 400, 40);
    };
    // The ink of the words and the box around it, as Qt's writer shows them.
    struct Ink {
        int amount = 0;
        QRect box;
    };
    const auto inkOf = [](const QImage& image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int darkness = 255 - qGray(image.pixel(x, y));
                ink.amount += darkness;
                if (darkness > 128)
                    ink.box |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    };
    const Ink shown = inkOf(textArea(path));
    const Ink expected = inkOf(textArea(painted));
    EXPECT_GT(expected.amount, 300 * 255);
    EXPECT_NEAR(shown.amount, expected.amount, expected.amount * 0.05);
    for (const auto& [a, b] : {std::pair(shown.box.topLeft(), expected.box.topLeft()),
                               std::pair(shown.box.bottomRight(), expected.box.bottomRight())}) {
        EXPECT_LE(std::abs(a.x() - b.x()), 1);
        EXPECT_LE(std::abs(a.y() - b.y()), 1);
    }
    // The words are found as they show, by an invisible copy in a TrueType face.
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("Çağrı Listesi")));
}

TEST(PdfNumberTest, NumbersAreWrittenShortAndExact)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 4, "0"},          {12, 4, "12"},        {-0.5, 4, "-.5"},    {3.25, 1, "3.3"},
        {0.00004, 4, "0"},    {-0.00004, 4, "0"},   {52.765625, 6, "52.765625"},
        {842, 6, "842"},      {-270.0001, 4, "-270.0001"}, {0.75, 2, ".75"}, {1e-9, 6, "0"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendPdfNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

} // namespace
} // namespace velmora::test
