#pragma once

#include "platform/dataset/DataRow.h"

#include <QVariantList>
#include <vector>

namespace velmora {

class DataField;

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// Whether the row's values of the fields are the values: NULL matches NULL only; text compares
// as the options say (LocateOption), other values after conversion to the field's kind.
bool rowMatches(const DataRow& row, const std::vector<const DataField*>& fields, const QVariantList& values,
                int options);

} // namespace velmora
