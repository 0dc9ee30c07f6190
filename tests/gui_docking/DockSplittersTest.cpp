// The dock splitters of a window whose dock area is (0, 0) - (1000, 700): where each stands
// beside its dock site, and what a drag gives its site.
#include "gui/model/docking/DockSplitters.h"

#include <gtest/gtest.h>

using namespace qev;
using namespace qev::docking;

namespace {

const TLayoutRect kArea{0, 0, 1000, 700};

// A splitter is 4 thick and touches the edge of its site that faces the centre. A left site ending
// at 200 gives 200 to 204, and a right site starting at 820 gives 816 to 820.
TEST(DockSplitters, EachStandsOnTheCentreSideOfItsSite) {
    const struct {
        const char* what;
        std::int32_t site;
        TLayoutRect dock, expected;
    } rows[] = {
        {"left: as high as its site", dsLeft, {0, 30, 200, 640}, {200, 30, 204, 640}},
        {"right", dsRight, {820, 30, 1000, 640}, {816, 30, 820, 640}},
        {"top: across the whole area", dsTop, {0, 0, 1000, 26}, {0, 26, 1000, 30}},
        {"bottom", dsBottom, {0, 644, 1000, 700}, {0, 640, 1000, 644}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(DockSplitterRect(r.site, r.dock, kArea), r.expected);
    }
}

// The extent grows by the pointer's movement towards the centre, so the sign turns round for right
// and bottom: moving from 798 to 748 makes the right site 200 + 50 = 250. The least extent is 1
// and the greatest is 200 + 500 - 1 = 699, which limits a move of 788 to 499. With no central area
// that formula would give 199, yet the site may keep its 200.
TEST(DockSplitters, ADragFollowsThePointerAcrossTheSideWithinItsLimits) {
    // Each site starts 200 thick with a central area 500 across on the splitter's axis; the
    // press is on the splitter.
    const TLayoutRect left{200, 30, 204, 640}, right{796, 30, 800, 640}, top{0, 200, 1000, 204},
        bottom{0, 496, 1000, 500};
    const struct {
        const char* what;
        std::int32_t site;
        TLayoutRect splitter;
        int central;
        QPoint press, pointer;
        int extent;
        int shift;  // of the line, along the axis
    } rows[] = {
        {"left, 60 to the right", dsLeft, left, 500, {202, 300}, {262, 300}, 260, 60},
        {"left, 60 to the left", dsLeft, left, 500, {202, 300}, {142, 300}, 140, -60},
        {"left: along the splitter moves nothing",
         dsLeft,
         left,
         500,
         {202, 300},
         {202, 90},
         200,
         0},
        {"left: never below one pixel", dsLeft, left, 500, {202, 300}, {-50, 300}, 1, -199},
        {"left: the centre keeps one pixel", dsLeft, left, 500, {202, 300}, {990, 300}, 699, 499},
        {"right grows to the left", dsRight, right, 500, {798, 300}, {748, 300}, 250, -50},
        {"right shrinks to the right, not below one",
         dsRight,
         right,
         500,
         {798, 300},
         {1200, 300},
         1,
         199},
        {"top grows downwards", dsTop, top, 500, {500, 202}, {500, 222}, 220, 20},
        {"bottom grows upwards", dsBottom, bottom, 500, {500, 498}, {500, 458}, 240, -40},
        {"bottom: the centre keeps one pixel",
         dsBottom,
         bottom,
         500,
         {500, 498},
         {500, -100},
         699,
         -499},
        {"no central area left: the site cannot grow",
         dsLeft,
         left,
         0,
         {202, 300},
         {300, 300},
         200,
         0},
        {"no central area left: the site still shrinks",
         dsLeft,
         left,
         0,
         {202, 300},
         {172, 300},
         170,
         -30},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        DockSplitterDrag d;
        d.site = r.site;
        d.splitter = r.splitter;
        // Has to agree with the splitter rectangles above: the left one starts at 200, and the
        // right one ends at 800 of 1000.
        d.startExtent = 200;
        d.centralExtent = r.central;
        d.press = r.press;
        const DockSplitterMove m = DragDockSplitter(d, r.pointer);
        EXPECT_EQ(m.extent, r.extent);
        // The expected line is the starting splitter moved by the change in extent, so the place
        // where it was grabbed is kept: pressed at 202 and dragged to 262, the line starts at 260,
        // not at 262. Only the axis across the site moves, even if the pointer also went along the
        // splitter.
        TLayoutRect line = r.splitter;
        if (r.site == dsLeft || r.site == dsRight) {
            line.left += r.shift;
            line.right += r.shift;
        } else {
            line.top += r.shift;
            line.bottom += r.shift;
        }
        EXPECT_EQ(m.line, line);
    }
}

}  // namespace
