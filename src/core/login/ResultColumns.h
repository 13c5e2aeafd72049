#pragma once

#include "platform/dataset/DataConnection.h"

#include <QString>
#include <QVariant>

namespace velmora {

// The value of a column (by name, any case) in the first row of a result; NULL when the
// result has no rows or no such column.
QVariant FirstRowValue(const QueryResult& result, const QString& column);

} // namespace velmora
