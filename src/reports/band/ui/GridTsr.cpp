/*
 * Reduces a grid's columns, in their order, to field, width and caption, and passes them with the
 * grid's dataset to the overload for LayoutColumn lists.
 */
#include "reports/band/ui/GridTsr.h"

#include "platform/grid/ui/GridView.h"
#include "reports/band/DesignFiles.h"

namespace velmora {

void CreateTsrFromGrid(const GridView& AGrid, const QString& AFileName, const QString& ATitle)
{
    std::vector<LayoutColumn> columns;
    for (const GridColumn& column : AGrid.columns())
        columns.push_back({column.fieldName, column.width, column.caption});
    CreateTsrFromGrid(columns, AGrid.dataSet(), AFileName, ATitle);
}

} // namespace velmora
