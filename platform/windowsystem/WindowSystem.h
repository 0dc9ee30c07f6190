// What the window system does for the program's top-level windows.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>

class QWindow;

namespace qev {

// Whether asking for a maximized window makes it fill the screen: on X11 only a window manager
// does that (none runs under a bare X server such as Xvfb); the other platforms always do.
// Needs a QGuiApplication; asked again on every call.
[[nodiscard]] bool WindowSystemMaximizesWindows();

// The primary mouse button as the user has set it up: 2 when the window system reports the
// buttons swapped for the left hand, else 1. On X11 that is the server's pointer map sending the
// first physical button to the third logical one (what desktops set for a left-handed mouse);
// other platforms, and no display, answer 1. Needs a QGuiApplication; asked again on every call.
[[nodiscard]] std::int32_t GetPrimaryMouseButton();

// Sets or clears one flag of a top-level window's state as the desktop conventions name it
// ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_DEMANDS_ATTENTION"): asked of the window manager
// when one runs and the window is shown, else written to the window's state property, which a
// window manager reads when the window is shown. False off X11, or before the window exists.
bool SetX11WindowState(QWindow* window, const char* flag, bool on);

// Gives a top-level window of the program the input focus: through the toolkit, except on X11
// without a window manager, where the focus is set at once (the toolkit stamps its request with
// the time of the last event it saw, which the X server ignores when the focus moved since).
void GiveWindowFocus(QWindow* window);

// Tells of every top-level window of the program that the X server gives the input focus to,
// also when the toolkit passes that focus straight on (a window blocked by a modal dialog hands
// it to the dialog, and hears of no activation itself). Watches while the object lives; never
// calls off X11. GUI thread only.
class FocusArrivalWatch {
public:
    explicit FocusArrivalWatch(std::function<void(QWindow*)> arrived);
    ~FocusArrivalWatch();
    FocusArrivalWatch(const FocusArrivalWatch&) = delete;
    FocusArrivalWatch& operator=(const FocusArrivalWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

}  // namespace qev
