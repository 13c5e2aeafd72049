#pragma once

// Short builders of a grid filter's criteria for the tables of cases.

#include "core/datamodule/GridFilterSql.h"

#include <utility>
#include <vector>

namespace velmora::test {

inline FilterCriteriaItem crit(const QString& field, const QString& op, const QVariant& value, bool expression = false)
{
    return FilterCriteriaItem::of(FilterCriterion{field, op, expression, value});
}

inline FilterCriteriaItem list(FilterListOperator op, std::vector<FilterCriteriaItem> items)
{
    return FilterCriteriaItem::of(FilterCriteriaList{op, std::move(items)});
}

inline FilterCriteria root(FilterListOperator op, std::vector<FilterCriteriaItem> items)
{
    FilterCriteria criteria;
    criteria.root = FilterCriteriaList{op, std::move(items)};
    return criteria;
}

// One condition under the criteria's own root.
inline FilterCriteria single(const QString& field, const QString& op, const QVariant& value)
{
    FilterCriteria criteria;
    criteria.root.items.push_back(crit(field, op, value));
    return criteria;
}

} // namespace velmora::test
