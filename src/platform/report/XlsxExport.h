#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>

namespace velmora::report {

// Prepared pages as an .xlsx workbook of one sheet: each text item in its cell (CellMatrix:
// columns from the data bands), numbers as numbers in their object's display format, bold and
// right-aligned texts as they print, each column as wide as its widest text.
class XlsxExport {
public:
    static void write(const PreparedReport& report, const QString& path);
};

} // namespace velmora::report
