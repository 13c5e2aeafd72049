// Pictures a design names by file: only a regular file up to the size limit is read; a device,
// a FIFO (which blocked the report for ever), a link to one or a file too large draws an empty
// picture and says why once in the report's notes.

#include "support/TempProgramFolder.h"

#include "platform/report/PictureFile.h"
#include "platform/report/PictureObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Each test starts with a temporary folder holding a small PNG, a FIFO, a link to it and an
// oversized file, all made by the constructor. The files are then tried on three paths: through a
// whole layout by prepareWith and pictureOf, through PictureObject::loadFile, and straight through
// PictureFile::read. The first two must refuse the same kinds of file; the third pins the exact
// size at which reading stops.
class PictureFileTest : public ::testing::Test {
protected:
    PictureFileTest()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The buffer writes into the member itself, so png ends up with exactly the bytes stored
        // in good.png. The load test later compares a picture's data with it byte for byte.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        folder.writeFile(QStringLiteral("logo/good.png"), png);
        fifo = folder.filePath(QStringLiteral("pipe"));
        // mkfifo wants the path in the file system's own encoding, hence encodeName. Mode 0600
        // lets the owner open it, so a refusal comes from the kind of file and not from missing
        // rights. Nobody writes to this FIFO, so a plain blocking open for reading would never
        // return.
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        EXPECT_TRUE(QFile::link(fifo, folder.filePath(QStringLiteral("link"))));
        // Sparse: larger than the limit, taking no room on the disk.
        QFile big(folder.filePath(QStringLiteral("big.png")));
        // The && keeps resize from running on a file that did not open. One byte over MaximumBytes
        // is the smallest size that must be refused.
        EXPECT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(PictureFile::MaximumBytes + 1));
    }

    // A design of one title band holding a picture that names the file.
    PreparedReport prepareWith(const QString& fileLink)
    {
        Report report;
        ReportPage* page = report.addPage(NodeKind::ReportPage);
        ReportBand* title = report.addBand(*page, BandKind::ReportTitle);
        title->setHeight(40);
        // The cast relies on NodeKind::Picture creating a PictureObject. The name Logo matters
        // twice: pictureOf searches for it, and a refusal's note begins with it.
        auto* picture = static_cast<PictureObject*>(report.addObject(*title, NodeKind::Picture, QStringLiteral("Logo")));
        picture->setRect(QRectF(0, 0, 40, 30));
        picture->setFileLink(fileLink);
        ReportEngine engine(report);
        PreparedReport out;
        // A refused picture must not fail the report, so prepare has to return true for every case
        // in the table, good or bad.
        EXPECT_TRUE(engine.prepare(out));
        return out;
    }

    // A null image means either that no item is called Logo or that the item carries no picture.
    // The caller treats both as not drawn.
    static QImage pictureOf(const PreparedReport& out)
    {
        for (const PreparedPage& page : out.pages)
            for (const PreparedItem& item : page.items)
                if (item.objectName() == QLatin1String("Logo"))
                    return item.image();
        return {};
    }

    TempProgramFolder folder;
    QByteArray png;
    QString fifo;
};

// The missing file is the odd case: nothing is drawn, yet no note is written. When the same kind
// of path is loaded into a design, the next test expects the reason "dosya yok".
TEST_F(PictureFileTest, OnlyARegularFileWithinTheLimitIsDrawn)
{
    const struct {
        const char* name;
        QString link;
        bool drawn;
        QString why; // in the note; empty: no note
    } cases[] = {
        {"a good picture beside the program", QStringLiteral("logo/good.png"), true, {}},
        {"a good picture by its full path", folder.filePath(QStringLiteral("logo/good.png")), true, {}},
        {"a missing file, as a logo not put in place", QStringLiteral("logo/none.png"), false, {}},
        {"a FIFO", QStringLiteral("pipe"), false, QStringLiteral("düz bir dosya değil")},
        {"a link to a FIFO", QStringLiteral("link"), false, QStringLiteral("düz bir dosya değil")},
        {"a device without end", QStringLiteral("/dev/zero"), false, QStringLiteral("düz bir dosya değil")},
        {"a folder", QStringLiteral("logo"), false, QStringLiteral("düz bir dosya değil")},
        {"a file past the limit", QStringLiteral("big.png"), false, QStringLiteral("dosya 20 MB sınırından büyük")},
    };
    for (const auto& c : cases) {
        const PreparedReport out = prepareWith(c.link);
        EXPECT_EQ(!pictureOf(out).isNull(), c.drawn) << c.name;
        if (c.why.isEmpty()) {
            EXPECT_TRUE(out.notes.isEmpty()) << c.name << ": " << out.notes.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // Once, though the layout runs twice for the page count and reads the file in each.
        ASSERT_EQ(out.notes.size(), 1) << c.name;
        // front() needs an element, which is why the size above is asserted and not merely
        // expected.
        EXPECT_TRUE(out.notes.front().startsWith(QStringLiteral("Logo: "))) << c.name;
        EXPECT_TRUE(out.notes.front().contains(c.why)) << c.name << ": " << out.notes.front().toStdString();
    }
}

TEST_F(PictureFileTest, APictureLoadedIntoTheDesignKeepsToTheSameRules)
{
    const struct {
        const char* name;
        QString path;
        QString why; // empty: loaded
    } cases[] = {
        {"a good picture", folder.filePath(QStringLiteral("logo/good.png")), {}},
        {"a missing file", folder.filePath(QStringLiteral("none.png")), QStringLiteral("dosya yok")},
        {"a FIFO", fifo, QStringLiteral("düz bir dosya değil")},
        {"a link to a FIFO", folder.filePath(QStringLiteral("link")), QStringLiteral("düz bir dosya değil")},
        {"a device without end", QStringLiteral("/dev/zero"), QStringLiteral("düz bir dosya değil")},
        {"a file past the limit", folder.filePath(QStringLiteral("big.png")), QStringLiteral("dosya 20 MB sınırından büyük")},
    };
    for (const auto& c : cases) {
        // A new report for each case keeps the bytes of a picture loaded earlier from showing up
        // in the imageData check of a refused one.
        Report report;
        ReportBand* title = report.addBand(*report.addPage(NodeKind::ReportPage), BandKind::ReportTitle);
        auto* picture = static_cast<PictureObject*>(report.addObject(*title, NodeKind::Picture));
        QString why;
        EXPECT_EQ(picture->loadFile(c.path, &why), c.why.isEmpty()) << c.name;
        // The reason is compared whole here, not searched for as in a note. For a loaded picture
        // it must stay empty.
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_EQ(picture->imageData(), c.why.isEmpty() ? png : QByteArray()) << c.name;
    }
}

TEST_F(PictureFileTest, AFileOfTheLimitIsReadAndOneByteMoreIsNot)
{
    QByteArray data;
    QString why;
    folder.writeFile(QStringLiteral("grown.png"), QByteArray(100, 'x'));
    // The fourth argument replaces the limit, so 100 bytes can stand on both sides of it: refused
    // at 99, read at 100. The limit itself is therefore still allowed. The same data object serves
    // both calls, and the refused one must leave it empty.
    EXPECT_EQ(PictureFile::read(folder.filePath(QStringLiteral("grown.png")), &data, &why, 99),
              PictureFile::Outcome::Refused);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(PictureFile::read(folder.filePath(QStringLiteral("grown.png")), &data, &why, 100),
              PictureFile::Outcome::Read);
    EXPECT_EQ(data, QByteArray(100, 'x'));
}

} // namespace
} // namespace velmora::test
