/*
 * Runs the pop-up as a small state machine. WatchTick samples the view's probe and switches the
 * hover or hide timer on; when one fires, the pop-up is shown or hidden, at once or by a slide
 * that its own timer carries on tick by tick. rect_ is the rectangle at this moment, extent_ the
 * full depth remembered through slides, and open_ changes only when a slide has ended. A click on
 * the button skips the delays.
 */
#include "gui/model/docking/PopupPanelState.h"

#include <algorithm>

namespace qev::docking {

namespace {

// Maps 0-100 linearly to 100-3100 ms; the default 25 gives 25 * 3000 / 100 + 100 = 850.
int Delay(int value) { return std::clamp(value, 0, 100) * 3000 / 100 + 100; }

}  // namespace

int HoverDelayMs(const PopupPreferences& prefs) { return Delay(prefs.popupDelay); }
int HideDelayMs(const PopupPreferences& prefs) { return Delay(prefs.hideDelay); }
// Gives 5 to 105 pixels; the default 25 gives 30. The added 5 keeps a slide moving at speed 0.
int SlideStep(const PopupPreferences& prefs) {
    return std::clamp(prefs.animationSpeed, 0, 100) * 100 / 100 + 5;
}

// The timer callbacks hold this, so the object must stay at its address. The 1000 ms of hover_ and
// hide_ lasts only until the first WatchTick, which sets both intervals from the preferences.
PopupPanelState::PopupPanelState(TimerService& timers, PopupPanelView& view,
                                 std::function<PopupPreferences()> preferences)
    : view_(view),
      preferences_(std::move(preferences)),
      hover_(timers, 1000, false, [this] { HoverFired(); }),
      hide_(timers, 1000, false, [this] { HideFired(); }),
      slideOut_(timers, kSlideIntervalMs, false, [this] { SlideOutTick(); }),
      slideIn_(timers, kSlideIntervalMs, false, [this] { SlideInTick(); }),
      watch_(timers, kWatchIntervalMs, true, [this] { WatchTick(); }) {}

// The switches below treat any value other than dsLeft, dsTop and dsRight as the bottom edge.
void PopupPanelState::SetSite(std::int32_t site) { site_ = site; }

int PopupPanelState::Depth() const {
    return Vertical() ? rect_.right - rect_.left : rect_.bottom - rect_.top;
}

void PopupPanelState::SetRect(const TLayoutRect& rect) {
    rect_ = rect;
    view_.SetPopupRect(rect);
    // The rectangle is partly collapsed during a slide, so its depth must not replace the full
    // one.
    if (!Sliding()) extent_ = Depth();
}

// Unlike SetRect this does not call the view, since the new size came from there.
void PopupPanelState::PopupResized(const TLayoutRect& rect) {
    rect_ = rect;
    if (!Sliding()) extent_ = Depth();
}

void PopupPanelState::PositionPopup() {
    std::optional<TLayoutRect> bounds = view_.PopupBounds();
    if (!bounds) return;
    TLayoutRect r = *bounds;
    // While extent_ is -1 no depth is known yet and the frame's own rectangle is used whole. Later
    // the edge at the strip stays and the opposite one is set from extent_.
    if (extent_ != -1) {
        switch (site_) {
            case dsLeft: r.right = r.left + extent_; break;
            case dsTop: r.bottom = r.top + extent_; break;
            case dsRight: r.left = r.right - extent_; break;
            default: r.top = r.bottom - extent_; break;
        }
    }
    SetRect(r);
}

void PopupPanelState::Prepare() {
    PositionPopup();
    view_.PreparePopup();
}

void PopupPanelState::ShowInstant() {
    if (open_) return;
    // If a slide out is under way, slidingOut_ is still set here, so the full rectangle is
    // restored from extent_ before that slide is cancelled.
    Prepare();
    view_.ShowLive(true);
    view_.SetPopupVisible(true);
    open_ = true;
    slidingOut_ = false;
    slideOut_.SetEnabled(false);
    view_.RepaintButton();
}

void PopupPanelState::HideInstant() {
    if (!open_) return;
    // open_ stays true during a slide in, so this can also cut one short; extent_ still holds the
    // full depth for the next opening.
    slidingIn_ = false;
    slideIn_.SetEnabled(false);
    view_.SetPopupVisible(false);
    open_ = false;
    view_.RepaintButton();
}

void PopupPanelState::AnimatedShow() {
    if (open_ || Sliding()) return;
    Prepare();
    // Must be set before the collapsed rectangle goes through SetRect, or extent_ would become 0.
    slidingOut_ = true;
    slideOut_.SetEnabled(true);
    // Taken while rect_ still has its full size; after the collapse below one side would be 0.
    view_.TakeSnapshot(rect_.right - rect_.left, rect_.bottom - rect_.top);
    TLayoutRect r = rect_;
    switch (site_) {
        case dsLeft: r.right = r.left; break;
        case dsTop: r.bottom = r.top; break;
        case dsRight: r.left = r.right; break;
        default: r.top = r.bottom; break;
    }
    SetRect(r);
    view_.ShowLive(false);
    view_.SetPopupVisible(true);
}

void PopupPanelState::SlideOutTick() {
    const int current = Depth();
    // The last step is cut to land exactly on extent_: with 200 and a step of 30, six ticks reach
    // 180 and the seventh adds 20.
    const int step = std::min(SlideStep(preferences_()), extent_ - current);
    TLayoutRect r = rect_;
    switch (site_) {
        case dsLeft: r.right += step; break;
        case dsTop: r.bottom += step; break;
        case dsRight: r.left -= step; break;
        default: r.top -= step; break;
    }
    SetRect(r);
    if (current + step < extent_) return;
    slidingOut_ = false;
    slideOut_.SetEnabled(false);
    view_.ShowLive(true);
    open_ = true;
    view_.RepaintButton();
    view_.ProcessPaints();
}

// Only starts the slide; SlideInTick hides the pop-up and clears open_ at its end.
void PopupPanelState::AnimatedHide() {
    if (!open_ || Sliding()) return;
    slidingIn_ = true;
    slideIn_.SetEnabled(true);
    view_.TakeSnapshot(rect_.right - rect_.left, rect_.bottom - rect_.top);
    view_.ShowLive(false);
}

void PopupPanelState::SlideInTick() {
    const int current = Depth();
    const int step = SlideStep(preferences_());
    // Ends before the depth would reach 0: from 200 by 30 the sixth tick leaves 20, and the
    // seventh hides the pop-up instead of shrinking it.
    if (current - step < 1) {
        view_.HideHostedView();
        view_.ShowLive(true);
        view_.SetPopupVisible(false);
        open_ = false;
        slidingIn_ = false;
        slideIn_.SetEnabled(false);
        view_.RepaintButton();
        view_.ProcessPaints();
        return;
    }
    TLayoutRect r = rect_;
    switch (site_) {
        case dsLeft: r.right -= step; break;
        case dsTop: r.bottom -= step; break;
        case dsRight: r.left += step; break;
        default: r.top += step; break;
    }
    SetRect(r);
}

void PopupPanelState::StopTimers() {
    hover_.SetEnabled(false);
    hide_.SetEnabled(false);
    watch_.SetEnabled(false);
}

void PopupPanelState::StartWatch() { watch_.SetEnabled(true); }

void PopupPanelState::RepositionPopup() {
    if (open_) PositionPopup();
}

void PopupPanelState::WatchTick() {
    const PopupProbe p = view_.Probe();
    const PopupPreferences prefs = preferences_();
    const bool over = p.overButton || p.overPopup;
    // The conditions need opposite values of open_, so at most one of the two timers is on after a
    // tick. Focus or the pointer over either widget keeps an open pop-up from hiding.
    hide_.SetEnabled(open_ && p.windowActive && !p.focused && !over);
    hover_.SetEnabled(!open_ && p.windowActive && (p.focused || over) && !noReopen_);
    hide_.SetInterval(HideDelayMs(prefs));
    hover_.SetInterval(HoverDelayMs(prefs));
}

void PopupPanelState::HoverFired() {
    // Blocks another hover opening until MouseLeave clears the flag, so a pop-up closed under a
    // resting pointer stays closed.
    noReopen_ = true;
    if (preferences_().animated)
        AnimatedShow();
    else
        ShowInstant();
    hover_.SetEnabled(false);
}

void PopupPanelState::HideFired() {
    if (preferences_().animated)
        AnimatedHide();
    else
        HideInstant();
    hide_.SetEnabled(false);
}

void PopupPanelState::MouseEnter() {
    if (view_.Probe().windowActive) view_.RepaintButton();
}

void PopupPanelState::MouseLeave() {
    view_.RepaintButton();
    noReopen_ = false;
}

void PopupPanelState::LeftButtonDown() {
    noReopen_ = true;
    // Only a pop-up that has the focus is closed by the click. If it is open without focus,
    // ShowInstant returns at once and the click just moves the focus to it.
    if (open_ && view_.Probe().focused) {
        HideInstant();
        return;
    }
    ShowInstant();
    view_.FocusPopup();
    view_.PopupActivated();
    view_.CaptionPressed();
}

void PopupPanelState::ResizeBy(int delta) {
    // During a slide SetRect would not record the new depth in extent_, so the change is refused.
    if (delta == 0 || Sliding()) return;
    TLayoutRect r = rect_;
    switch (site_) {
        case dsLeft: r.right += delta; break;
        case dsTop: r.bottom += delta; break;
        case dsRight: r.left += delta; break;
        default: r.top += delta; break;
    }
    SetRect(r);
}

}  // namespace qev::docking
