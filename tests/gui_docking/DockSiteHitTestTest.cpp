// Where a dragged frame docks in a window, as the window's own FindDockSite asks it: a table over
// one window whose client area is (100, 50) 800 x 600 with the area between its dock sites
// (300, 50) - (899, 649) (a frame of 200 pixels at the left). The window measures its widgets as
// QRects; the rule takes rectangles whose right and bottom edges lie one past the last pixel, so
// the table converts at the edge of the call, as the window does.
#include <gtest/gtest.h>

#include <QRect>

#include "gui/model/docking/DockSiteHitTest.h"

namespace {

using namespace qev;
using namespace qev::docking;

TLayoutRect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

DockSiteQuery Window(QPoint cursor) {
    DockSiteQuery q;
    q.client = FromQRect(QRect(100, 50, 800, 600));
    q.between = FromQRect(QRect(300, 50, 600, 600));
    q.cursor = cursor;
    return q;
}

TEST(DockSiteHitTest, SidesWithinThirtyPixelsInTheirOrderAndTheirDropRectangles) {
    const QRect leftFrame(100, 50, 200, 600);
    const struct {
        const char* what;
        QPoint cursor;
        bool leftOccupied, leftDragged, topOccupied;
        std::int32_t site;
        QRect rect;
    } rows[] = {
        {"29 below the top", {500, 79}, false, false, false, dsTop, QRect(100, 50, 800, 0)},
        {"30 below the top", {500, 80}, false, false, false, dsNone, {}},
        {"Top before Left", {110, 60}, false, false, false, dsTop, QRect(100, 50, 800, 0)},
        {"Left when the top is taken",
         {110, 60},
         false,
         false,
         true,
         dsLeft,
         QRect(300, 50, 0, 600)},
        {"Left taken by another frame", {110, 300}, true, false, false, dsNone, {}},
        {"back at its own side", {110, 300}, true, true, false, dsLeft, leftFrame},
        {"Bottom", {500, 630}, false, false, false, dsBottom, QRect(100, 650, 800, 0)},
        {"Right edge itself", {900, 300}, false, false, false, dsRight, QRect(900, 50, 0, 600)},
        {"outside the client", {901, 300}, false, false, false, dsNone, {}},
        {"above the client", {500, 49}, false, false, false, dsNone, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DockSiteQuery q = Window(row.cursor);
        q.sides[dsLeft] = {row.leftOccupied, row.leftDragged, FromQRect(leftFrame)};
        q.sides[dsTop].occupied = row.topOccupied;
        const DockSiteAnswer a = FindDockSiteIn(q);
        EXPECT_EQ(a.site, row.site);
        if (row.site != dsNone) EXPECT_EQ(a.rect, FromQRect(row.rect));
    }
}

}  // namespace
