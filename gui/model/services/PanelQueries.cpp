/*
 * Answers where a panel is and whether it floats by reading the frame layout that holds it,
 * without touching a widget.
 */
#include "gui/model/services/PanelQueries.h"

#include "gui/model/layout/ToolsLayout.h"

namespace qev {

bool IsPanelFloatingIn(const TToolsLayout& layout, const std::string& panelName) {
    const TPanelFrameLayout* frame = layout.FrameLayoutOfPanel(panelName);
    return frame && frame->FrameState == fsFloating;
}

TLayoutRect PanelRectIn(const TToolsLayout& layout, const std::string& panelName) {
    const TPanelFrameLayout* frame = layout.FrameLayoutOfPanel(panelName);
    if (!frame) return {};
    constexpr std::int32_t kUnpinnedStrip = 28;
    std::int32_t width = frame->FrameFloatWidth, height = frame->FrameFloatHeight;
    if (frame->FrameState == fsDocked) {
        width = frame->FrameDockedWidth;
        height = frame->FrameDockedHeight;
    } else if (frame->FrameState == fsUnpinned) {
        // Only the side across the edge shrinks: a frame at 100, 50 with floating size 300 by 200,
        // unpinned at the left, gives 100, 50, 128, 250. Any other dock site keeps the floating
        // size.
        if (frame->FrameDockSite == dsTop || frame->FrameDockSite == dsBottom)
            height = kUnpinnedStrip;
        else if (frame->FrameDockSite == dsLeft || frame->FrameDockSite == dsRight)
            width = kUnpinnedStrip;
    }
    return {frame->FrameFloatLeft, frame->FrameFloatTop, frame->FrameFloatLeft + width,
            frame->FrameFloatTop + height};
}

}  // namespace qev
