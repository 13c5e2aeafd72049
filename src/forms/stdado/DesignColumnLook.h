#pragma once

#include "forms/stdado/DesignFile.h"
#include "platform/dataset/FieldKind.h"
#include "platform/grid/GridColumn.h"

#include <QFont>
#include <vector>

namespace velmora {

class GridView;

// How the older form shows the columns its design file gives: the titles of each grid in their
// colours, the edit mask, alignment and colours by a field's kind and role, and the texts of
// Boolean fields. Colours are written as the system writes them ($00BBGGRR).
class DesignColumnLook {
public:
    enum class Grid { List, Detail, Record };

    static std::vector<GridColumn> columns(const std::vector<DesignColumn>& designed, Grid grid);
    static void styleTitle(GridColumn& column, Grid grid);
    // The font of a grid's titles.
    static QFont titleFont(Grid grid);
    // A day typed into a mask (a time of day, a name with "SAAT", keeps the plain editor),
    // numbers' titles to the right, calculated and lookup columns in their colours.
    static void styleByField(GridColumn& column, FieldKind kind, FieldRole role);
    // A Boolean field of the grid's column at index without texts of its own reads "Evet"
    // and "Hayır".
    static void yesNoTexts(const GridView* grid, int index);
};

} // namespace velmora
