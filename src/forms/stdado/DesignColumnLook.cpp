/*
 * Turns the columns of a design file into grid columns and sets their looks, keeping no state
 * between calls. columns() copies field, caption and width and passes detail and record columns
 * through styleTitle(); list columns leave it without title styling. styleByField() overrides the
 * white title colour that styleTitle() sets, so it has to run after it. yesNoTexts() works on the
 * dataset's field instead of the column.
 */
#include "forms/stdado/DesignColumnLook.h"

#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"

namespace velmora {

namespace {

// The lowest byte is red and the third is blue, so 0x000080 gives red 128 and 0x800000 gives blue
// 128.
QColor bgr(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

std::vector<GridColumn> DesignColumnLook::columns(const std::vector<DesignColumn>& designed, Grid grid)
{
    std::vector<GridColumn> out;
    for (const DesignColumn& design : designed) {
        GridColumn column;
        column.fieldName = design.field;
        column.caption = design.caption;
        column.width = design.width;
        if (grid != Grid::List)
            styleTitle(column, grid);
        out.push_back(column);
    }
    return out;
}

QFont DesignColumnLook::titleFont(Grid grid)
{
    QFont font(grid == Grid::List ? QStringLiteral("Tahoma") : QStringLiteral("Arial"));
    if (grid == Grid::List)
        font.setBold(true);
    else
        font.setPointSize(9);
    return font;
}

void DesignColumnLook::styleTitle(GridColumn& column, Grid grid)
{
    column.titleBackground = grid == Grid::List     ? bgr(0x000080)  // dark red
                             : grid == Grid::Detail ? bgr(0x800000)  // navy
                                                    : bgr(0xFF0000); // blue
    column.titleFont = titleFont(grid);
    column.titleColor = Qt::white;
}

void DesignColumnLook::styleByField(GridColumn& column, FieldKind kind, FieldRole role)
{
    // The field name decides here, not its kind: a DateTime field whose name contains SAAT gets no
    // mask.
    if ((kind == FieldKind::DateTime || kind == FieldKind::Date) && !column.fieldName.toUpper().contains(QLatin1String("SAAT")))
        column.editMask = QStringLiteral("!99/99/0000;1;_");
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::AutoInc:
        column.titleAlignment = Qt::AlignRight;
        break;
    default:
        break;
    }
    if (role != FieldRole::Data)
        column.titleColor = bgr(0x00FFFF); // yellow
    // Only a column without a colour of its own is filled. A calculated column that already has
    // one keeps the yellow title set above; otherwise its title turns blue.
    if (role == FieldRole::Lookup && !column.color.isValid()) {
        column.color = bgr(0x80FFFF);
        column.titleColor = bgr(0x00FFFF);
    } else if (role == FieldRole::Calculated && !column.color.isValid()) {
        column.color = bgr(0xFFFF80);
        column.titleColor = bgr(0xFF0000);
    }
}

void DesignColumnLook::yesNoTexts(const GridView* grid, int index)
{
    DataSet* data = grid ? grid->dataSet() : nullptr;
    if (!data || index < 0 || index >= static_cast<int>(grid->columns().size()))
        return;
    DataField* field = data->findField(grid->columns()[size_t(index)].fieldName);
    // Texts already set on the field are kept, so repeated calls change nothing.
    if (field && field->kind() == FieldKind::Boolean && field->displayValues().isEmpty())
        field->setDisplayValues(QStringLiteral("Evet;Hayır"));
}

} // namespace velmora
