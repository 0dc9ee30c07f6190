// Where a dragged panel frame would dock in one window: a side passes when it is free (or holds
// the dragged frame itself) and the cursor is less than kDockEdgeZone pixels from that edge of
// the client rectangle; Top, Bottom, Left and Right are tried in that order. The one rule for
// every caller: the drag's drop-target search and the window's own FindDockSite.
//
// Screen coordinates; rectangles have exclusive right and bottom edges (a QRect(x, y, w, h) is
// {x, y, x + w, y + h}). The client rectangle's edges count as inside, so a cursor at x == right
// still lies in the window. A collapsed site rectangle is empty: Top ends where it starts.
#pragma once

#include <QPoint>

#include <array>
#include <cstdint>

#include "gui/model/layout/LayoutItems.h"

namespace qev::docking {

// How near (pixels, exclusive) the pointer must come to a client edge to dock there.
inline constexpr int kDockEdgeZone = 30;

struct DockSideState {
    // A frame is docked or unpinned at the side.
    bool occupied = false;
    // That frame is the dragged one; ownRect: its bar control's rectangle.
    bool dragged = false;
    TLayoutRect ownRect;
};

struct DockSiteQuery {
    TLayoutRect client;                  // the window's client rectangle
    TLayoutRect between;                 // the area between the four dock sites
    std::array<DockSideState, 4> sides;  // by layout code: Left, Top, Right, Bottom
    QPoint cursor;
};

struct DockSiteAnswer {
    std::int32_t site = dsNone;
    // The drop rectangle: the area between the dock sites while no site is found.
    TLayoutRect rect;
};

[[nodiscard]] DockSiteAnswer FindDockSiteIn(const DockSiteQuery& query);

}  // namespace qev::docking
