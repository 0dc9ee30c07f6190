// Panel questions answered from a window's tools layout alone.
#pragma once

#include <optional>
#include <string>

#include "gui/model/layout/LayoutItems.h"

namespace qev {

class TToolsLayout;

// Whether the frame layout that holds the panel is floating; false when no frame holds it.
[[nodiscard]] bool IsPanelFloatingIn(const TToolsLayout& layout, const std::string& panelName);

// The panel's rectangle as its frame layout records it, at the frame's floating position: the
// docked size for a docked frame, a 28 px strip for an unpinned one (across its side's edge),
// the floating size otherwise. An empty rectangle when no frame holds the panel.
[[nodiscard]] TLayoutRect PanelRectIn(const TToolsLayout& layout, const std::string& panelName);

}  // namespace qev
