// Tiling of the document windows over a work area.
#include <gtest/gtest.h>

#include "gui/widgets/wm/WindowTiling.h"

using namespace qev;

namespace {

TEST(WindowTilingTest, StripsCoverTheAreaAndTheLastTakesTheRest) {
    const TLayoutRect area{10, 20, 1010, 720};  // 1000 x 700
    struct Case {
        int count;
        bool horizontally;
        std::vector<TLayoutRect> expected;
    };
    // Sizes are divided without remainder and the last strip ends at the area's edge. For three
    // columns 1000 / 3 = 333, so they start at 10, 343 and 676, and the last is 334 wide. For
    // three rows 700 / 3 = 233 and the last is 234 high.
    const std::vector<Case> cases{
        {1, false, {{10, 20, 1010, 720}}},
        {3, false, {{10, 20, 343, 720}, {343, 20, 676, 720}, {676, 20, 1010, 720}}},
        {3, true, {{10, 20, 1010, 253}, {10, 253, 1010, 486}, {10, 486, 1010, 720}}},
        {2, true, {{10, 20, 1010, 370}, {10, 370, 1010, 720}}},
        {0, false, {}},
        {-1, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileRects(area, c.count, c.horizontally), c.expected)
            << c.count << (c.horizontally ? " H" : " V");
    // An area without width gives no strips at all, rather than two empty ones.
    EXPECT_TRUE(TileRects(TLayoutRect{0, 0, 0, 100}, 2, false).empty());
}

}  // namespace
