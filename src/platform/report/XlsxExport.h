#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>

namespace velmora::report {

// Prepared pages as an .xlsx workbook of one sheet: each text item in the cell of its left and
// top edges (CellMatrix), numbers as numbers with their decimals shown, bold and right-aligned
// texts as they print, columns as wide as the page gives them.
class XlsxExport {
public:
    static void write(const PreparedReport& report, const QString& path);
};

} // namespace velmora::report
