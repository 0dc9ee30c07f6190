#include "gui/model/docking/TabAutoScroll.h"

namespace qev::docking {

namespace {

// Scrolls on by one while the tab ends past the client width and an earlier tab is still the
// first visible; stops as soon as the strip no longer moves.
void ScrollOnUntilShown(int index, int clientWidth, ScrollableTabs& tabs) {
    while (tabs.FirstVisibleTab() < index && tabs.TabEnd(index) > clientWidth) {
        const int before = tabs.FirstVisibleTab();
        tabs.ScrollTabs(1);
        if (tabs.FirstVisibleTab() == before) return;
    }
}

}  // namespace

bool AutoScrollTabs(bool& armed, int x, int y, const TabStripGeometry& strip,
                    ScrollableTabs& tabs) {
    const bool over = y >= 0 && y < strip.height;
    const bool left = over && x < strip.scrollButtonsWidth + kAutoScrollZone;
    const bool right = over && !left && x >= strip.clientWidth - kAutoScrollZone;
    if (!left && !right) {
        armed = false;
        return false;
    }
    if (!armed) {
        armed = true;
        tabs.ScrollTabs(left ? -1 : 1);
    }
    return true;
}

void ScrollTabIntoView(int index, int clientWidth, ScrollableTabs& tabs) {
    const int count = tabs.TabCount();
    if (count <= 0 || index < 0) return;
    if (index >= count) {
        ScrollOnUntilShown(count - 1, clientWidth, tabs);
        return;
    }
    const int first = tabs.FirstVisibleTab();
    if (index < first) {
        tabs.ScrollTabs(index - first);
        return;
    }
    ScrollOnUntilShown(index, clientWidth, tabs);
}

}  // namespace qev::docking
