// The dock splitters of a document window: a 4-pixel strip on the centre side of each dock site
// that holds a docked panel frame. Dragging one gives its dock site a new extent across its
// side. While the button is down only a patterned line follows the pointer; the site takes the
// new extent when the button comes up. The extent never falls below kDockSplitterMinimum and
// never grows so far that the central area keeps less than kDockSplitterMinimum; nothing snaps.
//
// Window client coordinates; rectangles have exclusive right and bottom edges.
#pragma once

#include <QPoint>

#include <cstdint>

#include "gui/model/layout/LayoutItems.h"

namespace qev::docking {

inline constexpr int kDockSplitterThickness = 4;
inline constexpr int kDockSplitterMinimum = 1;

// Where the splitter of a site (layout code) stands beside its dock control: the left and right
// ones as high as their dock control, the top and bottom ones across the whole dock area.
[[nodiscard]] TLayoutRect DockSplitterRect(std::int32_t site, const TLayoutRect& dock,
                                           const TLayoutRect& area);

// A drag, as it stood when the button went down on the splitter.
struct DockSplitterDrag {
    std::int32_t site = dsLeft;
    TLayoutRect splitter;   // the splitter's rectangle
    int startExtent = 0;    // its dock site's extent across the side (width or height)
    int centralExtent = 0;  // the central area's extent on the same axis
    QPoint press;           // where the button went down
};

struct DockSplitterMove {
    int extent = 0;    // what the dock site takes when the button comes up there
    TLayoutRect line;  // where the patterned line stands meanwhile
};

// The pointer at pt: the site's extent follows the pointer's travel across the side (towards the
// centre it grows), kept within [kDockSplitterMinimum, startExtent + what the central area can
// give up]; the line is the splitter moved by as much as the extent changed.
[[nodiscard]] DockSplitterMove DragDockSplitter(const DockSplitterDrag& drag, QPoint pt);

}  // namespace qev::docking
