// How a panel frame's tab strip scrolls while a panel drag hovers it. Near either end of the
// strip the tabs move by one each time the pointer comes into that end (staying there, or
// moving about inside it, moves them no further); elsewhere the tab where the dragged panel
// would go is scrolled into view. The strip is reached through ScrollableTabs, so the rules run
// without widgets.
#pragma once

namespace qev::docking {

// What the scrolling needs of a tab strip; x positions are in the strip's coordinates.
class ScrollableTabs {
public:
    [[nodiscard]] virtual int TabCount() const = 0;
    [[nodiscard]] virtual int FirstVisibleTab() const = 0;
    // Where the tab ends (one past its right edge) at the present scroll; only asked for tabs
    // from the first visible one on.
    [[nodiscard]] virtual int TabEnd(int index) const = 0;
    // Moves the first visible tab by delta; the strip may refuse to scroll past its last tab.
    virtual void ScrollTabs(int delta) = 0;

protected:
    ~ScrollableTabs() = default;
};

// The two end zones of the strip: the scroll buttons and 10 pixels beside them at the left, the
// last 10 pixels of the client width at the right, each as high as the strip.
inline constexpr int kAutoScrollZone = 10;

struct TabStripGeometry {
    int scrollButtonsWidth = 0;
    int clientWidth = 0;
    int height = 0;
};

// The pointer at (x, y) in the strip's coordinates. armed is the frame's flag: set while the
// pointer stays in a zone it has scrolled for, cleared outside both. Answers whether the
// pointer is in a zone: there the tabs move only by this scrolling.
bool AutoScrollTabs(bool& armed, int x, int y, const TabStripGeometry& strip, ScrollableTabs& tabs);

// Scrolls so that the insertion index can be seen: the tab count means behind the last tab.
void ScrollTabIntoView(int index, int clientWidth, ScrollableTabs& tabs);

}  // namespace qev::docking
