#pragma once

#include "platform/grid/GridColumn.h"

#include <QStringList>
#include <vector>

namespace velmora {

class DataSet;

// A grid's columns as they are laid out, read without its widget (a report design generated
// from a list): its data, its columns in their order and its grouped fields.
class GridColumnLayout {
public:
    virtual DataSet* dataSet() const = 0;
    virtual const std::vector<GridColumn>& columns() const = 0;
    // The fields of the grouped columns, in the order of their levels.
    virtual QStringList groupedFields() const = 0;

protected:
    ~GridColumnLayout() = default;
};

} // namespace velmora
