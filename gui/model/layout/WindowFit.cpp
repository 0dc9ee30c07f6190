/*
 * Chooses one work area for a window rectangle and pulls the rectangle into it. FitIntoWorkArea
 * takes the area from WorkAreaOf, which ranks by overlap first and by distance only when nothing
 * overlaps, and then runs FitSpan once per axis. Right and bottom edges lie outside a rectangle,
 * and coordinates are widened to 64 bits before they are subtracted, so far-apart 32-bit values do
 * not overflow the difference.
 */
#include "gui/model/layout/WindowFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qev {
namespace {

std::int64_t Overlap(const TLayoutRect& a, const TLayoutRect& b) {
    const std::int64_t w = std::int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

std::int64_t DistanceSquared(const TLayoutRect& area, std::int32_t x, std::int32_t y) {
    // The + 1 counts the excluded right edge as outside: for an area from 0 to 1920, x = 1919
    // gives 0 and x = 1920 gives 1.
    const std::int64_t dx = x < area.left
                                ? std::int64_t(area.left) - x
                                : (x >= area.right ? std::int64_t(x) - area.right + 1 : 0);
    const std::int64_t dy = y < area.top
                                ? std::int64_t(area.top) - y
                                : (y >= area.bottom ? std::int64_t(y) - area.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// One axis: the span [low, high) moved into [areaLow, areaHigh), then cut to it.
void FitSpan(std::int32_t& low, std::int32_t& high, std::int32_t areaLow, std::int32_t areaHigh) {
    // Capping the size first keeps the upper clamp bound at or above areaLow, as std::clamp
    // requires. In an area 0 to 1920, a span 1800 to 2600 has size 800 and becomes 1120 to 1920; a
    // span 2500 wide becomes 0 to 1920.
    const std::int64_t size = std::min(std::int64_t(high) - low, std::int64_t(areaHigh) - areaLow);
    std::int64_t start = std::clamp<std::int64_t>(low, areaLow, std::int64_t(areaHigh) - size);
    low = static_cast<std::int32_t>(start);
    high = static_cast<std::int32_t>(start + size);
}

}  // namespace

const TLayoutRect* WorkAreaOf(const TLayoutRect& window,
                              const std::vector<TLayoutRect>& workAreas) {
    const TLayoutRect* best = nullptr;
    std::int64_t most = 0;
    // The strict comparison lets the earlier area win a tie, and an area that merely touches the
    // window (overlap 0) is not chosen here.
    for (const TLayoutRect& area : workAreas)
        if (const std::int64_t o = Overlap(window, area); o > most) {
            most = o;
            best = &area;
        }
    if (best) return best;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (const TLayoutRect& area : workAreas)
        if (const std::int64_t d = DistanceSquared(area, window.left, window.top); d < nearest) {
            nearest = d;
            best = &area;
        }
    return best;
}

TLayoutRect FitIntoWorkArea(const TLayoutRect& window, const std::vector<TLayoutRect>& workAreas) {
    if (window.right <= window.left || window.bottom <= window.top) return window;
    const TLayoutRect* area = WorkAreaOf(window, workAreas);
    // An empty area would give FitSpan no positive size to work with, so the window stays
    // unchanged.
    if (!area || area->right <= area->left || area->bottom <= area->top) return window;
    TLayoutRect fitted = window;
    FitSpan(fitted.left, fitted.right, area->left, area->right);
    FitSpan(fitted.top, fitted.bottom, area->top, area->bottom);
    return fitted;
}

}  // namespace qev
