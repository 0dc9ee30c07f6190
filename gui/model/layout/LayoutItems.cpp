/*
 * Converts dock sites, limits layout texts and places windows, all on plain values. Placement
 * works on the normal rectangle alone: OffsetForNewWindow picks the nearest work area and leaves
 * the move itself to MoveTo, which keeps the size.
 */
#include "gui/model/layout/LayoutItems.h"

#include <cstdint>
#include <limits>

#include "platform/files/LegacyText.h"

namespace qev {

// The two numberings differ by one (dsLeft is 0, its style 1), so the values cannot be cast;
// unknown sites become 0, as dsNone does.
std::int32_t DockSiteToDockingStyle(std::int32_t site) {
    switch (site) {
        case dsLeft: return 1;
        case dsTop: return 2;
        case dsRight: return 3;
        case dsBottom: return 4;
        default: return 0;
    }
}

std::int32_t DockingStyleToDockSite(std::int32_t style) {
    switch (style) {
        case 1: return dsLeft;
        case 2: return dsTop;
        case 3: return dsRight;
        case 4: return dsBottom;
        default: return dsNone;
    }
}

std::string CutLayoutText(const std::string& text) {
    return std::string(CutUtf8(text, kLayoutTextLimit));
}

void TFormLayout::MoveTo(std::int32_t left, std::int32_t top) {
    // Taken in 64 bits, as the difference of two 32-bit edges can overflow, and before the left
    // and top edges are overwritten.
    const std::int64_t width = std::int64_t(FormNormalRight) - FormNormalLeft;
    const std::int64_t height = std::int64_t(FormNormalBottom) - FormNormalTop;
    FormNormalLeft = left;
    FormNormalTop = top;
    FormNormalRight = static_cast<std::int32_t>(left + width);
    FormNormalBottom = static_cast<std::int32_t>(top + height);
}

namespace {

// Squared distance from a point to a rectangle (0 inside).
std::int64_t DistanceSquared(const TLayoutRect& r, std::int64_t x, std::int64_t y) {
    // right is exclusive, so the last column inside is right - 1: with right 1920, x = 1920 is at
    // distance 1, not 0.
    const std::int64_t dx = x < r.left ? r.left - x : (x >= r.right ? x - (r.right - 1) : 0);
    const std::int64_t dy = y < r.top ? r.top - y : (y >= r.bottom ? y - (r.bottom - 1) : 0);
    return dx * dx + dy * dy;
}

}  // namespace

void TFormLayout::OffsetForNewWindow(const std::vector<TLayoutRect>& workAreas) {
    if (workAreas.empty()) return;
    const TLayoutRect* nearest = &workAreas.front();
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const TLayoutRect& area : workAreas) {
        const std::int64_t d = DistanceSquared(area, FormNormalLeft, FormNormalTop);
        // On equal distances the earlier work area wins.
        if (d < best) {
            best = d;
            nearest = &area;
        }
    }
    // The sums are 64-bit so an edge near the limit cannot wrap. The default rectangle (20, 20,
    // 1000, 850) in a work area of 1920 by 1040 needs 1030 and 880, so it moves to (50, 50).
    if (nearest->right >= std::int64_t(FormNormalRight) + 30 &&
        nearest->bottom >= std::int64_t(FormNormalBottom) + 30)
        MoveTo(FormNormalLeft + 30, FormNormalTop + 30);
    else
        // The corner of that monitor's work area, so a window on a second monitor stays there.
        MoveTo(nearest->left, nearest->top);
}

bool PanelCanDockAtSite(const TPanelLayout& panel, std::int32_t site) {
    switch (site) {
        case dsTop:
        case dsBottom: return panel.CanDockHorizontally;
        case dsLeft:
        case dsRight: return panel.CanDockVertically;
        // A panel with both permissions off is therefore still accepted for dsNone.
        default: return true;
    }
}

}  // namespace qev
