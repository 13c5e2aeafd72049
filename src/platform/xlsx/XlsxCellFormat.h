#pragma once

#include <QColor>
#include <QString>

namespace velmora {

// The look of a cell: what a workbook turns into one shared cell format. Unset members
// (empty name, size 0, invalid colours) keep the workbook's defaults.
struct XlsxCellFormat {
    enum class Border { None, Thin, Double };
    enum class Align { General, Left, Center, Right };

    QString fontName;
    double fontSize = 0;
    bool bold = false;
    QColor fontColor;
    QColor background; // a solid fill
    Border border = Border::None;
    Align align = Align::General;
    bool wrap = false;
    QString numberFormat; // the spreadsheet's own number format code ("dd.mm.yyyy", "#,##0.00")

    bool operator==(const XlsxCellFormat&) const = default;
};

} // namespace velmora
