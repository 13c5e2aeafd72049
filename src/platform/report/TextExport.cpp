/*
 * Turns prepared pages into lines of text and encodes them for a file. Each page is laid out on
 * the character grid, and the lines of all pages are gathered before blank columns are removed,
 * because a column may go only if no page uses it. write() builds on toBytes(), which builds on
 * lines().
 */
#include "platform/report/TextExport.h"

#include "platform/CodePage.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/ExportFile.h"

#include <vector>

namespace velmora::report {

namespace {

// Columns blank on every line of the report go, so a column stands at one place on every page.
QStringList withoutEmptyColumns(const QStringList& lines)
{
    qsizetype width = 0;
    for (const QString& line : lines)
        width = std::max(width, line.size());
    std::vector<bool> used(static_cast<size_t>(width), false);
    for (const QString& line : lines) {
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (line.at(c) != QLatin1Char(' '))
                used[static_cast<size_t>(c)] = true;
        }
    }
    // Keep used columns and the first blank column after each used one.
    std::vector<bool> keep(used.size(), false);
    // For "ab   c" and "a    d" the used columns are 0, 1 and 5; column 2 is kept as the gap,
    // giving "ab c" and "a  d".
    for (size_t c = 0; c < used.size(); ++c)
        keep[c] = used[c] || (c > 0 && used[c - 1]);
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        QString kept;
        kept.reserve(line.size());
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (keep[static_cast<size_t>(c)])
                kept += line.at(c);
        }
        // Trailing blanks are cut only after the columns are picked, so they cannot shift any
        // text.
        while (kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        out << kept;
    }
    return out;
}

} // namespace

QStringList TextExport::lines(const PreparedReport& report)
{
    CharacterGrid::Options options;
    options.cutToWidth = false;
    options.drawLines = false;
    QStringList all;
    for (const PreparedPage& page : report.pages)
        all += CharacterGrid::lines(page, options);
    all.removeAll(QString());
    return withoutEmptyColumns(all);
}

QByteArray TextExport::toBytes(const PreparedReport& report)
{
    const QStringList all = lines(report);
    // The last line gets a line end as well, while a report without lines gives an empty string
    // instead of a lone line break.
    return CodePage::fromUnicode(all.isEmpty() ? QString() : all.join(QLatin1String("\r\n")) + QLatin1String("\r\n"),
                                 CodePage::Ansi);
}

void TextExport::write(const PreparedReport& report, const QString& path)
{
    ExportFile::write(path, toBytes(report));
}

} // namespace velmora::report
