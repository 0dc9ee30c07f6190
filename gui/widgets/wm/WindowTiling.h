// Tiling of top-level windows over a work area: equal strips, stacked one above the other
// (horizontal) or side by side (vertical). The last strip takes what the division leaves over.
#pragma once

#include <vector>

#include "gui/model/layout/LayoutItems.h"

namespace qev {

// Rectangles (right and bottom exclusive) for count windows; empty for a count below 1 or an
// empty area.
[[nodiscard]] std::vector<TLayoutRect> TileRects(const TLayoutRect& area, int count,
                                                 bool horizontally);

}  // namespace qev
