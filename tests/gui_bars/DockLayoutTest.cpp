#include "gui/model/bars/DockLayout.h"

#include <gtest/gtest.h>

using namespace qev::bars;

namespace {

QRect RectOf(const DockLayoutResult& r, BarId bar) {
    for (const auto& p : r.placements)
        if (p.bar == bar) return p.rect;
    return {};
}

}  // namespace

TEST(DockLayout, RowsInOrderOfTheirValueWithGapsClosed) {
    // Rows 0, 5 and 2: shown as the first, third and second row.
    const std::vector<DockEntry> entries = {
        {1, 0, 0, 100, 24, false}, {2, 5, 0, 80, 30, false}, {3, 2, 10, 60, 22, false}};
    const DockLayoutResult r = LayoutDock(entries, 800, false);
    EXPECT_EQ(r.rowCount, 3);
    EXPECT_EQ(RectOf(r, 1), QRect(0, 0, 100, 24));
    EXPECT_EQ(RectOf(r, 3), QRect(10, 24, 60, 22));
    EXPECT_EQ(RectOf(r, 2), QRect(0, 46, 80, 30));
    EXPECT_EQ(r.thickness, 76);
}

TEST(DockLayout, BarsOfARowKeepTheirOffsetsWithoutOverlap) {
    const std::vector<DockEntry> entries = {
        {1, 0, 150, 100, 24, false}, {2, 0, 0, 200, 20, false}, {3, 0, 700, 200, 24, false}};
    const DockLayoutResult r = LayoutDock(entries, 800, false);
    EXPECT_EQ(RectOf(r, 2),
              QRect(0, 0, 200, 24));  // ordered by offset, row as thick as its thickest
    EXPECT_EQ(RectOf(r, 1), QRect(200, 0, 100, 24));  // pushed past its neighbour
    EXPECT_EQ(RectOf(r, 3), QRect(600, 0, 200, 24));  // pulled back to fit
    EXPECT_EQ(r.rowCount, 1);
}

TEST(DockLayout, WholeRowBarsStandAloneAndVerticalSitesStackColumns) {
    const std::vector<DockEntry> entries = {{1, 0, 30, 100, 24, false}, {2, 0, 0, 50, 200, true}};
    const DockLayoutResult r = LayoutDock(entries, 600, true);
    EXPECT_EQ(r.rowCount, 2);
    EXPECT_EQ(RectOf(r, 1), QRect(0, 30, 24, 100));
    EXPECT_EQ(RectOf(r, 2), QRect(24, 0, 200, 600));
    EXPECT_EQ(LayoutDock({}, 600, false).thickness, 0);
}
