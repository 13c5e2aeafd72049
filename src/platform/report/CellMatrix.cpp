#include "platform/report/CellMatrix.h"

#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::report {

namespace {

// Edges within half a pixel are one edge.
long edge(double v)
{
    return std::lround(v * 2);
}

bool isTextCell(const PreparedItem& item)
{
    return item.kind == PreparedItem::Kind::Text && !item.text.trimmed().isEmpty();
}

} // namespace

CellMatrix::CellMatrix(const PreparedReport& report)
{
    std::map<long, double> widths; // left edge -> widest item starting there
    for (const PreparedPage& page : report.pages) {
        for (const PreparedItem& item : page.items) {
            if (isTextCell(item)) {
                double& w = widths[edge(item.rect.left())];
                w = std::max(w, item.rect.width());
            }
        }
    }
    std::map<long, int> columnOf;
    for (const auto& [left, width] : widths) {
        columnOf[left] = static_cast<int>(m_lefts.size());
        m_lefts.push_back(left / 2.0);
        m_widths.push_back(width);
    }
    for (size_t c = 0; c + 1 < m_lefts.size(); ++c)
        m_widths[c] = m_lefts[c + 1] - m_lefts[c];

    for (const PreparedPage& page : report.pages) {
        std::map<long, std::vector<const PreparedItem*>> rows;
        for (const PreparedItem& item : page.items) {
            if (!isTextCell(item))
                continue;
            auto& row = rows[edge(item.rect.top())];
            if (row.empty())
                row.assign(m_lefts.size(), nullptr);
            const int column = columnOf[edge(item.rect.left())];
            // Two texts on one cell: the later one is drawn over the earlier one, so it stays.
            row[static_cast<size_t>(column)] = &item;
        }
        for (auto& [top, row] : rows)
            m_rows.push_back(std::move(row));
    }
}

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
