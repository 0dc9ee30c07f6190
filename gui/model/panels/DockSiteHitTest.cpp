/*
 * Finds the dock side under the cursor and the rectangle to go with it. The answer starts as
 * dsNone with the area between the sites, and that is returned when the cursor is outside the
 * client or no side passes. Otherwise the rectangle collapses to an empty strip at the chosen
 * edge, then takes the dragged frame's own rectangle or, for Top and Bottom, the full client
 * width.
 */
#include "gui/model/panels/DockSiteHitTest.h"

#include <cstdlib>

namespace qev {

DockSiteAnswer FindDockSiteIn(const DockSiteQuery& q) {
    DockSiteAnswer a;
    a.rect = q.between;
    // Edges inclusive: QRect's right and bottom are the last pixel inside.
    const QRect& c = q.client;
    if (q.cursor.x() < c.left() || q.cursor.x() > c.right() + 1 || q.cursor.y() < c.top() ||
        q.cursor.y() > c.bottom() + 1)
        return a;
    const auto passes = [&](std::int32_t site, int distance) {
        const DockSideState& s = q.sides[static_cast<std::size_t>(site)];
        return (!s.occupied || s.dragged) && std::abs(distance) < kDockSiteZone;
    };
    // These lie one past the last pixel, unlike QRect's right() and bottom(). With a client from
    // 0, 800 wide, x = 771 is 29 from the right edge and passes, while 770 is 30 and does not.
    const int right = c.left() + c.width(), bottom = c.top() + c.height();
    if (passes(dsTop, q.cursor.y() - c.top())) {
        a.site = dsTop;
        // QRect counts its height as bottom - top + 1, so this makes it 0 while the top edge
        // stays.
        a.rect.setBottom(a.rect.top() - 1);
    } else if (passes(dsBottom, bottom - q.cursor.y())) {
        a.site = dsBottom;
        a.rect.setTop(a.rect.bottom() + 1);
    } else if (passes(dsLeft, q.cursor.x() - c.left())) {
        a.site = dsLeft;
        a.rect.setRight(a.rect.left() - 1);
    } else if (passes(dsRight, right - q.cursor.x())) {
        a.site = dsRight;
        a.rect.setLeft(a.rect.right() + 1);
    } else {
        return a;
    }
    const DockSideState& s = q.sides[static_cast<std::size_t>(a.site)];
    if (s.occupied && s.dragged) {
        a.rect = s.ownRect;
    } else if (a.site == dsTop || a.site == dsBottom) {
        a.rect.setLeft(c.left());
        a.rect.setWidth(c.width());
    }
    return a;
}

}  // namespace qev
