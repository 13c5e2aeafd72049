#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace velmora {

// The filter a grid view hands its owner (filter row, column value lists, filter box). The
// grid never filters rows itself: the owner turns the tree into SQL.
enum class FilterListOperator { And, Or, AndNot, OrNot };

// One condition on a column. operatorText is the SQL operator ("=", "<>", "<", "<=", ">",
// ">=", "LIKE", "NOT LIKE", and "BETWEEN" or "NOT BETWEEN" for a range). A null test is an
// expression criterion: "=" for IS NULL, "<>" for IS NOT NULL. value is typed as the editor
// read it: a QString for typed text (only text takes the percent wildcard), a number, a
// QDate/QDateTime/QTime, a bool; a range holds a QVariantList of two values.
struct FilterCriterion {
    QString fieldName;
    QString operatorText;
    bool expression = false;
    QVariant value;

    bool isRange() const { return value.typeId() == QMetaType::QVariantList; }
    QVariant first() const { return isRange() ? value.toList().value(0) : value; }
    QVariant second() const { return isRange() ? value.toList().value(1) : QVariant(); }
};

struct FilterCriteriaItem;

// A criteria list: its items joined by its operator.
struct FilterCriteriaList {
    FilterListOperator op = FilterListOperator::And;
    std::vector<FilterCriteriaItem> items;
};

// An item: a nested list when isList, else a criterion.
struct FilterCriteriaItem {
    bool isList = false;
    FilterCriterion criterion;
    FilterCriteriaList list;

    static FilterCriteriaItem of(FilterCriterion criterion)
    {
        FilterCriteriaItem item;
        item.criterion = std::move(criterion);
        return item;
    }
    static FilterCriteriaItem of(FilterCriteriaList list)
    {
        FilterCriteriaItem item;
        item.isList = true;
        item.list = std::move(list);
        return item;
    }
};

// The whole filter: the root list, whether it is switched on, and the percent wildcard that
// ends a prefix search.
struct FilterCriteria {
    FilterCriteriaList root;
    bool active = true;
    QChar percentWildcard = QLatin1Char('%');

    bool isEmpty() const { return root.items.empty(); }
};

} // namespace velmora
