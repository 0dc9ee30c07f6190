// Where the bars docked at one side go: rows ordered by their row value (gaps closed), bars in
// a row ordered by their offset and never overlapping. Pure arithmetic on sizes the widgets
// measure, so it is tested without a display.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QRect>

#include <utility>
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

// A bar of a row as it stands: its position along the row and its length.
struct RowMember {
    BarId bar = 0;
    int pos = 0;
    int length = 0;
};

// The offsets of a row that a dragged bar of the given length joins at offset: it goes before
// every bar whose middle lies past its leading edge, and after the others. The bars before it
// keep their places; it and the bars after it are pushed along so that none overlaps the one
// before, which keeps the order in the offsets themselves. others: the row's other bars, in any
// order. Answers every bar of the row with its offset, in the row's new order.
[[nodiscard]] std::vector<std::pair<BarId, int>> ArrangeRow(std::vector<RowMember> others,
                                                            BarId dragged, int length, int offset);

}  // namespace qev::bars
