#include "platform/report/CharacterGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::report {

namespace {

int column(double x)
{
    return std::max(0, static_cast<int>(std::lround(x / CharacterGrid::kColumnWidth)));
}

// The row a top edge starts in; a pixel short of a row's top still starts in that row, as
// designs in millimetres land a hair above it.
int row(double y)
{
    return std::max(0, static_cast<int>(std::floor((y + 1) / CharacterGrid::kLineHeight)));
}

// A number of rows (a height) to the nearest whole row.
int rows(double height)
{
    return std::max(0, static_cast<int>(std::lround(height / CharacterGrid::kLineHeight)));
}

// Breaks a paragraph into lines of at most width characters, at blanks where it can.
QStringList wrap(const QString& paragraph, int width)
{
    QStringList out;
    QString rest = paragraph;
    while (rest.size() > width) {
        int cut = static_cast<int>(rest.lastIndexOf(QLatin1Char(' '), width));
        if (cut <= 0)
            cut = width;
        out << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    out << rest;
    return out;
}

class Grid {
public:
    void put(int r, int c, const QString& text)
    {
        if (text.isEmpty())
            return;
        if (m_lines.size() <= r)
            m_lines.resize(r + 1);
        QString& line = m_lines[r];
        if (line.size() < c + text.size())
            line = line.leftJustified(c + static_cast<int>(text.size()), QLatin1Char(' '));
        line.replace(c, text.size(), text);
    }

    QStringList take()
    {
        QStringList out;
        for (const QString& line : std::as_const(m_lines)) {
            qsizetype end = line.size();
            while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
                --end;
            out << line.left(end);
        }
        while (!out.isEmpty() && out.constLast().isEmpty())
            out.removeLast();
        return out;
    }

private:
    QStringList m_lines;
};

struct TextPlace {
    int row;
    int first; // columns [first, last)
    int last;
    double top;
};

void placeText(Grid& grid, const PreparedItem& item, bool cut, std::vector<TextPlace>* places)
{
    const int c0 = column(item.rect.left());
    const int r0 = row(item.rect.top());
    // From edge to edge: objects side by side share the column their edges round to, where a
    // width rounded on its own could overlap the next object or leave a column between them.
    const int width = std::max(1, column(item.rect.right()) - c0);
    const int height = std::max(1, rows(item.rect.height()));
    QStringList lines;
    for (const QString& paragraph : item.text.split(QLatin1Char('\n'))) {
        if (item.wordWrap())
            lines += wrap(paragraph, width);
        else
            lines << paragraph;
    }
    for (int i = 0; i < lines.size() && i < height; ++i) {
        QString text = lines.at(i);
        if (cut)
            text.truncate(width);
        int c = c0;
        if (item.alignment() & Qt::AlignRight)
            c += width - static_cast<int>(text.size());
        else if (item.alignment() & Qt::AlignHCenter)
            c += (width - static_cast<int>(text.size())) / 2;
        c = std::max(0, c);
        grid.put(r0 + i, c, text);
        places->push_back({r0 + i, c, c + static_cast<int>(text.size()), item.rect.top()});
    }
}

// Lines go on rows of their own, after the texts: a rule whose row holds text across its
// columns moves one row towards the side it stands on (above the texts that start below it,
// below those that start above it), and is left out where that row is taken as well.
void placeLine(Grid& grid, const PreparedItem& item, const std::vector<TextPlace>& texts)
{
    // Which texts stand on a row across columns [c, c + length): starting above the line or below it.
    const auto textsOn = [&](int r, int c, int length, bool* above, bool* below) {
        for (const TextPlace& t : texts) {
            if (t.row == r && t.first < c + length && c < t.last)
                (t.top >= item.rect.normalized().top() ? *below : *above) = true;
        }
        return *above || *below;
    };
    const QRectF r = item.rect.normalized();
    if (r.height() >= CharacterGrid::kLineHeight / 2) {
        const int c = column(r.left());
        for (int rr = row(r.top()); rr < std::max(row(r.top()) + 1, row(r.bottom())); ++rr) {
            bool aboveHere = false;
            bool belowHere = false;
            if (!textsOn(rr, c, 1, &aboveHere, &belowHere))
                grid.put(rr, c, QStringLiteral("|"));
        }
        return;
    }
    const int c0 = column(r.left());
    const int length = std::max(1, column(r.right()) - c0);
    int target = row(r.top());
    bool above = false;
    bool below = false;
    if (textsOn(target, c0, length, &above, &below)) {
        if (above == below)
            return;
        target += below ? -1 : 1;
        bool aboveThere = false;
        bool belowThere = false;
        if (target < 0 || textsOn(target, c0, length, &aboveThere, &belowThere))
            return;
    }
    grid.put(target, c0, QString(length, QLatin1Char('-')));
}

} // namespace

QStringList CharacterGrid::lines(const PreparedPage& page, const Options& options)
{
    Grid grid;
    std::vector<TextPlace> texts;
    for (const PreparedItem& item : page.items) {
        if (item.kind() == PreparedItem::Kind::Text)
            placeText(grid, item, options.cutToWidth, &texts);
    }
    if (options.drawLines) {
        for (const PreparedItem& item : page.items) {
            if (item.kind() == PreparedItem::Kind::Line)
                placeLine(grid, item, texts);
        }
    }
    return grid.take();
}

QList<QStringList> CharacterGrid::pages(const PreparedReport& report)
{
    QList<QStringList> out;
    for (const PreparedPage& page : report.pages)
        out << lines(page);
    return out;
}

} // namespace velmora::report
