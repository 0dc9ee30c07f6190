// A timer that behaves like the class library's: enabling a running timer or setting its
// present interval again does not restart its count; a new interval while it runs starts the
// count afresh. Ticks come from a TimerService: the program's runs on the event loop, tests
// drive a ManualTimerService by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qev {

// One repeating count of the service; Start restarts it.
class TimerSlot {
public:
    virtual ~TimerSlot() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    // tick runs on every expiry while the slot is started.
    [[nodiscard]] virtual std::unique_ptr<TimerSlot> CreateSlot(std::function<void()> tick) = 0;
};

// The event loop's timers.
[[nodiscard]] TimerService& QtTimers();

class VclTimer {
public:
    VclTimer(TimerService& service, int intervalMs, bool enabled, std::function<void()> onTimer);
    VclTimer(const VclTimer&) = delete;
    VclTimer& operator=(const VclTimer&) = delete;

    void SetEnabled(bool enabled);
    void SetInterval(int intervalMs);
    [[nodiscard]] bool Enabled() const { return enabled_; }
    [[nodiscard]] int Interval() const { return interval_; }

private:
    void Apply();

    std::unique_ptr<TimerSlot> slot_;
    int interval_;
    bool enabled_;
};

// A clock that moves only when told: Advance fires every due tick in time order.
class ManualTimerService final : public TimerService {
public:
    std::unique_ptr<TimerSlot> CreateSlot(std::function<void()> tick) override;
    void Advance(int ms);
    [[nodiscard]] std::int64_t Now() const { return now_; }
    // Started slots (for checks that nothing is left running).
    [[nodiscard]] int RunningCount() const;

private:
    struct Entry;
    friend struct ManualSlot;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace qev
