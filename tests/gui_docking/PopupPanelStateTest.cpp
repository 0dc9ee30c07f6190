/*
 * Drives the pop-up's state with a clock moved by hand and a view that records what it is told, so
 * that delays and slide steps come out as exact numbers. A test sets the view's probe to say where
 * pointer and focus are, moves the clock, and reads the outcome from the view's rectangle, flags
 * and event list. The clock and the view are shared by every state built in a test. A test that
 * builds one state per row therefore stops the fixture's own state first, or both would act on the
 * same view.
 */
#include "gui/model/docking/PopupPanelState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qev;
using namespace qev::docking;

namespace {

// The widgets' side, recorded: the probe is what the pointer and focus are at present.
struct View : PopupPanelView {
    // Left, top, right, bottom: a place 200 wide and 600 high. An empty optional means that there
    // is no place to give, and then the rectangle must stay untouched.
    std::optional<TLayoutRect> bounds = TLayoutRect{28, 24, 228, 624};
    TLayoutRect rect;
    bool visible = false;
    bool live = true;
    int snapshots = 0;
    int focusCalls = 0;
    std::vector<std::string> events;
    // The first three flags say that the window is active, that the pop-up has the focus and that
    // the pointer is on the button. The default is an active window with the pointer elsewhere.
    PopupProbe probe{true, false, false, false};

    std::optional<TLayoutRect> PopupBounds() override { return bounds; }
    void SetPopupRect(const TLayoutRect& r) override { rect = r; }
    void PreparePopup() override {}
    void TakeSnapshot(int, int) override { ++snapshots; }
    void ShowLive(bool l) override { live = l; }
    // Each call adds an event, even one that changes nothing, so showing an open pop-up again
    // would make the list longer.
    void SetPopupVisible(bool v) override {
        visible = v;
        events.push_back(v ? "shown" : "hidden");
    }
    void HideHostedView() override {}
    void RepaintButton() override {}
    void ProcessPaints() override {}
    void FocusPopup() override {
        ++focusCalls;
        events.push_back("focus");
    }
    void PopupActivated() override { events.push_back("activated"); }
    void CaptionPressed() override { events.push_back("caption"); }
    PopupProbe Probe() override { return probe; }
};

struct PopupFixture : ::testing::Test {
    ManualTimerService clock;
    View view;
    PopupPreferences prefs{25, 25, 25, false};
    // Declared last because it works on the members above: they are built before it and destroyed
    // after it. The lambda returns the preferences as they are when it is called, so a test may
    // change them after this object exists.
    PopupPanelState state{clock, view, [this] { return prefs; }};
    // Runs the clock until the pop-up is shown (or the limit passes); the time it took.
    std::int64_t MsUntil(bool visible, int limit = 5000) {
        // Steps of 1 ms make the result exact. If the wanted visibility never comes, the result is
        // the limit, which is far above the longest time expected here, 900 ms.
        const std::int64_t start = clock.Now();
        while (view.visible != visible && clock.Now() - start < limit) clock.Advance(1);
        return clock.Now() - start;
    }
};

}  // namespace

TEST(PopupPreferencesTest, DelaysAndStepsFollowThePreferencesWithinRange) {
    struct Row {
        int value, delay, step;
    };
    // The delay is 100 + 30 x value and the step value + 5, with the value first limited to 0 to
    // 100: 25 gives 850 and 30, -20 counts as 0 and gives 100 and 5, and 1000000 counts as 100.
    const Row rows[] = {{25, 850, 30},    {10, 400, 15}, {0, 100, 5},
                        {100, 3100, 105}, {-20, 100, 5}, {1000000, 3100, 105}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        const PopupPreferences p{r.value, r.value, r.value, true};
        EXPECT_EQ(HoverDelayMs(p), r.delay);
        EXPECT_EQ(HideDelayMs(p), r.delay);
        EXPECT_EQ(SlideStep(p), r.step);
    }
}

