// The one engine for local modal loops on the GUI thread (drags of bar items, panels, binder
// tabs): a nested event loop with the mouse grabbed by a visible widget and an application
// event filter. Mouse moves go to the client; the primary button's release ends the loop;
// Escape ends it; Ctrl presses and releases are reported; every other mouse, wheel and key
// event is swallowed, while timers, paints and posted events run as usual. The grab, the filter
// and the override cursor are always released, whatever ends the loop.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;
class QEventLoop;

namespace qev {

enum class TrackEnd { Released, Escape, CaptureLost, Quit, OwnerGone };

class TrackClient {
public:
    // screen: the pointer in screen coordinates, clamped to the clip rectangle when one is set.
    virtual void Moved(QPoint screen, Qt::KeyboardModifiers modifiers) = 0;
    virtual void CtrlChanged(QPoint screen, Qt::KeyboardModifiers modifiers) {}

protected:
    ~TrackClient() = default;
};

struct TrackResult {
    TrackEnd end = TrackEnd::Released;
    QPoint screen;                    // last pointer position (clamped)
    Qt::KeyboardModifiers modifiers;  // at the end (from the ending event)
};

class ModalTracker final : public QObject {
    Q_OBJECT
public:
    ModalTracker();
    ~ModalTracker() override;

    // Runs the loop until it ends. grabber: a visible widget that takes the mouse grab (the
    // widget that started the drag). owner: the loop ends with OwnerGone when it is destroyed.
    // start: the pointer where the drag began.
    TrackResult Run(QWidget& grabber, TrackClient& client, QPoint start, QObject* owner = nullptr,
                    std::optional<QRect> clip = std::nullopt);

    // True while any tracker loop runs (a second drag does not start inside one).
    [[nodiscard]] static bool Active();

    // Where the pointer's button state comes from when a loop starts: when it says the primary
    // button is already up, Run returns Released at once. Defaults to the application's state;
    // tests that deliver events straight to widgets set their own.
    static void SetPrimaryDownProbe(std::function<bool()> probe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish(TrackEnd end);
    QPoint Clamp(QPoint p) const;

    TrackClient* client_ = nullptr;
    QEventLoop* loop_ = nullptr;
    QPointer<QWidget> grabber_;
    QPointer<QObject> owner_;
    bool watchOwner_ = false;
    std::optional<QRect> clip_;
    TrackResult result_;
    bool finished_ = false;
};

}  // namespace qev
