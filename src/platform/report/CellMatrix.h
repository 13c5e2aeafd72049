#pragma once

#include "platform/report/PreparedReport.h"

#include <vector>

namespace velmora::report {

// The text items of prepared pages as cells of one table, for the spreadsheet and CSV exports:
// a column for each left edge, a row for each top edge of a page, pages one below the other.
class CellMatrix {
public:
    explicit CellMatrix(const PreparedReport& report);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return static_cast<int>(m_lefts.size()); }
    // The item of a cell, nullptr when the cell is empty.
    const PreparedItem* at(int row, int column) const { return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    const PreparedItem* const* row(int row) const { return m_rows[static_cast<size_t>(row)].data(); }
    // Report pixels from a column's left edge to the next one's (the last: to its widest item).
    double columnWidth(int column) const { return m_widths[static_cast<size_t>(column)]; }

    // A cell text that is a number as the report shows it ("1.312,50", "-12", "0,5" in the
    // regional separators; thousands in groups of three; no leading zeros): its value and its
    // decimals. Codes such as "0012", dates and mixed texts are not numbers.
    static bool parseNumber(const QString& text, double* value, int* decimals);

private:
    std::vector<double> m_lefts;
    std::vector<double> m_widths;
    std::vector<std::vector<const PreparedItem*>> m_rows;
};

} // namespace velmora::report
