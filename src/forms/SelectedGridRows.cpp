/*
 * Turns a grid's selection into dataset row numbers, mapping each view row through the grid model
 * and falling back to the dataset's cursor.
 */
#include "forms/SelectedGridRows.h"

#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridModel.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace velmora {

QList<int> SelectedGridRows(const ListGridView& view)
{
    QList<int> rows;
    QTableView* table = view.table();
    const auto* model = table ? qobject_cast<const GridModel*>(table->model()) : nullptr;
    if (model && table->selectionModel()) {
        for (const QItemSelectionRange& range : table->selectionModel()->selection()) {
            for (int viewRow = range.top(); viewRow <= range.bottom(); ++viewRow) {
                const int row = model->dataRow(viewRow);
                // A negative row is left out, and a row met again in a second range is not added
                // twice.
                if (row >= 0 && !rows.contains(row))
                    rows << row;
            }
        }
    }
    const DataSet* dataSet = view.dataSet();
    // recNo counts from 1 and the rows from 0, so record 1 gives row 0.
    if (rows.isEmpty() && dataSet && dataSet->isActive() && !dataSet->isEmpty())
        rows << dataSet->recNo() - 1;
    return rows;
}

} // namespace velmora
