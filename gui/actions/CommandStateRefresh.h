// The periodic refresh of command states in one window: every action shown on the window's
// visible bars (drop-downs included) asks its launcher once per pass, however many items and
// bars show it.
#pragma once

#include <cstdint>

namespace qev {

namespace bars {
class BarManager;
}

// One pass now. Answers the number of actions updated.
int RefreshCommandStates(bars::BarManager& manager);

// The window's throttle: a pass at most once every interval.
class CommandStateRefresher {
public:
    explicit CommandStateRefresher(bars::BarManager& manager, std::int64_t intervalMs = 500)
        : manager_(manager), interval_(intervalMs) {}
    // Runs a pass when none ran in the last interval (nowMs from any monotonic clock); true
    // when it ran.
    bool RefreshIfDue(std::int64_t nowMs);
    // The next RefreshIfDue runs a pass whatever the time.
    void Invalidate() { due_ = true; }

private:
    bars::BarManager& manager_;
    std::int64_t interval_;
    std::int64_t last_ = 0;
    bool due_ = true;
};

}  // namespace qev
