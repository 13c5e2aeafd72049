#pragma once

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace velmora::report {

// Prepared pages as an RTF document: the text items as rows of a table (CellMatrix), columns
// as wide as their longest texts, bold and right-aligned texts as they print, a page break
// between pages; letters outside ASCII as Unicode escapes, so any word processor reads them.
class RtfExport {
public:
    static QByteArray toBytes(const PreparedReport& report);
    // Writes the file whole or not at all; AppError with the path when it cannot.
    static void write(const PreparedReport& report, const QString& path);
};

} // namespace velmora::report
