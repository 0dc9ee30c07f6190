// The behaviour of one edge button of an unpinned panel frame and its pop-up panel, apart from
// the widgets: when the pop-up opens and hides by itself (hover and hide delays, measured from
// the first watch tick that finds their condition true), how it slides out of the strip and
// back, where it is placed and how deep it is. The widgets answer the pointer and focus
// questions and carry out what the state asks of them (PopupPanelView).
#pragma once

#include <functional>
#include <optional>

#include "gui/model/layout/LayoutItems.h"
#include "platform/timers/VclTimer.h"

namespace qev::docking {

// The preference values the pop-ups read each time they need them.
struct PopupPreferences {
    int popupDelay = 25;      // "Popup delay"
    int hideDelay = 25;       // "Hide delay"
    int animationSpeed = 25;  // "Animation Speed"
    bool animated = true;     // "Animated Panels"
};

// Delays in ms and the slide step in pixels per tick. The stored values are cut to 0-100 first:
// out of that range a delay would overflow or turn negative and a slide would never end.
[[nodiscard]] int HoverDelayMs(const PopupPreferences& prefs);
[[nodiscard]] int HideDelayMs(const PopupPreferences& prefs);
[[nodiscard]] int SlideStep(const PopupPreferences& prefs);

inline constexpr int kWatchIntervalMs = 50;
inline constexpr int kSlideIntervalMs = 10;

// What the state machine finds out about the pointer and the focus at a watch tick.
struct PopupProbe {
    bool windowActive = false;  // the document window is the active window
    bool focused = false;       // the pop-up holds the focus
    bool overButton = false;    // the window under the pointer is the edge button
    bool overPopup = false;     // ... is the pop-up or one of its children (it has a window)
};

// What the edge button and its pop-up widgets do for the state machine. Rectangles are in the
// document window's client coordinates.
class PopupPanelView {
public:
    // The frame's rectangle for the pop-up; nullopt when the button has no bounds callback.
    virtual std::optional<TLayoutRect> PopupBounds() = 0;
    virtual void SetPopupRect(const TLayoutRect& rect) = 0;
    // Front, active look, the hosted view shown inside the pop-up.
    virtual void PreparePopup() = 0;
    // The snapshot of the live contents at that size, for the slides.
    virtual void TakeSnapshot(int width, int height) = 0;
    // Live contents shown and snapshot hidden, or the reverse.
    virtual void ShowLive(bool live) = 0;
    virtual void SetPopupVisible(bool visible) = 0;
    virtual void HideHostedView() = 0;
    virtual void RepaintButton() = 0;
    virtual void ProcessPaints() = 0;
    // A click on the button opened the pop-up: focus, the frame's activation, then the
    // caption press that may start a one-panel drag.
    virtual void FocusPopup() = 0;
    virtual void PopupActivated() = 0;
    virtual void CaptionPressed() = 0;
    [[nodiscard]] virtual PopupProbe Probe() = 0;

protected:
    ~PopupPanelView() = default;
};

class PopupPanelState {
public:
    PopupPanelState(TimerService& timers, PopupPanelView& view,
                    std::function<PopupPreferences()> preferences);

    void SetSite(std::int32_t site);
    [[nodiscard]] std::int32_t Site() const { return site_; }
    [[nodiscard]] bool Vertical() const { return site_ == dsLeft || site_ == dsRight; }

    void ShowInstant();
    void HideInstant();
    void AnimatedShow();
    void AnimatedHide();
    // Around panel drags: the hover, hide and watch timers stop, and the watch runs again.
    void StopTimers();
    void StartWatch();
    // Places the pop-up again while it is open (the window changed size).
    void RepositionPopup();

    void MouseEnter();
    void MouseLeave();
    void LeftButtonDown();

    // The pop-up's size changed by other means than a slide (the widget reports it).
    void PopupResized(const TLayoutRect& rect);
    // The resizer grip moved by delta pixels along its axis; the outer edge stays.
    void ResizeBy(int delta);

    [[nodiscard]] bool Open() const { return open_; }
    [[nodiscard]] bool NoReopen() const { return noReopen_; }
    [[nodiscard]] bool Sliding() const { return slidingOut_ || slidingIn_; }
    [[nodiscard]] bool SlidingOut() const { return slidingOut_; }
    [[nodiscard]] bool SlidingIn() const { return slidingIn_; }
    [[nodiscard]] int Extent() const { return extent_; }
    [[nodiscard]] const TLayoutRect& PopupRect() const { return rect_; }
    [[nodiscard]] bool HoverTimerOn() const { return hover_.Enabled(); }
    [[nodiscard]] bool HideTimerOn() const { return hide_.Enabled(); }
    [[nodiscard]] bool WatchTimerOn() const { return watch_.Enabled(); }

private:
    void PositionPopup();
    void Prepare();
    void SetRect(const TLayoutRect& rect);
    void WatchTick();
    void HoverFired();
    void HideFired();
    void SlideOutTick();
    void SlideInTick();
    [[nodiscard]] int Depth() const;

    PopupPanelView& view_;
    std::function<PopupPreferences()> preferences_;
    std::int32_t site_ = dsLeft;
    TLayoutRect rect_;
    int extent_ = -1;
    bool open_ = false;
    bool noReopen_ = false;
    bool slidingOut_ = false;
    bool slidingIn_ = false;
    VclTimer hover_;
    VclTimer hide_;
    VclTimer slideOut_;
    VclTimer slideIn_;
    VclTimer watch_;
};

}  // namespace qev::docking
