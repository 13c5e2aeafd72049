#pragma once

#include <QString>

namespace velmora {

class GridView;

// The default text layout of a grid: its columns in order (field, width in pixels, caption)
// and its dataset's field kinds; nothing when the layout file exists.
void CreateTsrFromGrid(const GridView& AGrid, const QString& AFileName, const QString& ATitle);

} // namespace velmora
