// Where the bars docked at one side go: rows ordered by their row value (gaps closed), bars in
// a row ordered by their offset and never overlapping. Pure arithmetic on sizes the widgets
// measure, so it is tested without a display.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QRect>

#include <vector>

namespace qev::bars {

struct DockEntry {
    BarId bar = 0;
    int row = 0;
    int offset = 0;         // along the row
    int length = 0;         // extent along the row
    int thickness = 0;      // extent across the row
    bool wholeRow = false;  // takes a row of its own, full length
};

struct DockPlacement {
    BarId bar = 0;
    int visualRow = 0;
    QRect rect;  // in dock-site coordinates
};

struct DockLayoutResult {
    std::vector<DockPlacement> placements;  // in the order of the entries
    int thickness = 0;                      // of the whole dock site
    int rowCount = 0;
};

// extent: the dock site's length along its rows; vertical for left and right sites (rows are
// columns there, ordered left to right; rows of top and bottom sites go top to bottom).
[[nodiscard]] DockLayoutResult LayoutDock(const std::vector<DockEntry>& entries, int extent,
                                          bool vertical);

}  // namespace qev::bars
