// The drops of a dragged panel frame (or of its active panel alone) as changes of tools layouts:
// onto a dock site or into a floating window (a new frame layout for the moved panels), and onto
// a frame's tab strip (the panels join that frame's layout at a page). The window then makes,
// refreshes and frees its frames to match.
//
// A panel moves only where its dock permissions allow it. From a frame of another window only
// shared panel views move (views of no document): this window's layout takes a copy and the
// other window's record of the panel is marked hidden.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/model/layout/ToolsLayout.h"

namespace qev {

struct FrameDropSource {
    TPanelFrameLayout* layout = nullptr;  // the dragged frame's layout
    bool sameWindow = true;               // the dragged frame belongs to the receiving window
    bool onePanel = false;                // only the active panel moves
    std::string activePanel;              // the dragged frame's active panel
};

// Whether the receiving window has a shared panel view of that name.
using SharedPanelTest = std::function<bool(const std::string& name)>;

struct FrameDropResult {
    // The frame layout made for the moved panels (already in the receiving layout), or nullptr
    // when no panel moved (then nothing changed).
    TPanelFrameLayout* created = nullptr;
    // The dragged frame's layout has no panel left (it belongs to the receiving window then).
    bool sourceEmptied = false;
    // The last panel that moved; empty when none did.
    std::string moved;
};

// Onto a dock site (Left 0 .. Bottom 3) or floating (4) with the floating window's top-left at
// the drop rectangle's. The new frame layout copies the dragged one's settings; with onePanel its
// floating size is the active panel's.
FrameDropResult DockPanelsInLayout(TToolsLayout& target, const FrameDropSource& source,
                                   std::int32_t site, const TLayoutRect& drop,
                                   const SharedPanelTest& shared);

// Onto the tab strip of targetFrame (a frame layout of target) in front of the page at index of
// pages (the page names in order); -1 or an index past the last page: at the end. sameFrame: the
// dragged frame is the target itself; at index -1 nothing happens then.
FrameDropResult InsertPanelsAtTab(TToolsLayout& target, TPanelFrameLayout& targetFrame,
                                  const std::vector<std::string>& pages, int index,
                                  const FrameDropSource& source, bool sameFrame,
                                  const SharedPanelTest& shared);

}  // namespace qev
