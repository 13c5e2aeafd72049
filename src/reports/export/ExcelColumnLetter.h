#pragma once

#include <QString>

namespace velmora {

// The column name of the n-th column (1 is "A") as the Excel header block names it: up to
// two letters, so 0 and less give "A" and 703 and more give "ZZ".
QString ExcelColumnLetter(int n);

} // namespace velmora
