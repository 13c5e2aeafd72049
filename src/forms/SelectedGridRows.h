#pragma once

#include <QList>

namespace velmora {

class ListGridView;

// The dataset rows (from 0) selected in a list grid, in the order they were selected, each
// once; the current row when nothing is selected, none for an empty list.
QList<int> SelectedGridRows(const ListGridView& view);

} // namespace velmora
