/*
 * Checks on a hand-moved clock when a timer restarts its count, and that a tick may destroy
 * another timer. Times are exact because the clock moves only through Advance.
 */
#include "platform/timers/VclTimer.h"

#include <gtest/gtest.h>

using namespace qev;

TEST(VclTimer, EnablingAgainOrTheSameIntervalKeepsTheCount) {
    ManualTimerService clock;
    std::vector<std::int64_t> fired;
    VclTimer t(clock, 100, false, [&] { fired.push_back(clock.Now()); });
    clock.Advance(500);
    EXPECT_TRUE(fired.empty());
    t.SetEnabled(true);
    clock.Advance(60);
    t.SetEnabled(true);  // already on: no restart
    t.SetInterval(100);  // unchanged: no restart
    clock.Advance(40);
    ASSERT_EQ(fired.size(), 1u);
    // Enabled at 500, so due at 600; a restart by either call at 560 would make it 660.
    EXPECT_EQ(fired[0], 600);
    clock.Advance(30);
    t.SetInterval(50);  // changed while running: counts afresh from now
    clock.Advance(49);
    EXPECT_EQ(fired.size(), 1u);
    clock.Advance(1);
    // Counted from the change at 630. Counting from the last tick at 600 would give 650.
    EXPECT_EQ(fired.back(), 680);
    t.SetEnabled(false);
    clock.Advance(1000);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(clock.RunningCount(), 0);
}

TEST(VclTimer, ATickMayStopOrDestroyTimers) {
    ManualTimerService clock;
    int a = 0;
    auto other = std::make_unique<VclTimer>(clock, 10, true, [] {});
    VclTimer first(clock, 5, true, [&] {
        ++a;
        other.reset();
    });
    clock.Advance(20);
    // Ticks at 5, 10, 15 and 20. The other timer is gone at the first of them, before its own
    // first tick at 10, and later resets find an empty pointer.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(clock.RunningCount(), 1);
}
