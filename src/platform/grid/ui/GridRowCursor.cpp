/*
 * Carries a move of the table's current row to the dataset and a move of the dataset back to the
 * table. Both directions share m_following: it is set around the cursor's own moves, so the echo
 * of one is not taken for a new one. A move the dataset refuses is undone by a queued follow(),
 * which puts the table back on the dataset's record. Table rows count from 0 and may differ from
 * data rows, while record numbers count from 1.
 */
#include "platform/grid/ui/GridRowCursor.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridTable.h"

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <utility>

namespace velmora {

GridRowCursor::GridRowCursor(GridTable& table, QObject& context, std::function<void()> moved,
                             std::function<void(const QString&)> failed)
    : m_table(table)
    , m_context(context)
    , m_moved(std::move(moved))
    , m_failed(std::move(failed))
{
}

void GridRowCursor::setDataSet(DataSet* dataSet, GridModel* model)
{
    // Neither pointer is owned. The view passes nulls here before it deletes its model.
    m_dataSet = dataSet;
    m_model = model;
}

void GridRowCursor::followLater()
{
    // Queued, so the table finishes its own change of current row before it is moved back. The
    // call is dropped if the context is destroyed first.
    QMetaObject::invokeMethod(&m_context, [this] { follow(); }, Qt::QueuedConnection);
}

bool GridRowCursor::appendAndEdit(QKeyEvent* typed)
{
    // An open editor's value must reach its own row before the append changes the current record.
    m_table.finishEditing();
    try {
        m_dataSet->append();
    } catch (const AppError& e) {
        m_failed(e.message());
        return false;
    } catch (const SilentAbort&) {
        return false;
    }
    const int row = m_model->insertingRow();
    if (row < 0)
        return false;
    // The first visible column that can be edited, else the first visible one.
    QHeaderView* header = m_table.horizontalHeader();
    int column = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // Walks in screen order, since titles can be dragged. With the first title hidden, the
        // second read-only and the third editable, column takes the second and then the third.
        if (column < 0)
            column = logical;
        if (m_model->flags(m_model->index(row, logical)) & Qt::ItemIsEditable) {
            column = logical;
            break;
        }
    }
    // With every column hidden there is nothing to edit, but the row was appended, so this is
    // still a success.
    if (column < 0)
        return true;
    const QModelIndex cell = m_model->index(row, column);
    m_table.setFocus();
    m_following = true;
    m_table.setCurrentIndex(cell);
    m_following = false;
    m_table.scrollTo(cell);
    m_table.startEditing(cell, typed);
    return true;
}

bool GridRowCursor::post()
{
    try {
        m_dataSet->post();
        return true;
    } catch (const AppError& e) {
        m_failed(e.message());
        return false;
    } catch (const SilentAbort&) {
        return false; // refused without a message: the user has been told
    }
}

// True means the Esc was used up, even when the cancel failed or was refused.
bool GridRowCursor::cancelInsert()
{
    // The rows and the current row are as before the insert.
    if (!m_dataSet || !m_dataSet->isInserting())
        return false;
    try {
        m_dataSet->cancel();
    } catch (const AppError& e) {
        m_failed(e.message());
    } catch (const SilentAbort&) {
        return true; // a cancel hook refused it: the row stays
    }
    return true;
}

void GridRowCursor::tableMoved(const QModelIndex& current)
{
    if (m_following || !m_dataSet || !m_model || !current.isValid() || m_model->changingRows()
        || current.row() == m_model->insertingRow())
        return;
    // Posting may change the model's rows. A persistent index follows its row through that, or
    // turns invalid when the row goes, where a plain index would keep the old number.
    const QPersistentModelIndex target(current);
    if (m_dataSet->isEditingOrInserting()) {
        // Leaving the row being inserted or edited posts it; refused, the row stays current
        // with what was typed.
        m_following = true;
        const bool posted = post();
        m_following = false;
        if (!posted) {
            followLater();
            return;
        }
    }
    const int row = target.isValid() ? m_model->dataRow(target.row()) : -1;
    if (row < 0)
        return;
    m_following = true;
    bool moved = false;
    try {
        // Data row 4 is record 5. The dataset reports this move back through follow(), which
        // returns at once while m_following is set.
        m_dataSet->setRecNo(row + 1);
        moved = true;
    } catch (const AppError& e) {
        m_failed(e.message());
    } catch (const SilentAbort&) {
        moved = false; // a scroll hook refused the move
    }
    m_following = false;
    // The table already stands on the new row, so it has to be taken back.
    if (!moved)
        followLater();
    m_moved();
}

void GridRowCursor::follow()
{
    if (m_following || !m_model || !m_dataSet || !m_dataSet->isActive())
        return;
    // A row being inserted comes before the record number. Otherwise record 7 is data row 6, which
    // viewRow() turns into the table's row.
    int row = m_model->insertingRow();
    if (row < 0 && m_dataSet->recNo() >= 1)
        row = m_model->viewRow(m_dataSet->recNo() - 1);
    if (row < 0)
        return;
    m_following = true;
    const QModelIndex current = m_table.currentIndex();
    // Keeps the column the user was in, or takes the first when there was no current cell.
    m_table.setCurrentIndex(m_model->index(row, current.isValid() ? current.column() : 0));
    m_following = false;
    m_moved();
}

} // namespace velmora
