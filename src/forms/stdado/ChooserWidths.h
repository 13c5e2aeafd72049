#pragma once

#include <vector>

namespace velmora {

// Widths the column chooser gives the first chosen columns of a list grid gridWidth pixels
// wide: the first min(count, 20) entries share the width, each but the last
// (gridWidth - 39) / n rounded (halves to even), the last the rest less 45. Entries after the
// 20th keep their widths; no entry gives an empty list.
std::vector<int> ChooserWidths(int gridWidth, int count);

} // namespace velmora