TEST_F(PopupFixture, RestingOnTheButtonOpensOnceAfterTheHoverDelayAndLeavingHidesIt) {
    state.StopTimers();  // each row has its own pop-up
    struct Row {
        int popupDelay, hideDelay;
    };
    // The first row opens after 50 + 400 = 450 ms and hides after 50 + 100 = 150 ms; the second
    // takes 50 + 850 = 900 ms both ways.
    for (const Row r : {Row{10, 0}, Row{25, 25}}) {
        SCOPED_TRACE(r.popupDelay);
        prefs.popupDelay = r.popupDelay;
        prefs.hideDelay = r.hideDelay;
        PopupPanelState s(clock, view, [this] { return prefs; });
        view.probe = {true, false, true, false};
        // The first watch tick finds the pointer after 50 ms; the pop-up opens one delay later,
        // although every later tick enables the timer and sets its interval again.
        EXPECT_EQ(MsUntil(true), 50 + HoverDelayMs(prefs));
        EXPECT_TRUE(s.Open());
        EXPECT_TRUE(s.NoReopen());
        EXPECT_EQ(view.rect, (TLayoutRect{28, 24, 228, 624}));
        const auto shown = view.events.size();
        clock.Advance(5000);
        EXPECT_EQ(view.events.size(), shown);  // it stays open, shown once
        // The pointer leaves button and pop-up: it hides one hide delay after the first tick
        // that finds it away (the ticks come every 50 ms, in step with the clock here).
        view.probe = {true, false, false, false};
        EXPECT_EQ(MsUntil(false), 50 + HideDelayMs(prefs));
        EXPECT_FALSE(s.Open());
        s.StopTimers();
    }
}

TEST_F(PopupFixture, FocusAndAnInactiveWindowKeepItAsItIs) {
    // The shortest hide delay, 100 ms, makes the waits of 3000 ms below long enough to show that
    // hiding is held back and not just late.
    prefs.hideDelay = 0;
    view.probe = {true, false, true, false};
    MsUntil(true);
    view.probe = {true, true, false, false};  // focused, the pointer elsewhere
    clock.Advance(3000);
    EXPECT_TRUE(view.visible);
    view.probe = {false, false, false, false};  // another window is active
    clock.Advance(3000);
    EXPECT_TRUE(view.visible);
    // The countdown itself must be off, or the pop-up would still vanish some time later.
    EXPECT_FALSE(state.HideTimerOn());
    state.HideInstant();
    // Opening by hovering also blocks reopening. The pointer is reported as gone so that the
    // inactive window is what keeps the pop-up closed below, not that block.
    state.MouseLeave();
    view.probe = {false, false, true, false};
    clock.Advance(3000);
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(state.HoverTimerOn());
}

TEST_F(PopupFixture, ClickingTheButtonOfAnOpenFocusedPopupClosesItUntilThePointerLeaves) {
    // A click opens without any delay, as the clock has not moved yet. The order of the events
    // counts: the pop-up is shown before it is given the focus.
    state.LeftButtonDown();
    EXPECT_EQ(view.events, (std::vector<std::string>{"shown", "focus", "activated", "caption"}));
    EXPECT_TRUE(state.Open());
    view.probe = {true, true, true, false};
    state.LeftButtonDown();
    EXPECT_FALSE(state.Open());
    EXPECT_FALSE(view.visible);
    clock.Advance(5000);  // resting on the button does not reopen it
    EXPECT_FALSE(view.visible);
    state.MouseLeave();
    state.MouseEnter();
    // The delay counts from the watch tick that finds the pointer, not from MouseEnter, which
    // would give 850.
    EXPECT_EQ(MsUntil(true), 50 + 850);
}

