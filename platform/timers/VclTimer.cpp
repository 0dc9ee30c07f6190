/*
 * Runs repeating timers through slots that a service creates, either on Qt's event loop or on a
 * clock moved by hand. VclTimer decides when its slot starts or stops, and the slot does the
 * counting. In the manual service, slots and the service share entries, and Advance picks the
 * earliest due entry, reschedules it and then runs its tick. A service must outlive the slots it
 * created.
 */
#include "platform/timers/VclTimer.h"

#include <QTimer>

#include <algorithm>

namespace qev {

namespace {

class QtSlot final : public TimerSlot {
public:
    explicit QtSlot(std::function<void()> tick) {
        // Without a context object the connection lives as long as its sender, timer_, which this
        // slot owns.
        QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    }
    void Start(int intervalMs) override { timer_.start(std::max(0, intervalMs)); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

class QtTimerService final : public TimerService {
public:
    std::unique_ptr<TimerSlot> CreateSlot(std::function<void()> tick) override {
        return std::make_unique<QtSlot>(std::move(tick));
    }
};

}  // namespace

TimerService& QtTimers() {
    static QtTimerService service;
    return service;
}

// Apply comes last because it needs the slot, the interval and the enabled state; an enabled timer
// with a positive interval starts counting during construction.
VclTimer::VclTimer(TimerService& service, int intervalMs, bool enabled,
                   std::function<void()> onTimer)
    : slot_(service.CreateSlot(std::move(onTimer))), interval_(intervalMs), enabled_(enabled) {
    Apply();
}

void VclTimer::SetEnabled(bool enabled) {
    // Returning early keeps the running count, which Apply would restart.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Apply();
}

void VclTimer::SetInterval(int intervalMs) {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    Apply();
}

void VclTimer::Apply() {
    // A timer with interval 0 does not run.
    if (enabled_ && interval_ > 0)
        slot_->Start(interval_);
    else
        slot_->Stop();
}

struct ManualTimerService::Entry {
    std::function<void()> tick;
    bool running = false;
    int interval = 0;
    std::int64_t due = 0;
    std::uint64_t order = 0;  // start order breaks ties of equal due times
};

struct ManualSlot final : TimerSlot {
    ManualTimerService* service;
    std::shared_ptr<ManualTimerService::Entry> entry;
    // Removes the entry from the service's list; a tick in progress survives because Advance holds
    // its own reference.
    ~ManualSlot() override {
        entry->running = false;
        auto& all = service->entries_;
        all.erase(std::remove(all.begin(), all.end(), entry), all.end());
    }
    void Start(int intervalMs) override {
        entry->running = true;
        // At least 1, so each tick moves the due time forward and the loop in Advance ends.
        entry->interval = std::max(1, intervalMs);
        entry->due = service->now_ + entry->interval;
        entry->order = service->nextOrder_++;
    }
    void Stop() override { entry->running = false; }
};

std::unique_ptr<TimerSlot> ManualTimerService::CreateSlot(std::function<void()> tick) {
    auto entry = std::make_shared<Entry>();
    entry->tick = std::move(tick);
    entries_.push_back(entry);
    auto slot = std::make_unique<ManualSlot>();
    slot->service = this;
    slot->entry = entry;
    return slot;
}

void ManualTimerService::Advance(int ms) {
    const std::int64_t end = now_ + ms;
    for (;;) {
        std::shared_ptr<Entry> next;
        for (const auto& e : entries_)
            if (e->running && e->due <= end &&
                (!next || e->due < next->due || (e->due == next->due && e->order < next->order)))
                next = e;
        if (!next) break;
        now_ = next->due;
        // Rescheduled before the tick, so a Stop or Start inside it has the last word. The fresh
        // order puts it behind others due at the same time: with A every 10 and B every 20, both
        // started at 0, Advance(20) runs A at 10, then B and A at 20.
        next->due += next->interval;
        next->order = nextOrder_++;
        // The tick may stop, restart or destroy any timer, this one included.
        auto keep = next;
        keep->tick();
    }
    now_ = end;
}

int ManualTimerService::RunningCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->running; }));
}

}  // namespace qev
