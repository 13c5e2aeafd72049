#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// The first sheet of an .xlsx workbook as text: each cell as the file holds it (a string, or
// a number's or truth's stored text), rows and columns from the first; empty where a cell is
// missing. Reads the zip container itself (stored or deflated entries) with zlib. A file that
// is no workbook raises AppError naming it.
struct XlsxSheet {
    std::vector<QStringList> rows;
    int columnCount = 0;

    static XlsxSheet readFirstSheet(const QString& path);
};

} // namespace velmora
