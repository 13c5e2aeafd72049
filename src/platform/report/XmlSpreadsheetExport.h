#pragma once

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace velmora::report {

// Prepared pages as an XML spreadsheet (the workbook format of the 2003 office suites): one
// sheet, each text item in the cell of its left and top edges (CellMatrix), numbers as numbers
// with their decimals shown, bold and right-aligned texts as they print.
class XmlSpreadsheetExport {
public:
    static QByteArray toBytes(const PreparedReport& report);
    // Writes the file whole or not at all; AppError with the path when it cannot.
    static void write(const PreparedReport& report, const QString& path);
};

} // namespace velmora::report
