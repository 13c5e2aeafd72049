// PDF export read back by poppler: its text (pdftotext -layout), its pages rendered at 96 dpi
// (pdftoppm) against the painter's golden images, its document information (pdfinfo), a
// folder that does not take the file and a disk that fills up.

#include "report_output_data.h"

#include "support/FileSizeLimit.h"
#include "support/ImageGolden.h"
#include "support/TempProgramFolder.h"

#include "platform/Errors.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPainter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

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

} // namespace
} // namespace velmora::test
