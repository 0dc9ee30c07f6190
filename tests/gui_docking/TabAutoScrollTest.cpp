/*
 * Checks the two helpers that scroll a tab strip, against a small strip that computes tab
 * positions from a list of widths. AutoScrollTabs is fed one pointer position after another and
 * moves the tabs by one on each entry into an end zone; ScrollTabIntoView moves them until a given
 * index can be seen. Both act through the strip's ScrollTabs, whose limits decide where the tabs
 * come to rest, so the expected numbers depend on the strip's arithmetic as well.
 */
#include "gui/model/docking/TabAutoScroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qev::docking;

namespace {

// A strip 200 pixels wide whose tabs begin right of 20 pixels of scroll buttons and lie side by
// side. Like the real strip it will not scroll further once the last tab fits.
struct Strip final : ScrollableTabs {
    std::vector<int> widths;
    int first = 0;
    int client = 200;
    static constexpr int kButtons = 20;

    explicit Strip(std::vector<int> w, int firstVisible = 0)
        : widths(std::move(w)), first(firstVisible) {}
    int TabCount() const override { return static_cast<int>(widths.size()); }
    int FirstVisibleTab() const override { return first; }
    // The right edge of a tab if `from` were the first visible one. A tab before `from` gives just
    // the width of the buttons, and the index must be below the tab count.
    int TabEndFrom(int from, int index) const {
        int x = kButtons;
        for (int i = from; i <= index; ++i) x += widths[static_cast<std::size_t>(i)];
        return x;
    }
    int TabEnd(int index) const override { return TabEndFrom(first, index); }
    void ScrollTabs(int delta) override {
        const int count = TabCount();
        int target = std::clamp(first + delta, 0, std::max(0, count - 1));
        // Finds the smallest first tab with which the last one still fits. With eight tabs of 50,
        // starting at 5 ends at 20 + 150 = 170, but starting at 4 ends at 220, past 200, so
        // scrolling stops at 5. Without tabs this is -1, which the line after the loop raises to
        // 0.
        int fits = count - 1;
        while (fits > 0 && TabEndFrom(fits - 1, count - 1) <= client) --fits;
        first = std::min(target, std::max(0, fits));
    }
};

const std::vector<int> kEight(8, 50);

TEST(TabAutoScroll, EachEntryIntoAnEndZoneMovesTheTabsByOne) {
    // Points on the strip (17 high) unless y says otherwise.
    struct At {
        int x, y = 8;
    };
    struct Row {
        const char* what;
        int first;
        std::vector<At> points;
        std::vector<int> firsts;  // after each point
        std::vector<bool> inZone;
    };
    // The right zone is the last ten pixels, from 190 on. The left one ends before 30, which is
    // the 20 of the buttons and ten more.
    const Row rows[] = {
        {"resting in the right zone scrolls once",
         0,
         {{100}, {190}, {195}, {199}},
         {0, 1, 1, 1},
         {false, true, true, true}},
        {"leaving and coming back scrolls once more",
         0,
         {{195}, {100}, {195}, {150}, {190}},
         {1, 1, 2, 2, 3},
         {true, false, true, false, true}},
        {"the left zone is the buttons and ten pixels beside them",
         3,
         {{29}, {25}, {100}, {5}, {30}},
         {2, 2, 2, 1, 1},
         {true, true, false, true, false}},
        {"from one zone straight into the other", 2, {{5}, {195}}, {1, 1}, {true, true}},
        {"above or below the strip is no zone",
         2,
         {{195, -1}, {5, 17}, {195, 16}, {195, -3}, {195, 0}},
         {2, 2, 3, 3, 4},
         {false, false, true, false, true}},
        {"at the end of the strip nothing moves",
         5,
         {{195}, {100}, {195}},
         {5, 5, 5},
         {true, false, true}},
        {"at the start nothing moves", 0, {{5}, {100}, {5}}, {0, 0, 0}, {true, false, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Strip strip(kEight, r.first);
        // Kept from point to point within a row: a single position cannot tell resting in a zone
        // from entering it.
        bool armed = false;
        std::vector<int> firsts;
        std::vector<bool> inZone;
        for (const At& at : r.points) {
            inZone.push_back(
                AutoScrollTabs(armed, at.x, at.y, {Strip::kButtons, strip.client, 17}, strip));
            firsts.push_back(strip.first);
        }
        EXPECT_EQ(firsts, r.firsts);
        EXPECT_EQ(inZone, r.inZone);
    }
}

TEST(TabAutoScroll, TheInsertionIndexIsScrolledIntoView) {
    struct Row {
        const char* what;
        std::vector<int> widths;
        int first, index, expected;
    };
    // Tab 5 needs first tab 3, as 20 + 3 x 50 = 170 fits and one tab more gives 220. Index 8 lies
    // behind the last tab, and so asks for tab 7 to be in view.
    const Row rows[] = {
        {"a tab past the right edge", kEight, 0, 5, 3},
        {"a tab partly shown", kEight, 0, 3, 1},
        {"a tab already shown", kEight, 1, 3, 1},
        {"a tab before the first visible one", kEight, 4, 1, 1},
        {"behind the last tab", kEight, 0, 8, 5},
        {"behind the last tab, already shown", kEight, 5, 8, 5},
        {"a tab wider than the strip stops at itself", {50, 50, 400, 50}, 0, 2, 2},
        {"no index", kEight, 2, -1, 2},
        {"no tabs", {}, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Strip strip(r.widths, r.first);
        ScrollTabIntoView(r.index, strip.client, strip);
        EXPECT_EQ(strip.first, r.expected);
    }
}

}  // namespace
