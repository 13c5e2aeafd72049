#pragma once

#include "platform/dataset/DataConnection.h"

#include <QVariant>
#include <QVector>
#include <memory>

namespace velmora {

class DataSet;

// A dataset's visible rows read once in order, for a writer that walks every row (an export).
// Where the dataset reads in pages and nothing was posted, inserted or removed here since the
// read, the rows come from one statement of the pages' order, stepped to its end beside the
// dataset (values converted by the fields, calculated and look-up fields filled, as a page's
// rows are), so that no page is read into the dataset and none of its pages is dropped. A row
// the dataset holds in memory (a page read, the row being edited) is taken from there, as the
// grid shows it; a row gone from the database meanwhile is empty, as a page shows it.
// Elsewhere every row is the dataset's own.
class ForwardRows {
public:
    explicit ForwardRows(const DataSet& dataSet);
    ~ForwardRows();
    ForwardRows(const ForwardRows&) = delete;
    ForwardRows& operator=(const ForwardRows&) = delete;

    // The values of the visible row at `row`, every field in order; empty values outside the
    // rows. Rows asked in ascending order are read forwards; an earlier one is the dataset's.
    // The reference holds until the next call.
    const QVector<QVariant>& values(int row);
    // True where the rows not in memory come from the forward statement.
    bool forward() const { return m_cursor != nullptr; }

private:
    bool startCursor();
    const QVector<QVariant>& fromDataSet(int row);

    const DataSet& m_dataSet;
    std::unique_ptr<RowCursor> m_cursor;
    int m_next = 0;        // the position of the cursor's next row
    bool m_ended = false;  // the cursor has no more rows
    QVector<QVariant> m_source;
    QVector<QVariant> m_values;
};

} // namespace velmora
