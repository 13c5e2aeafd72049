#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace velmora {

class DataSet;

// A summary of a column, numbered as layouts store it.
enum class SummaryKind { None = 0, Sum = 1, Min = 2, Max = 3, Count = 4, Average = 5 };

enum class SortDirection { None = 0, Ascending = 1, Descending = 2 };

// A column's editor as a layout names it: the class of its properties ("TcxDateEditProperties",
// ...; empty for a plain column) and their values; -1 where a number does not apply.
struct EditorProperties {
    QString className;
    QString keyFieldNames;
    QString listFieldNames;
    QString displayFormat;
    int kind = -1;      // a date editor's kind
    int alignment = -1; // 0 left, 1 right, 2 centre
};

// A check-box column's ticked and clear values as texts (empty: the Boolean's) and whether a
// null shows clear (else greyed).
struct CheckBoxValues {
    QString valueChecked;
    QString valueUnchecked;
    bool nullAsUnchecked = false;
};

// One column of a grid view, bound to a dataset field by name. Its position is its place in
// the view's column list.
struct GridColumn {
    QString fieldName;
    QString caption;
    int width = 80;
    bool visible = true;
    int groupIndex = -1;
    SortDirection sortOrder = SortDirection::None;
    int sortIndex = -1;
    QColor titleColor;               // invalid: the style's
    QColor titleBackground;          // invalid: the style's
    Qt::Alignment titleAlignment;    // none: the style's
    std::optional<QFont> titleFont;  // none: the view's
    QColor color;                    // cell background; lookup and calculated columns may differ
    SummaryKind footerKind = SummaryKind::None;
    QString footerFormat;
    SummaryKind groupFooterKind = SummaryKind::None;
    QString groupFooterFormat;
    SummaryKind groupKind = SummaryKind::None;
    QString groupFormat;
    // Kept for the report tool's layouts: the header hint (a lookup column's source table or
    // SELECT), the tag (1: a filter row placed in advance), and the editor's properties.
    QString alternateCaption;
    int tag = 0;
    EditorProperties properties;
    // A look-up column's list (its properties name the key and the shown field): the cell
    // editor offers its rows; null for none.
    const DataSet* lookupList = nullptr;
    // The cell editor's edit mask (see EditMask.h); empty for the editor of the value's type.
    QString editMask;
    // What a check-box column's values mean (see CheckBoxColumn.h).
    CheckBoxValues checkBox;
};

} // namespace velmora
