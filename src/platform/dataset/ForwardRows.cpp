/*
 * Serves a dataset's rows to one ascending walk. Each request first moves the forward cursor up to
 * the asked row, then chooses between the dataset's own copy and the cursor's row; without a
 * cursor, or for a row already passed, the dataset answers alone.
 */
#include "platform/dataset/ForwardRows.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetCommand.h"
#include "platform/dataset/FieldBuffer.h"
#include "platform/dataset/PagedReading.h"
#include "platform/dataset/RowStore.h"

namespace velmora {

ForwardRows::ForwardRows(const DataSet& dataSet) : m_dataSet(dataSet)
{
    if (!startCursor())
        m_cursor.reset();
}

ForwardRows::~ForwardRows() = default;

bool ForwardRows::startCursor()
{
    const DataSet& d = m_dataSet;
    // Cursor rows are matched to visible rows by position alone, so the pages must still stand as
    // they were read.
    if (!d.isActive() || !d.m_rows->paged() || !d.m_rows->pages().asRead())
        return false;
    const PagedStatements* writer = d.statements();
    const int count = d.recordCount();
    if (!writer || count <= 0)
        return false;
    // The pages' own statement over every row the list counts: the same rows in the same order.
    const auto [sql, values] = d.m_command->bound(writer->pageStatement(d.commandText(), d.m_pages->orderKeys(), 0, count, false));
    m_cursor = d.m_command->connection().readForward(sql, values);
    return m_cursor != nullptr;
}

const QVector<QVariant>& ForwardRows::values(int row)
{
    const DataSet& d = m_dataSet;
    if (!m_cursor || row < m_next)
        return fromDataSet(row);
    // The cursor steps even when the dataset supplies the row, or later rows would be shifted.
    // Asked for row 0 and then 3, it reads rows 1 to 3 and leaves m_next at 4.
    for (; m_next <= row; ++m_next) {
        if (!m_ended && !m_cursor->next(m_source))
            m_ended = true;
    }
    if (row >= d.recordCount() || d.m_rows->peek(row) || (row == d.m_rows->cursor() && d.isEditing()))
        return fromDataSet(row);
    if (m_ended) { // gone meanwhile
        m_values.fill(QVariant(), d.fieldCount());
        return m_values;
    }
    m_values = d.m_buffer->makeRow(m_source).values;
    return m_values;
}

const QVector<QVariant>& ForwardRows::fromDataSet(int row)
{
    const DataSet& d = m_dataSet;
    const int fields = d.fieldCount();
    if (row < 0 || row >= d.recordCount()) {
        m_values.fill(QVariant(), fields);
        return m_values;
    }
    // Tested before the stored row, so that values not yet posted are the ones given.
    if (row == d.m_rows->cursor() && d.isEditing())
        return d.m_buffer->values();
    if (!d.m_rows->paged())
        return d.m_rows->at(row).values;
    m_values.resize(fields);
    for (int f = 0; f < fields; ++f)
        m_values[f] = d.rowValue(row, f);
    return m_values;
}

} // namespace velmora
