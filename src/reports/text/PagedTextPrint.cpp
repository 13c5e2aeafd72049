/*
 * Writes lines to a sink in pages, each closed by a footer and page number, and repeats the column
 * heading on the next page. The heading is learnt from the text: a dashed rule and the line above
 * it. Until one has passed, no page is broken.
 */
#include "reports/text/PagedTextPrint.h"

namespace velmora {

namespace {

// Blanks and the rule character only, at least one of each.
bool isRule(const QString& line, QChar rule)
{
    bool blank = false;
    bool ruled = false;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            blank = true;
        else if (c == rule)
            ruled = true;
        else
            return false;
    }
    return blank && ruled;
}

const QString kFooterRule = QStringLiteral(" ___________");

QString pageNumberLine(int page)
{
    return QStringLiteral(" Sayfa : %1").arg(page);
}

} // namespace

int LinesPerPage(const QString& linesText, bool landscape)
{
    bool ok = false;
    int lines = linesText.trimmed().toInt(&ok);
    if (!ok)
        lines = 75;
    // Multiplying first keeps the integer division exact enough: 75 lines give 53 in landscape.
    return landscape ? lines * 210 / 297 : lines;
}

void PrintTextPaged(const QStringList& lines, int linesPerPage, int fontSize, PagedLineSink& sink)
{
    bool bold = true;
    int size = fontSize;
    int n = linesPerPage;
    bool headingSet = false;
    QString heading1;
    QString heading2;
    const int count = int(lines.size());
    for (int i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        // n can fall to zero or below after the first break, so it is tested before the modulo.
        if (headingSet && n > 0 && i != 0 && i % n == 0) {
            sink.writeLine(QString(), bold, size);
            bold = true;
            sink.writeLine(kFooterRule, bold, size);
            // With n at 75, the break at i = 75 closes page 1; character 12 is the form feed.
            sink.writeLine(pageNumberLine((i - 1) / n + 1) + QLatin1Char(' ') + QChar(12), bold, size);
            if (i != count - 1) {
                for (int k = 0; k < 3; ++k)
                    sink.writeLine(QString(), bold, size);
                sink.writeLine(heading1, bold, size);
                sink.writeLine(heading2, bold, size);
            }
            bold = false;
            size = fontSize;
            n = linesPerPage - 3;
        }
        if (headingSet && isRule(line, QLatin1Char('=')))
            bold = true; // the totals under a double rule
        sink.writeLine(line, bold, size);
        if (isRule(line, QLatin1Char('-'))) {
            heading1 = i > 0 ? lines.at(i - 1) : QString();
            heading2 = line;
            headingSet = true;
            bold = false;
            size = fontSize;
        }
    }
    // Pads the last page down to its footer: 100 lines with n at 72 leave 28, so 42 blanks follow.
    // A nearly full page gets no footer.
    if (headingSet && n > 0 && count % n < n - 3) {
        for (int k = count % n; k < n - 2; ++k)
            sink.writeLine(QString(), bold, size);
        sink.writeLine(kFooterRule, bold, size);
        sink.writeLine(pageNumberLine((count - 1) / n + 1), bold, size);
    }
}

} // namespace velmora
