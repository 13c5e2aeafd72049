#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// Rows copied from a spreadsheet as its clipboard text: cells split at TAB, lines at CR LF,
// LF or CR. A cell that holds a TAB, a line break or a quote arrives in double quotes with its
// quotes doubled; such a cell is read whole. A quote that does not close right before a TAB,
// a line end or the end of the text is an ordinary character of its cell. Cells are kept
// whole, however long: the field they go into judges their length.
class PastedCells {
public:
    // The lines of text, each as its cells. A line end at the very end opens no further line;
    // an empty cell at the end of a line is not counted; an empty line is one empty cell.
    static QList<QStringList> lines(const QString& text);
};

} // namespace velmora
