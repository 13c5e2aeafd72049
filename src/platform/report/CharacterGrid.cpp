#include "platform/report/CharacterGrid.h"

#include <algorithm>
#include <cmath>

namespace velmora::report {

namespace {

int column(double x)
{
    return std::max(0, static_cast<int>(std::lround(x / CharacterGrid::kColumnWidth)));
}

int row(double y)
{
    return std::max(0, static_cast<int>(std::lround(y / CharacterGrid::kLineHeight)));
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

void placeText(Grid& grid, const PreparedItem& item, bool cut)
{
    const int c0 = column(item.rect.left());
    const int r0 = row(item.rect.top());
    const int width = std::max(1, column(item.rect.width()));
    const int height = std::max(1, row(item.rect.height()));
    QStringList lines;
    for (const QString& paragraph : item.text.split(QLatin1Char('\n'))) {
        if (item.wordWrap)
            lines += wrap(paragraph, width);
        else
            lines << paragraph;
    }
    for (int i = 0; i < lines.size() && i < height; ++i) {
        QString text = lines.at(i);
        if (cut)
            text.truncate(width);
        int c = c0;
        if (item.alignment & Qt::AlignRight)
            c += width - static_cast<int>(text.size());
        else if (item.alignment & Qt::AlignHCenter)
            c += (width - static_cast<int>(text.size())) / 2;
        c = std::max(0, c);
        grid.put(r0 + i, c, text);
    }
}

void placeLine(Grid& grid, const PreparedItem& item)
{
    const QRectF r = item.rect.normalized();
    if (r.height() < CharacterGrid::kLineHeight / 2) {
        const int c0 = column(r.left());
        const int length = std::max(1, column(r.right()) - c0);
        grid.put(row(r.top()), c0, QString(length, QLatin1Char('-')));
    } else {
        for (int rr = row(r.top()); rr < std::max(row(r.top()) + 1, row(r.bottom())); ++rr)
            grid.put(rr, column(r.left()), QStringLiteral("|"));
    }
}

} // namespace

QStringList CharacterGrid::lines(const PreparedPage& page, const Options& options)
{
    Grid grid;
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Text)
            placeText(grid, item, options.cutToWidth);
        else if (item.kind == PreparedItem::Kind::Line && options.drawLines)
            placeLine(grid, item);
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
