// Fitting a window into the work area of its monitor: moved in first, shrunk only where it is
// still too large, on the monitor it overlaps most or else the nearest one.
#include <gtest/gtest.h>

#include "gui/model/layout/WindowFit.h"

namespace qev {
namespace {

TEST(WindowFit, AWindowIsMovedIntoItsMonitorThenShrunk) {
    // A laptop screen with a panel at the top, and a larger monitor to its right.
    const std::vector<TLayoutRect> areas{{0, 24, 1280, 800}, {1280, 0, 3200, 1080}};
    struct Case {
        const char* name;
        TLayoutRect window, fitted;
    } cases[] = {
        {"inside stays", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"too tall: moved up to the panel, then cut", {20, 20, 1000, 850}, {20, 24, 1000, 800}},
        {"off the right edge of the first monitor moves back",
         {900, 100, 1400, 600},
         {780, 100, 1280, 600}},
        {"mostly on the second monitor stays there",
         {1500, 500, 2500, 1300},
         {1500, 280, 2500, 1080}},
        {"above the top edge comes down", {200, -300, 600, 100}, {200, 24, 600, 424}},
        {"wider and taller than any monitor fills its own",
         {1300, -50, 4000, 2000},
         {1280, 0, 3200, 1080}},
        {"on no monitor: into the nearest one", {-5000, 300, -4600, 600}, {0, 300, 400, 600}},
        {"empty window is kept", {10, 10, 10, 400}, {10, 10, 10, 400}},
    };
    for (const Case& c : cases) {
        const TLayoutRect f = FitIntoWorkArea(c.window, areas);
        EXPECT_EQ(f, c.fitted) << c.name << ": " << f.left << "," << f.top << "," << f.right << ","
                               << f.bottom;
    }
    EXPECT_EQ(FitIntoWorkArea({20, 20, 1000, 850}, {}), (TLayoutRect{20, 20, 1000, 850}));
    EXPECT_EQ(WorkAreaOf({0, 0, 10, 10}, {}), nullptr);
}

}  // namespace
}  // namespace qev
