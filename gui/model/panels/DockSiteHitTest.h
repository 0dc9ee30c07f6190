// Where a dragged panel frame would dock in one window: a side passes when it is free (or holds
// the dragged frame itself) and the cursor is less than 30 pixels from that edge of the client
// rectangle; Top, Bottom, Left and Right are tried in that order. Screen coordinates throughout.
#pragma once

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>

#include "gui/model/layout/LayoutItems.h"

namespace qev {

struct DockSideState {
    // A frame is docked or unpinned at the side.
    bool occupied = false;
    // That frame is the dragged one; ownRect: its rectangle.
    bool dragged = false;
    QRect ownRect;
};

struct DockSiteQuery {
    QRect client;                        // the window's client rectangle
    QRect between;                       // the area between the four dock sites
    std::array<DockSideState, 4> sides;  // by site: Left, Top, Right, Bottom
    QPoint cursor;
};

struct DockSiteAnswer {
    std::int32_t site = dsNone;
    QRect rect;
};

inline constexpr int kDockSiteZone = 30;

[[nodiscard]] DockSiteAnswer FindDockSiteIn(const DockSiteQuery& query);

}  // namespace qev
