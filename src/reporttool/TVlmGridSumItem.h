#pragma once

#include <QString>

namespace velmora {

// One summary of a report grid column: kind 0 none, 1 sum, 2 minimum, 3 maximum, 4 count,
// 5 average; position 0 footer, 1 group footer, 2 group row.
struct TVlmGridSumItem {
    QString ColumnName;
    QString Format;
    int Kind = 0;
    int Position = 0;

    static TVlmGridSumItem CreateItem(const QString& AColumnName, const QString& AFormat, int AKind, int APosition)
    {
        return {AColumnName, AFormat, AKind, APosition};
    }
    bool operator==(const TVlmGridSumItem&) const = default;
};

} // namespace velmora
