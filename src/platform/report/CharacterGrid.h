#pragma once

#include "platform/report/PreparedReport.h"

#include <QStringList>

namespace velmora::report {

// A dot-matrix page as lines of characters: 10 characters an inch and 6 lines an inch, so a
// column is 9.6 and a line 16 report pixels from the paper's top left corner. Raw printing
// sends these lines; the preview paints them in fixed pitch.
class CharacterGrid {
public:
    static constexpr double kColumnWidth = 9.6;
    static constexpr double kLineHeight = 16;
    // The baseline within a line.
    static constexpr double kBaseline = 12.5;

    struct Options {
        bool cutToWidth = true; // texts longer than their width are cut (else they run on)
        bool drawLines = true;  // line items as "-" and "|"
    };

    // Texts are placed on the row their top edge starts in and the column nearest their left
    // edge, aligned in their width (in characters) and cut to it, wrapped when they wrap and cut
    // to their height; horizontal lines become "-" on a row of their own, vertical ones "|",
    // never over text. Lines carry no trailing blanks; empty lines at the end are dropped.
    static QStringList lines(const PreparedPage& page) { return lines(page, Options()); }
    static QStringList lines(const PreparedPage& page, const Options& options);
    // Lines of every page; a page's lines as lines() gives them.
    static QList<QStringList> pages(const PreparedReport& report);

    // Calls draw(character, column, baseline y) for every character of the page's lines but
    // blanks: a device draws them one by one, so the pitch stays exact whatever its font's
    // advance.
    template <typename Draw>
    static void forEachCharacter(const PreparedPage& page, Draw&& draw)
    {
        const QStringList rows = lines(page);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString& row = rows.at(r);
            const double y = double(r) * kLineHeight + kBaseline;
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (row.at(c) != QLatin1Char(' '))
                    draw(row.at(c), int(c), y);
            }
        }
    }
};

} // namespace velmora::report
