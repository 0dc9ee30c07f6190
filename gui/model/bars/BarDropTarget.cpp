/*
 * A pointer position is turned into a docked or floating target. FindBarDropTarget tries the sites
 * in kOrder, ZoneOf says whether a site catches the pointer, and PickRow then chooses the row. The
 * first site that catches it wins, so order matters where zones overlap.
 */
#include "gui/model/bars/BarDropTarget.h"

#include <algorithm>

namespace qev::bars {

namespace {

constexpr DockingStyle kOrder[] = {DockingStyle::Top, DockingStyle::Bottom, DockingStyle::Left,
                                   DockingStyle::Right};

// Where the pointer docks at a site: the site itself, or for an empty one a strip along its edge.
QRect ZoneOf(const DockSiteShape& site, const QRect& area) {
    if (!site.rows.empty() && !site.rect.isEmpty()) return site.rect;
    const QRect& r = site.rect;
    switch (site.style) {
        case DockingStyle::Top: return QRect(area.left(), area.top(), area.width(), kEmptySiteSnap);
        case DockingStyle::Bottom:
            // QRect's bottom is inclusive, hence the + 1: an area from 0 with height 600 gives a
            // strip from 588 to 599.
            return QRect(area.left(), area.bottom() + 1 - kEmptySiteSnap, area.width(),
                         kEmptySiteSnap);
        case DockingStyle::Left: return QRect(area.left(), r.top(), kEmptySiteSnap, r.height());
        case DockingStyle::Right:
            return QRect(area.right() + 1 - kEmptySiteSnap, r.top(), kEmptySiteSnap, r.height());
        case DockingStyle::None: break;
    }
    return {};
}

// Row of a site under the across coordinate: joining a row in its middle half, a new row at its
// outer quarters or past the last row.
void PickRow(const DockSiteShape& site, int across, bool wholeRow, BarDropTarget& t) {
    if (site.rows.empty()) {
        // newRow stays false, as an empty site has no bars to move on.
        t.row = 0;
        return;
    }
    for (const DockRowBand& band : site.rows) {
        // The first band ending past the pointer decides, so a pointer above the first band or in
        // a gap counts as before the next one.
        if (across >= band.to) continue;
        const int thick = std::max(1, band.to - band.from);
        if (wholeRow || band.wholeRow) {
            const bool before = across < band.from + thick / 2;
            t.newRow = true;
            t.row = before ? band.row : band.row + 1;
            return;
        }
        // For a band from 100 to 140 the quarter is 10: 100 to 109 opens a row before it, 110 to
        // 129 joins it, 130 to 139 opens one after it. The minimum of 1 keeps both edges on very
        // thin rows.
        const int quarter = std::max(1, thick / 4);
        if (across < band.from + quarter) {
            t.newRow = true;
            t.row = band.row;
        } else if (across >= band.to - quarter) {
            t.newRow = true;
            t.row = band.row + 1;
        } else {
            t.row = band.row;
        }
        return;
    }
    t.newRow = true;
    t.row = site.rows.back().row + 1;
}

}  // namespace

BarDropTarget FindBarDropTarget(const BarDragWorld& world, const BarGrab& grab, QPoint cursor,
                                bool noDock) {
    BarDropTarget t;
    t.floatPos = cursor - grab.floating;
    if (noDock) return t;
    for (DockingStyle style : kOrder) {
        auto it = std::find_if(world.sites.begin(), world.sites.end(),
                               [style](const DockSiteShape& s) { return s.style == style; });
        if (it == world.sites.end() || !(grab.dockableSides & (1 << int(style)))) continue;
        if (!ZoneOf(*it, world.area).contains(cursor)) continue;
        const bool vertical = IsVerticalDock(style);
        // A fresh target, so a docked result keeps the default floatPos and compares equal
        // wherever the pointer would have floated it.
        BarDropTarget docked;
        docked.style = style;
        PickRow(*it, vertical ? cursor.x() : cursor.y(), grab.wholeRow, docked);
        // Clamped at the site's start: pointer x 105, site left 100 and grab 20 give -15, stored
        // as 0.
        docked.offset =
            grab.wholeRow
                ? 0
                : std::max(0, vertical ? cursor.y() - it->rect.top() - grab.alongVertical
                                       : cursor.x() - it->rect.left() - grab.alongHorizontal);
        return docked;
    }
    return t;
}

}  // namespace qev::bars
