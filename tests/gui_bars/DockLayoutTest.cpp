/*
 * Checks how docked bars are turned into rectangles and how a dragged bar finds its place among
 * its neighbours. LayoutDock takes wanted rows and offsets and resolves overlaps and overhang;
 * ArrangeRow works out new offsets for one row, which can be fed back into LayoutDock. The last
 * test joins the two, so that both agree on the order of a row.
 */
#include "gui/model/bars/DockLayout.h"

#include <gtest/gtest.h>

using namespace qev::bars;

namespace {

// A bar that was not placed gives a null rectangle, which equals none of the rectangles expected
// here.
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
    // Row tops add up the thickness of the rows before them: 24, then 24 + 22 = 46, and 46 + 30 =
    // 76 in all.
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
    // Bar 1 wants 150 but bar 2 ends at 200. Bar 3 would end at 700 + 200 = 900, so it starts at
    // 800 - 200 = 600.
    const DockLayoutResult r = LayoutDock(entries, 800, false);
    EXPECT_EQ(RectOf(r, 2),
              QRect(0, 0, 200, 24));  // ordered by offset, row as thick as its thickest
    EXPECT_EQ(RectOf(r, 1), QRect(200, 0, 100, 24));  // pushed past its neighbour
    EXPECT_EQ(RectOf(r, 3), QRect(600, 0, 200, 24));  // pulled back to fit
    EXPECT_EQ(r.rowCount, 1);
}

TEST(DockLayout, WholeRowBarsStandAloneAndVerticalSitesStackColumns) {
    const std::vector<DockEntry> entries = {{1, 0, 30, 100, 24, false}, {2, 0, 0, 50, 200, true}};
    // Both entries ask for row 0, yet the whole-row bar gets a column of its own and the full
    // length of 600 instead of 50.
    const DockLayoutResult r = LayoutDock(entries, 600, true);
    EXPECT_EQ(r.rowCount, 2);
    EXPECT_EQ(RectOf(r, 1), QRect(0, 30, 24, 100));
    EXPECT_EQ(RectOf(r, 2), QRect(24, 0, 200, 600));
    EXPECT_EQ(LayoutDock({}, 600, false).thickness, 0);
}

TEST(ArrangeRow, ADraggedBarTakesItsPlaceInTheOrderOfItsRow) {
    // A stands at 0 and B at 150, 100 long each; C, 80 long, is dragged into the row.
    const std::vector<RowMember> row{{1, 0, 100}, {2, 150, 100}};
    using Offsets = std::vector<std::pair<BarId, int>>;
    struct Case {
        const char* what;
        int offset;
        Offsets expected;
    } cases[] = {
        {"at the very start it goes before A, which moves along", 0, {{3, 0}, {1, 80}, {2, 180}}},
        {"before A's middle it still goes first", 40, {{3, 40}, {1, 120}, {2, 220}}},
        {"past A's middle it follows A, pushed to A's end", 60, {{1, 0}, {3, 100}, {2, 180}}},
        {"in the gap it keeps its offset and B its place", 100, {{1, 0}, {3, 100}, {2, 180}}},
        {"past B's middle it goes last", 210, {{1, 0}, {2, 150}, {3, 250}}},
        {"far along the row it keeps its offset", 400, {{1, 0}, {2, 150}, {3, 400}}},
    };
    // The dragged bar's start, not its middle, is compared with the middles at 50 and 200. At 40
    // it goes first and ends at 120, which pushes A to 120 and B to 220.
    for (const Case& c : cases) EXPECT_EQ(ArrangeRow(row, 3, 80, c.offset), c.expected) << c.what;
    // The order the offsets give is the order the layout shows.
    const Offsets first = ArrangeRow(row, 3, 80, 0);
    std::vector<DockEntry> entries;
    for (auto [id, offset] : first) entries.push_back({id, 0, offset, id == 3 ? 80 : 100, 24});
    // A length of 1000 leaves room for all three bars, so nothing is pulled back and the offsets
    // come out unchanged.
    const DockLayoutResult laid = LayoutDock(entries, 1000, false);
    EXPECT_EQ(laid.placements[0].rect.left(), 0);
    EXPECT_EQ(laid.placements[1].rect.left(), 80);
    EXPECT_EQ(laid.placements[2].rect.left(), 180);
}
