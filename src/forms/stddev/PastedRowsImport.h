#pragma once

#include "platform/grid/GridColumn.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmora {

class DataSet;

// Lines pasted from a spreadsheet, added one by one to a grid's dataset through the form's own
// add and save steps, with or without a heading line. A line that cannot be stored ends the
// import with its number (the error message, then SilentAbort); the lines saved before it
// stay and no pending row is left. It holds no widget.
class PastedRowsImport {
public:
    // data: the grid's dataset, opened when closed; columns: the grid's columns in their order.
    PastedRowsImport(DataSet& data, const std::vector<GridColumn>& columns);

    std::function<bool()> mayAdd;      // whether a row may be added now (the add action's state)
    std::function<void()> add;         // opens the new row; a refusal (no row) skips the line
    std::function<void()> save;        // stores the new row
    std::function<void()> afterFailed; // a line failed and its row was dropped
    std::function<void()> beforeError; // an error message is about to show
    std::function<void(int line, int count)> progress;

    // The lines, the first being headings when hasHeader; the number of rows saved. Headings
    // that name no field are asked about on each line; a No ends the import.
    int run(const QList<QStringList>& lines, bool hasHeader);

private:
    [[noreturn]] void stopAt(int line, const QString& reason, int saved);

    DataSet& m_data;
    const std::vector<GridColumn>& m_columns;
};

} // namespace velmora
