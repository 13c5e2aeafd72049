/*
 * Generates the report designs for address labels and envelopes as XML and puts them on disk for
 * the report runner. DirectoryDesign picks a Layout in millimetres by name, design() turns it into
 * a one-page report with a single address memo, and EnsureDirectoryDesign writes the bytes only
 * where no file exists or the generic one still stands. It has to run before the report does,
 * since the runner reads the file.
 */
#include "forms/directory/DirectoryDesigns.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"
#include "platform/report/Report.h"
#include "reports/band/BuiltInDesign.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace velmora {

namespace {

// Designs measure in pixels of 96 per inch, paper in millimetres.
QString px(double mm)
{
    // Rounded to a tenth of a pixel: 70 mm is 70 * 96 / 25.4 = 264.57, written as 264.6.
    return QString::number(std::round(mm * 96.0 / 25.4 * 10.0) / 10.0);
}

// Already escaped, because it is pasted into an XML attribute: quotes as entities and line ends as
// character references, since a parser turns raw line ends in an attribute into blanks.
const QString AddressText = QStringLiteral(
    "[frDB.&quot;ADISOYADI&quot;]&#13;&#10;[frDB.&quot;FIRMA&quot;]&#13;&#10;[frDB.&quot;ISADRES&quot;]&#13;&#10;"
    "[frDB.&quot;ISADRES2&quot;]&#13;&#10;[frDB.&quot;ISPKODU&quot;] [frDB.&quot;ISADRES3&quot;]");

struct Layout {
    double paperWidth, paperHeight, margin; // mm
    int columns;                            // labels side by side; 1 for an envelope
    double bandWidth, bandHeight;           // mm
    double left, top, width, height;        // the address, mm within the band
    bool newPage;
};

QByteArray design(const Layout& l)
{
    const QString page = QStringLiteral("  <TfrxReportPage Name=\"Page1\" PaperWidth=\"%1\" PaperHeight=\"%2\" "
                                        "LeftMargin=\"%3\" RightMargin=\"%3\" TopMargin=\"%3\" BottomMargin=\"%3\">\n")
                             .arg(l.paperWidth)
                             .arg(l.paperHeight)
                             .arg(l.margin);
    // Labels are the data band's columns, filled across then down.
    const QString band = QStringLiteral("   <TfrxMasterData Name=\"MasterData1\" Left=\"0\" Top=\"0\" Width=\"%1\" "
                                        "Height=\"%2\" DataSetName=\"frDB\"%3%4>\n")
                             .arg(px(l.bandWidth), px(l.bandHeight),
                                  l.columns > 1 ? QStringLiteral(" Columns=\"%1\" ColumnWidth=\"%2\" ColumnGap=\"0\"")
                                                      .arg(l.columns)
                                                      .arg(px(l.bandWidth))
                                                : QString(),
                                  l.newPage ? QStringLiteral(" StartNewPage=\"True\"") : QString());
    const QString memo = QStringLiteral("    <TfrxMemoView Name=\"Adres\" Left=\"%1\" Top=\"%2\" Width=\"%3\" "
                                        "Height=\"%4\" Font.Height=\"-13\" WordWrap=\"True\" Text=\"%5\"/>\n")
                             .arg(px(l.left), px(l.top), px(l.width), px(l.height), AddressText);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                           "<TfrxReport Version=\"5.1.5\" ReportOptions.Author=\"Velmora\">\n"
                           " <TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n")
            + page + band + memo + QStringLiteral("   </TfrxMasterData>\n  </TfrxReportPage>\n</TfrxReport>\n"))
        .toUtf8();
}

// The generic new design the runner saves for a missing one, left as saved: it holds no
// address, so it gives way to the directory's own.
bool isUntouchedGenericDesign(const QString& path)
{
    QFile file(path);
    // A file that cannot be read counts as edited and is left alone.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    report::Report generic;
    BuiltInDesign::build(generic);
    // Compared byte for byte with a freshly built one, so a single saved change makes the file the
    // user's own.
    return file.readAll() == generic.saveToBytes();
}

} // namespace

QByteArray DirectoryDesign(const QString& designName)
{
    // Three columns of 70 mm fill the 210 mm width and eight rows of 297 / 8 = 37.125 mm the
    // height, which is why the margin is 0.
    if (designName == u"Etiket")
        return design({210, 297, 0, 3, 70, 297.0 / 8, 5, 4, 60, 29, false});
    // The band is the paper less its margins, 220 - 2 * 10 = 200 by 110 - 2 * 10 = 90; the address
    // ends at 100 + 95 = 195, inside it.
    if (designName == u"KZarf")
        return design({220, 110, 10, 1, 200, 90, 100, 40, 95, 38, true});
    if (designName == u"BZarf")
        return design({324, 229, 10, 1, 304, 209, 160, 110, 130, 50, true});
    return QByteArray();
}

QString DirectoryDesignPath(const QString& designName)
{
    return programPath(QStringLiteral("FR3\\") + designName);
}

void EnsureDirectoryDesign(const QString& designName)
{
    const QByteArray bytes = DirectoryDesign(designName);
    // An unknown name has no built-in design and leaves the disk untouched.
    if (bytes.isEmpty())
        return;
    // The runner reads the design under its bare name, as the system stores it.
    const QString path = DirectoryDesignPath(designName);
    if (QFileInfo::exists(path) && !isUntouchedGenericDesign(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!FileWriter::replaceFile(path, bytes, true, &error))
        throw AppError(QStringLiteral("Tasarım dosyası yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), error));
}

} // namespace velmora
