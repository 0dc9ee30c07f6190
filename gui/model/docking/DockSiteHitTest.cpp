/*
 * Finds the dock side for a cursor with a first-match walk over the client edges; until an edge
 * passes, the answer stays at its starting value, no site with the area between the docks.
 */
#include "gui/model/docking/DockSiteHitTest.h"

#include <cstdlib>

namespace qev::docking {

DockSiteAnswer FindDockSiteIn(const DockSiteQuery& q) {
    DockSiteAnswer a;
    a.rect = q.between;
    const TLayoutRect& c = q.client;
    const QPoint p = q.cursor;
    if (p.x() < c.left || p.x() > c.right || p.y() < c.top || p.y() > c.bottom) return a;
    struct Side {
        std::int32_t site;
        int distance;
    };
    const std::array<Side, 4> order{{{dsTop, std::abs(p.y() - c.top)},
                                     {dsBottom, std::abs(c.bottom - p.y())},
                                     {dsLeft, std::abs(p.x() - c.left)},
                                     {dsRight, std::abs(c.right - p.x())}}};
    // The first side that passes wins, not the nearest: 25 pixels below the top and 2 from the
    // left gives Top if that side is free.
    for (const Side& side : order) {
        const DockSideState& s = q.sides[static_cast<std::size_t>(side.site)];
        if ((s.occupied && !s.dragged) || side.distance >= kDockEdgeZone) continue;
        a.site = side.site;
        switch (side.site) {
            case dsTop: a.rect.bottom = a.rect.top; break;
            case dsBottom: a.rect.top = a.rect.bottom; break;
            case dsLeft: a.rect.right = a.rect.left; break;
            default: a.rect.left = a.rect.right; break;
        }
        // The dragged frame's own side shows its present rectangle instead of a collapsed strip.
        if (s.occupied) {
            a.rect = s.ownRect;
        } else if (side.site == dsTop || side.site == dsBottom) {
            a.rect.left = c.left;
            a.rect.right = c.right;
        }
        break;
    }
    return a;
}

}  // namespace qev::docking
