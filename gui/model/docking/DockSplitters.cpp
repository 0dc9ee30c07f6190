/*
 * Places a splitter beside its dock and turns pointer travel into a clamped extent plus a moved
 * line, without touching any window.
 */
#include "gui/model/docking/DockSplitters.h"

#include <algorithm>

namespace qev::docking {

TLayoutRect DockSplitterRect(std::int32_t site, const TLayoutRect& dock, const TLayoutRect& area) {
    const int k = kDockSplitterThickness;
    switch (site) {
        case dsLeft: return {dock.right, dock.top, dock.right + k, dock.bottom};
        case dsRight: return {dock.left - k, dock.top, dock.left, dock.bottom};
        case dsTop: return {area.left, dock.bottom, area.right, dock.bottom + k};
        default: return {area.left, dock.top - k, area.right, dock.top};
    }
}

DockSplitterMove DragDockSplitter(const DockSplitterDrag& drag, QPoint pt) {
    const bool vertical = drag.site == dsLeft || drag.site == dsRight;
    const int travel = vertical ? pt.x() - drag.press.x() : pt.y() - drag.press.y();
    // Left and top sites grow as the pointer goes right or down; right and bottom ones shrink.
    const int sign = drag.site == dsLeft || drag.site == dsTop ? 1 : -1;
    // With a start of 200 and a central area of 300 the limit is 499. The max with 0 keeps a
    // central area that is already empty from lowering it below the start.
    const int largest = drag.startExtent + std::max(0, drag.centralExtent - kDockSplitterMinimum);
    const int wanted = drag.startExtent + sign * travel;
    DockSplitterMove m;
    m.extent = std::clamp(wanted, kDockSplitterMinimum, std::max(kDockSplitterMinimum, largest));
    // Taken from the clamped extent, so the line stops at the limit too. On a right site, travel
    // -50 grows the extent by 50 and shifts the line by -50.
    const int shift = sign * (m.extent - drag.startExtent);
    m.line = drag.splitter;
    if (vertical) {
        m.line.left += shift;
        m.line.right += shift;
    } else {
        m.line.top += shift;
        m.line.bottom += shift;
    }
    return m;
}

}  // namespace qev::docking
