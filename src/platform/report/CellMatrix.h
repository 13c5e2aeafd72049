#pragma once

#include "platform/report/PreparedReport.h"

#include <deque>
#include <vector>

namespace velmora::report {

// The text items of prepared pages as cells of one table, for the spreadsheet and CSV exports:
// a column for each left edge of the data bands' texts (of every text where no data band
// printed), a row for each top edge of a page, pages one below the other. Any other text goes
// in the column its left edge falls in (the first when it stands left of all), or, when
// another text holds that cell, in the next free one to the right; with none free the two
// texts share the cell, joined by a blank.
class CellMatrix {
public:
    explicit CellMatrix(const PreparedReport& report);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return static_cast<int>(m_lefts.size()); }
    // The item of a cell, nullptr when the cell is empty.
    const PreparedItem* at(int row, int column) const { return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    const PreparedItem* const* row(int row) const { return m_rows[static_cast<size_t>(row)].data(); }
    // The characters of the longest text in a column.
    int widestText(int column) const { return m_widest[static_cast<size_t>(column)]; }

    // A cell text that is a number as the report shows it ("1.312,50", "-12", "0,5" in the
    // regional separators; thousands in groups of three; no leading zeros): its value and its
    // decimals. Codes such as "0012", dates and mixed texts are not numbers.
    static bool parseNumber(const QString& text, double* value, int* decimals);

private:
    std::vector<double> m_lefts;
    std::vector<int> m_widest;
    std::vector<std::vector<const PreparedItem*>> m_rows;
    std::deque<PreparedItem> m_joined; // cells two texts share
};

} // namespace velmora::report
