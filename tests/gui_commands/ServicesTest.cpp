// Window services that stand on models: the alpha of floating bars, the transparency modes,
// status texts by code and panel questions answered by the layout.
#include <gtest/gtest.h>

#include "gui/model/layout/ToolsLayout.h"
#include "gui/model/services/BarTransparency.h"
#include "gui/model/services/PanelQueries.h"
#include "gui/model/services/StatusTexts.h"

namespace qevtest {
namespace {

TEST(CommandsServices, BarAlphaFollowsPreferencesAndCursorDistance) {
    const qev::AlphaRect bar{100, 100, 200, 150};
    struct Case {
        int high, low, force;
        bool dynamic, running;
        int x, y;
        int alpha;
    } cases[] = {
        {60, 20, 10, true, true, 150, 120, 102},   // inside
        {60, 20, 10, true, true, 100, 100, 102},   // the top-left corner is inside
        {60, 20, 10, true, true, 50, 120, 153},    // 50 pixels left
        {60, 20, 10, true, true, 249, 120, 153},   // 50 pixels right of the last column
        {60, 20, 10, true, true, 0, 120, 204},     // 100 pixels away
        {60, 20, 10, true, true, 100, 500, 204},   // far away: never beyond the low alpha
        {60, 20, 10, false, true, 0, 0, 102},      // running, not dynamic
        {60, 20, 10, true, false, 150, 120, 204},  // not running
        {90, 30, 25, false, false, 0, 0, 179},     // 76.5 rounds to the even 76
        {90, 10, 0, true, true, 150, 120, 25},     // no force: inside is the high alpha
        {90, 10, 0, true, true, 99, 120, 229},     // and anywhere else the low one
    };
    for (const Case& c : cases) {
        qev::TransparencyPreferences prefs;
        prefs.highestTransparency = c.high;
        prefs.lowestTransparency = c.low;
        prefs.force = c.force;
        prefs.dynamic = c.dynamic;
        EXPECT_EQ(qev::BarAlpha(prefs, c.running, c.x, c.y, bar), c.alpha)
            << c.high << "/" << c.low << " at " << c.x << "," << c.y;
    }
}

class FakeBar final : public qev::TransparentBar {
public:
    FakeBar(bool visible, qev::AlphaRect rect) : visible_(visible), rect_(rect) {}
    bool BarVisible() const override { return visible_; }
    qev::AlphaRect ScreenRect() const override { return rect_; }
    void SetLayered(bool on) override { layered = on; }
    void SetAlpha(int a) override { alpha = a; }
    bool layered = false;
    int alpha = -1;

private:
    bool visible_;
    qev::AlphaRect rect_;
};

TEST(CommandsServices, AutoAndForcedTransparencyExcludeEachOther) {
    qev::TransparencyPreferences prefs;
    FakeBar near(true, {0, 0, 50, 50}), far(true, {500, 500, 550, 550}),
        hidden(false, {0, 0, 50, 50});
    const std::vector<qev::TransparentBar*> bars{&near, &far, &hidden};
    qev::BarTransparency t;
    t.Begin(prefs, {0, 0, 100, 100}, bars, 10, 10);
    EXPECT_TRUE(t.AutoRunning());
    EXPECT_TRUE(near.layered);
    EXPECT_EQ(near.alpha, 25);
    EXPECT_FALSE(far.layered);
    EXPECT_FALSE(hidden.layered);
    t.SetForced(true, prefs, bars, 10, 10);  // refused while auto runs
    EXPECT_FALSE(t.Forced());
    t.End(prefs, bars, 10, 10);
    EXPECT_FALSE(t.AutoRunning());
    EXPECT_FALSE(near.layered);

    t.SetForced(true, prefs, bars, 10, 10);
    EXPECT_TRUE(far.layered && hidden.layered);
    t.Begin(prefs, {0, 0, 100, 100}, bars, 10, 10);  // refused while forced
    EXPECT_FALSE(t.AutoRunning());
    t.End(prefs, bars, 10, 10);  // ignored while forced
    EXPECT_TRUE(far.layered);

    qev::BarTransparency off;
    prefs.autoTransparent = false;
    off.Begin(prefs, {0, 0, 100, 100}, bars, 10, 10);
    EXPECT_FALSE(off.AutoRunning());
}

TEST(CommandsServices, StatusCodesActOnTheActiveWindowOrOnEveryWindow) {
    qev::TStatusTexts active, other;
    const std::vector<qev::TStatusTexts*> all{&active, &other};
    qev::SetStatusText(-4, nullptr, &active, all);  // nothing saved: nothing changes
    qev::SetStatusText(1, "one", &active, all);
    qev::SetStatusText(3, "three", &active, all);
    qev::SetStatusText(4, "four", &active, all);
    qev::SetStatusText(-2, "Caption", &active, all);
    qev::SetStatusText(9, "nothing", &active, all);
    EXPECT_EQ(qev::GetStatusText(1, &active), "one");
    EXPECT_EQ(qev::GetStatusText(-2, &active), "Caption");
    EXPECT_EQ(qev::GetStatusText(5, &active), "");
    EXPECT_EQ(qev::GetStatusText(1, nullptr), "");
    EXPECT_EQ(qev::GetStatusText(1, &other), "");

    qev::SetStatusText(-3, nullptr, &active, all);
    qev::SetStatusText(-1, nullptr, &active, all);
    EXPECT_EQ(qev::GetStatusText(1, &active), "");
    EXPECT_EQ(qev::GetStatusText(4, &other), qev::kIdleStatusText);

    // While the progress bar shows, panel 1 text goes to panel 3.
    qev::SetStatusText(-5, "Loading", &active, all);
    qev::SetStatusText(1, "abc", &active, all);
    qev::SetStatusText(-7, nullptr, &active, all);
    EXPECT_EQ(qev::GetStatusText(2, &active), "Loading");
    EXPECT_EQ(qev::GetStatusText(3, &active), "abc");
    EXPECT_EQ(active.Progress(), 1);
    // Restored by the same rule: panel 1's text goes to panel 3, then panel 3's own over it.
    qev::SetStatusText(-4, nullptr, &active, all);
    EXPECT_EQ(qev::GetStatusText(1, &active), "");
    EXPECT_EQ(qev::GetStatusText(3, &active), "three");
    EXPECT_EQ(qev::GetStatusText(4, &active), "four");
    qev::SetStatusText(-6, nullptr, &active, all);
    EXPECT_FALSE(active.ProgressShown());
    EXPECT_EQ(active.Progress(), 0);
    EXPECT_EQ(qev::GetStatusText(2, &active), "");
}

TEST(CommandsServices, APanelIsFloatingWhenItsFrameFloats) {
    qev::TToolsLayout layout;
    layout.AddFrameForPanel("Files").FrameState = qev::fsFloating;
    layout.AddFrameForPanel("Projects");
    EXPECT_TRUE(qev::IsPanelFloatingIn(layout, "Files"));
    EXPECT_FALSE(qev::IsPanelFloatingIn(layout, "Projects"));
    EXPECT_FALSE(qev::IsPanelFloatingIn(layout, "Nowhere"));
}

}  // namespace
}  // namespace qevtest
