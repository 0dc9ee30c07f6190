// Panel questions answered from a window's tools layout alone.
#pragma once

#include <string>

namespace qev {

class TToolsLayout;

// Whether the frame layout that holds the panel is floating; false when no frame holds it.
[[nodiscard]] bool IsPanelFloatingIn(const TToolsLayout& layout, const std::string& panelName);

}  // namespace qev
