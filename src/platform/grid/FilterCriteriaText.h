#pragma once

#include "platform/grid/FilterCriteria.h"

#include <QString>
#include <optional>

namespace velmora {

// A grid filter as one line of text, so a saved layout can carry it: JSON with each value's
// type kept (text, whole number, number, date, date-time, time, truth, null, range), so a
// restored filter writes the same SQL as the one saved.
QString filterCriteriaToText(const FilterCriteria& criteria);
// Reads a text written by filterCriteriaToText; none for any other text.
std::optional<FilterCriteria> filterCriteriaFromText(const QString& text);

} // namespace velmora
