#include "gui/model/services/PanelQueries.h"

#include "gui/model/layout/ToolsLayout.h"

namespace qev {

bool IsPanelFloatingIn(const TToolsLayout& layout, const std::string& panelName) {
    const TPanelFrameLayout* frame = layout.FrameLayoutOfPanel(panelName);
    return frame && frame->FrameState == fsFloating;
}

}  // namespace qev
