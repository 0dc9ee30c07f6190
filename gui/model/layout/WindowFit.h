// Fitting a window into the work area of a monitor, so that a placement made for a larger
// screen keeps its window reachable: its status bar and its edges stay on the screen.
#pragma once

#include <vector>

#include "gui/model/layout/LayoutItems.h"

namespace qev {

// The work area a window belongs to: the one its rectangle overlaps most, else the one nearest to
// its top-left corner. Points into workAreas (valid while it lives); nullptr when there are none.
[[nodiscard]] const TLayoutRect* WorkAreaOf(const TLayoutRect& window,
                                            const std::vector<TLayoutRect>& workAreas);

// The window rectangle (frame included) moved into its work area, then shrunk to it where it is
// still too large. Without work areas, or with an empty window, the rectangle is kept as it is.
[[nodiscard]] TLayoutRect FitIntoWorkArea(const TLayoutRect& window,
                                          const std::vector<TLayoutRect>& workAreas);

}  // namespace qev
