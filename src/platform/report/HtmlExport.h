#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>
#include <QStringList>

namespace velmora::report {

// Prepared pages as one HTML file: a fixed-width section a page, every item placed absolutely
// in report pixels in the order it prints, pictures as PNG files beside the page ("<name>_1.png",
// ...). A report prepared as one long page gives one section.
class HtmlExport {
public:
    // The page's text; picture file names come from pictureName(n) for the n-th picture.
    static QString toHtml(const PreparedReport& report, const QString& title, const QStringList& pictureNames = {});
    // Writes the pictures and the page; AppError naming the file when one cannot be written (the
    // files written before it are removed). Returns every file written, the page first.
    static QStringList write(const PreparedReport& report, const QString& path, const QString& title = QString());
};

} // namespace velmora::report