TEST_F(PopupFixture, SlidesStepByTheAnimationSpeedAndCutTheLastStep) {
    state.StopTimers();  // each row has its own pop-up
    prefs.animated = true;
    // A speed of 15 gives steps of 15 + 5 = 20 pixels, one for each 10 ms of the clock.
    prefs.animationSpeed = 15;
    struct Row {
        int extent;
        std::vector<int> widths;
    };
    // 190 is no multiple of 20: after nine steps the width is 180, and the tenth adds only the 10
    // that are left.
    const Row rows[] = {{200, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
                        {190, {20, 40, 60, 80, 100, 120, 140, 160, 180, 190}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.extent);
        view.bounds = TLayoutRect{800, 24, 800 + r.extent, 624};
        PopupPanelState s(clock, view, [this] { return prefs; });
        s.SetSite(dsLeft);
        s.AnimatedShow();
        EXPECT_TRUE(s.SlidingOut());
        // The slide begins with an empty rectangle that is already visible, and the live contents
        // stay off until the full width is reached.
        EXPECT_EQ(view.rect.right - view.rect.left, 0);
        EXPECT_TRUE(view.visible);
        EXPECT_FALSE(view.live);
        s.AnimatedShow();  // ignored while the slide runs
        s.AnimatedHide();
        std::vector<int> widths;
        while (s.SlidingOut()) {
            clock.Advance(10);
            widths.push_back(view.rect.right - view.rect.left);
        }
        EXPECT_EQ(widths, r.widths);
        EXPECT_TRUE(s.Open());
        EXPECT_TRUE(view.live);
        EXPECT_EQ(s.Extent(), r.extent);
        s.AnimatedHide();
        int ticks = 0;
        while (s.SlidingIn()) {
            clock.Advance(10);
            ++ticks;
        }
        EXPECT_FALSE(s.Open());
        EXPECT_FALSE(view.visible);
        // Rounded up, since a cut step takes a whole tick too: 209 / 20 and 219 / 20 both give 10.
        EXPECT_EQ(ticks, (r.extent + 19) / 20);
        EXPECT_EQ(view.rect.left, 800);
        s.StopTimers();
    }
}

TEST_F(PopupFixture, SlidesGrowFromTheStripOnEverySide) {
    state.StopTimers();  // each row has its own pop-up
    prefs.animated = true;
    struct Row {
        std::int32_t site;
        TLayoutRect bounds, collapsed, firstTick;
    };
    // The edge beside the strip stays put and the opposite one moves by 30, the step for speed 25.
    // At the right site, for instance, the right edge stays at 800 while the left one goes from
    // 800 to 770.
    const Row rows[] = {
        {dsLeft, {28, 0, 228, 500}, {28, 0, 28, 500}, {28, 0, 58, 500}},
        {dsTop, {0, 28, 500, 228}, {0, 28, 500, 28}, {0, 28, 500, 58}},
        {dsRight, {600, 0, 800, 500}, {800, 0, 800, 500}, {770, 0, 800, 500}},
        {dsBottom, {0, 400, 500, 600}, {0, 600, 500, 600}, {0, 570, 500, 600}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.site);
        view.bounds = r.bounds;
        PopupPanelState s(clock, view, [this] { return prefs; });
        s.SetSite(r.site);
        s.AnimatedShow();
        EXPECT_EQ(view.rect, r.collapsed);
        clock.Advance(10);
        EXPECT_EQ(view.rect, r.firstTick);
        s.ShowInstant();  // stops the slide-out; already open? no: shows at once
        clock.Advance(100);
        // The next row must find the shared view hidden.
        s.HideInstant();
        s.StopTimers();
    }
}

TEST_F(PopupFixture, TheResizerChangesTheDepthForTheLifeOfThePopup) {
    state.StopTimers();  // each row has its own pop-up
    struct Row {
        std::int32_t site;
        TLayoutRect bounds;
        int delta;
        TLayoutRect resized;
    };
    // The delta moves the free edge in screen coordinates, so its sign means opposite things on
    // opposite sides: -50 at the right takes the left edge from 600 to 550 and deepens the pop-up
    // from 200 to 250, while -30 at the top makes it 170 deep.
    const Row rows[] = {
        {dsRight, {600, 0, 800, 500}, -50, {550, 0, 800, 500}},
        {dsLeft, {28, 0, 228, 500}, 40, {28, 0, 268, 500}},
        {dsTop, {0, 28, 500, 228}, -30, {0, 28, 500, 198}},
        {dsBottom, {0, 400, 500, 600}, 20, {0, 420, 500, 600}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.site);
        view.bounds = r.bounds;
        PopupPanelState s(clock, view, [this] { return prefs; });
        s.SetSite(r.site);
        s.ShowInstant();
        s.ResizeBy(r.delta);
        EXPECT_EQ(view.rect, r.resized);
        // Placed again (the window grew along the strip): the new depth stays.
        TLayoutRect grown = r.bounds;
        if (s.Vertical())
            grown.bottom += 100;
        else
            grown.right += 100;
        view.bounds = grown;
        s.RepositionPopup();
        // The bounds handed out still have the old depth of 200, so this fails if placing the
        // pop-up again forgets the resize.
        EXPECT_EQ(s.Extent(), s.Vertical() ? r.resized.right - r.resized.left
                                           : r.resized.bottom - r.resized.top);
        if (s.Vertical()) EXPECT_EQ(view.rect.bottom, grown.bottom);
        s.StopTimers();
    }
}

TEST_F(PopupFixture, WithoutBoundsThePopupIsNotMovedAndStoppedTimersStayStopped) {
    view.bounds.reset();
    // A rectangle no placement would produce, so that any move shows.
    view.rect = {1, 2, 3, 4};
    state.ShowInstant();
    EXPECT_EQ(view.rect, (TLayoutRect{1, 2, 3, 4}));
    state.HideInstant();
    state.StopTimers();
    EXPECT_EQ(clock.RunningCount(), 0);
    view.probe = {true, false, true, false};
    clock.Advance(5000);
    EXPECT_FALSE(view.visible);
    // Watching can be taken up again after a stop, and the full tick and delay are then due once
    // more.
    state.StartWatch();
    EXPECT_EQ(MsUntil(true), 50 + 850);
}
