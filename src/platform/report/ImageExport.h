#pragma once

#include "platform/report/PreparedReport.h"

#include <QStringList>

namespace velmora::report {

// Prepared pages as JPEG pictures, one a page: the first under the path given, the next ones
// beside it with "_2", "_3", ... before the extension. Every file is written whole; when one
// cannot be written the ones before it are removed and AppError names it.
class ImageExport {
public:
    static QStringList write(const PreparedReport& report, const QString& path, double dpi = 96, int quality = 90);
};

} // namespace velmora::report
