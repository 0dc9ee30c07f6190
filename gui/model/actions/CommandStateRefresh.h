// The periodic refresh of command states in one window: every action shown on the window's
// visible bars (drop-downs included) asks its launcher once per pass, however many items and
// bars show it. The updates of one pass are reported to the bar widgets as one change.
#pragma once

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace qev {

namespace bars {
class BarAction;
class BarManager;
}  // namespace bars

// One pass now, walking the visible bars. Answers the number of actions updated.
int RefreshCommandStates(bars::BarManager& manager);

// The refresh of one window: the actions shown are collected again only after the bars
// changed, so a pass costs one update per action whatever the number of links; and a pass
// runs at most once every interval.
class CommandStateRefresher {
public:
    explicit CommandStateRefresher(bars::BarManager& manager, std::int64_t intervalMs = 500);
    ~CommandStateRefresher();
    CommandStateRefresher(const CommandStateRefresher&) = delete;
    CommandStateRefresher& operator=(const CommandStateRefresher&) = delete;

    // One pass now; the number of actions updated.
    int RefreshNow();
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
    bool stale_ = true;
    bool inPass_ = false;
    std::vector<QPointer<bars::BarAction>> shown_;
    QMetaObject::Connection changed_, visibility_;
};

}  // namespace qev
