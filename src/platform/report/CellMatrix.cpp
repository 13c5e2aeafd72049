/*
 * Arranges a report's texts as a table in two passes: the first collects left edges as columns,
 * the second files each text under its top edge, page by page. Cells point at the report's own
 * items, except for joined ones held in m_joined, so the report must outlive the matrix.
 * parseNumber stands apart and reads a text by the current FormatSettings.
 */
#include "platform/report/CellMatrix.h"

#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace velmora::report {

namespace {

// Edges within half a pixel are one edge.
long edge(double v)
{
    // Counts in half pixels: 10.1 and 10.2 both give 20, while 10.3 gives 21.
    return std::lround(v * 2);
}

bool isTextCell(const PreparedItem& item)
{
    return item.kind() == PreparedItem::Kind::Text && !item.text.trimmed().isEmpty();
}

} // namespace

CellMatrix::CellMatrix(const PreparedReport& report)
{
    std::set<long> edges;
    std::set<long> allEdges;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedItem& item : page.items) {
            if (!isTextCell(item))
                continue;
            allEdges.insert(edge(item.rect.left()));
            if (item.dataBand())
                edges.insert(edge(item.rect.left()));
        }
    }
    for (const long left : edges.empty() ? allEdges : edges)
        m_lefts.push_back(static_cast<double>(left) / 2.0);
    m_widest.assign(m_lefts.size(), 0);
    const auto columnOf = [&](double left) {
        // Finds the first column beyond the edge and steps back one: with columns at 0, 50 and
        // 120, a left of 60 or of 50 lands in column 1.
        const auto after = std::upper_bound(m_lefts.begin(), m_lefts.end(), static_cast<double>(edge(left)) / 2.0);
        return after == m_lefts.begin() ? 0 : static_cast<size_t>(after - m_lefts.begin() - 1);
    };

    for (const PreparedPage& page : report.pages) {
        // The map is sorted by top edge, so rows come out downwards whatever the order of the
        // items.
        std::map<long, std::vector<const PreparedItem*>> rows;
        for (const PreparedItem& item : page.items) {
            if (!isTextCell(item))
                continue;
            auto& row = rows[edge(item.rect.top())];
            if (row.empty())
                row.assign(m_lefts.size(), nullptr);
            size_t column = columnOf(item.rect.left());
            while (column < row.size() && row[column])
                ++column;
            if (column == row.size()) {
                column = columnOf(item.rect.left());
                // The text is added to a copy, leaving the report unchanged. A deque keeps its
                // elements in place when it grows at the end, so cells already pointing into it
                // stay valid.
                m_joined.push_back(*row[column]);
                m_joined.back().text += QLatin1Char(' ') + item.text;
                row[column] = &m_joined.back();
            } else {
                row[column] = &item;
            }
            for (const QString& line : row[column]->text.split(QLatin1Char('\n')))
                m_widest[column] = std::max(m_widest[column], static_cast<int>(line.trimmed().size()));
        }
        for (auto& [top, row] : rows)
            m_rows.push_back(std::move(row));
    }
}

// Writes value and decimals only when it returns true.
bool CellMatrix::parseNumber(const QString& text, double* value, int* decimals)
{
    const FormatSettings& fs = FormatSettings::current();
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    QString digits;
    int groupDigits = 0;
    bool grouped = false;
    for (; i < t.size() && t.at(i) != fs.decimalSeparator; ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            ++groupDigits;
        } else if (c == fs.thousandSeparator && !digits.isEmpty() && (grouped ? groupDigits == 3 : groupDigits <= 3)) {
            grouped = true;
            groupDigits = 0;
        } else {
            return false;
        }
    }
    // Refuses a short last group such as "12.34" and a leading zero as in "0012", while "0" and
    // "0,5" pass.
    if (digits.isEmpty() || (grouped && groupDigits != 3) || (digits.size() > 1 && digits.front() == QLatin1Char('0')))
        return false;
    int places = 0;
    if (i < t.size()) {
        digits += QLatin1Char('.');
        for (++i; i < t.size(); ++i, ++places) {
            if (!t.at(i).isDigit() || t.at(i).unicode() >= 128)
                return false;
            digits += t.at(i);
        }
        if (places == 0)
            return false;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok)
        return false;
    *value = negative ? -v : v;
    *decimals = places;
    return true;
}

} // namespace velmora::report
