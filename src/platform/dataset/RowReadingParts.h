#pragma once

#include "platform/dataset/DataRow.h"

#include <QVariant>
#include <QVector>
#include <functional>

namespace velmora {

class DataSetCommand;
class DataSetFields;
class DataSetObservers;
class RowStore;

// What a dataset's ways of reading its rows (in pages, in batches) work on: the fields the
// result binds, the command that reads it, the rows it fills, the observers told of counts and
// failures, and how a result row becomes a dataset row (values converted, calculated fields).
struct RowReadingParts {
    using MakeRow = std::function<DataRow(const QVector<QVariant>&)>;
    DataSetFields& fields;
    DataSetCommand& command;
    RowStore& rows;
    const DataSetObservers& observers;
    MakeRow makeRow;
};

} // namespace velmora
