#pragma once

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace velmora::report {

// Prepared pages as CSV: the cells of CellMatrix, ";" between them, CR LF between rows, code
// page 1254. A value is quoted (quotes doubled) only when it holds ";", a quote or a line break;
// a text an office program would read as a formula gets "'" before it (SpreadsheetText).
class CsvExport {
public:
    static QByteArray toBytes(const PreparedReport& report);
    static void write(const PreparedReport& report, const QString& path);
    static QString field(const QString& text);
};

} // namespace velmora::report
