#pragma once

#include "platform/dataset/PagedStatements.h"

#include <QStringList>
#include <vector>

namespace velmora {

// The columns to put between an order and the key columns that complete it, so that an index
// reads every row in the completed order: the rest of an index whose first columns are the
// order's, up to a key column (an index holds its table's key after its own columns, so the
// key completes it), from the index with the fewest such columns. None where no index begins
// with the order's columns, where the order's terms run in different directions (one index
// read one way serves only one direction) or where the order already holds a key column.
// A page of a sort by a column with many equal values then reads a page of the index, not
// every row of the first value sorted by the key.
QStringList indexTieBreak(const QList<SortTerm>& order, const std::vector<QStringList>& indexes, const QStringList& keys);

} // namespace velmora
