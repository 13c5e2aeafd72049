#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Where paged printing writes its lines: each with its style. A line that ends in FF ends
// its page.
class PagedLineSink {
public:
    virtual ~PagedLineSink() = default;
    virtual void writeLine(const QString& text, bool bold, int pointSize) = 0;
};

// The report's lines page by page: a line of blanks and dashes makes it and the line before
// it the page heading, repeated on every later page; each page of linesPerPage lines (that
// many less 3 after the first) ends with " ___________" and " Sayfa : <n>"; the last page is
// padded so its footer stands at the same height. A report without such a line prints
// without pages.
void PrintTextPaged(const QStringList& lines, int linesPerPage, int fontSize, PagedLineSink& sink);

// The number in the lines edit (75 when it is not a number); in landscape scaled to the
// short side of the paper.
int LinesPerPage(const QString& linesText, bool landscape);

} // namespace velmora
