/*
 * Renders each prepared page at the given resolution, encodes it as JPEG in memory and only then
 * writes the file, so a failed encoding leaves no partial file. A report without pages writes
 * nothing and returns an empty list.
 */
#include "platform/report/ImageExport.h"

#include "platform/Errors.h"
#include "platform/report/ExportFile.h"
#include "platform/report/ReportPainter.h"

#include <QBuffer>
#include <QFileInfo>

namespace velmora::report {

QStringList ImageExport::write(const PreparedReport& report, const QString& path, double dpi, int quality)
{
    QStringList written;
    // Used for the second page onwards; the first keeps the path as given, even without an
    // extension. The data is JPEG whatever the extension says.
    const QString extension = QFileInfo(path).suffix().isEmpty() ? QStringLiteral("jpg") : QFileInfo(path).suffix();
    try {
        for (size_t p = 0; p < report.pages.size(); ++p) {
            const QString file = p == 0 ? path : ExportFile::sibling(path, QStringLiteral("_%1").arg(p + 1), extension);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!ReportPainter::renderPage(report.pages[p], dpi).save(&buffer, "JPG", quality))
                throw AppError(QStringLiteral("Sayfa resmi oluşturulamadı: %1").arg(file));
            ExportFile::write(file, bytes);
            written << file;
        }
    } catch (const AppError&) {
        ExportFile::removeAll(written);
        throw;
    }
    return written;
}

} // namespace velmora::report
