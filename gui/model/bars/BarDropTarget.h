// Where a bar the user drags goes: a dock site with a row and an offset along it, or a floating
// position. A pure function of the dock sites' geometry and the dragged bar's grab, so every
// case is tested without a display; the widgets snapshot the geometry on each pointer move.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QPoint>
#include <QRect>

#include <vector>

namespace qev::bars {

// A dock site with bars gives the pointer a dock target inside its rectangle; an empty site
// inside a strip this wide along its edge of the dock area.
inline constexpr int kEmptySiteSnap = 12;

// One visual row of a dock site: its extent across the site (y for top and bottom sites, x for
// left and right ones), in screen coordinates, to exclusive.
struct DockRowBand {
    int row = 0;  // the row value of its bars
    int from = 0, to = 0;
    bool wholeRow = false;  // a bar that takes a row of its own: nothing joins it
};

struct DockSiteShape {
    DockingStyle style = DockingStyle::Top;
    // Screen coordinates; of zero thickness for an empty site, along its edge of the dock area.
    QRect rect;
    std::vector<DockRowBand> rows;  // in visual order (top to bottom, left to right)
};

struct BarDragWorld {
    QRect area;  // the dock area the sites line, screen coordinates
    std::vector<DockSiteShape> sites;
};

// The dragged bar, as grabbed.
struct BarGrab {
    // Pointer's distance from the bar's leading edge along a horizontal and a vertical row.
    int alongHorizontal = 0, alongVertical = 0;
    QPoint floating;        // pointer's offset inside the floating window
    int dockableSides = 0;  // bit (1 << style) for each side the bar may dock at now
    bool wholeRow = false;  // the bar takes a row of its own (the main menu)
};

struct BarDropTarget {
    DockingStyle style = DockingStyle::None;
    int row = 0;
    // A new row goes in at row: the bars from that row on move one row on.
    bool newRow = false;
    int offset = 0;   // along the row, from the site's start
    QPoint floatPos;  // top-left of the floating window

    friend bool operator==(const BarDropTarget&, const BarDropTarget&) = default;
};

// noDock: the user holds the key that keeps a bar floating. Sites are tried top, bottom, left,
// right; a side the bar may not dock at is passed over, so the bar floats there.
[[nodiscard]] BarDropTarget FindBarDropTarget(const BarDragWorld& world, const BarGrab& grab,
                                              QPoint cursor, bool noDock);

}  // namespace qev::bars
