// Runs an idle pass whenever the GUI thread's event loop runs dry, the way a classic
// application's idle event works: one pass after each burst of events, also inside nested
// (modal) loops, then the loop waits for the next event.
#pragma once

#include <QObject>

#include <functional>

namespace qev {

class IdleDispatcher final : public QObject {
    Q_OBJECT
public:
    using PassFunc = std::function<void()>;
    // true while there is work left for a later pass (for example queued process calls).
    using MoreWorkFunc = std::function<bool()>;

    // Hooks the event dispatcher of the current thread; needs a QCoreApplication.
    IdleDispatcher(PassFunc pass, MoreWorkFunc moreWork, QObject* parent = nullptr);
    ~IdleDispatcher() override;

    // Asks for a pass the next time the loop is about to wait, even without new events.
    void Arm() { armed_ = true; }
    [[nodiscard]] long PassCount() const { return passes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AboutToBlock();
    void RunPass();

    PassFunc pass_;
    MoreWorkFunc moreWork_;
    bool armed_ = true;
    bool posted_ = false;
    bool inPass_ = false;
    long passes_ = 0;
};

}  // namespace qev
