/*
 * Cuts the area along one axis into strips that touch without gaps and keeps its full extent on
 * the other axis.
 */
#include "gui/widgets/wm/WindowTiling.h"

namespace qev {

std::vector<TLayoutRect> TileRects(const TLayoutRect& area, int count, bool horizontally) {
    std::vector<TLayoutRect> out;
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    if (count < 1 || width <= 0 || height <= 0) return out;
    const std::int32_t length = horizontally ? height : width;
    // Rounds down: length 100 for 3 windows gives step 33 and the strips 0-33, 33-66 and 66-100.
    // With more windows than pixels the step is 0 and only the last strip has any size.
    const std::int32_t step = length / count;
    for (int i = 0; i < count; ++i) {
        const std::int32_t from = i * step;
        const std::int32_t to = i == count - 1 ? length : from + step;
        if (horizontally)
            out.push_back({area.left, area.top + from, area.right, area.top + to});
        else
            out.push_back({area.left + from, area.top, area.left + to, area.bottom});
    }
    return out;
}

}  // namespace qev
