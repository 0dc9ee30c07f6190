// What the window system does for the program's top-level windows.
#pragma once

namespace qev {

// Whether asking for a maximized window makes it fill the screen: on X11 only a window manager
// does that (none runs under a bare X server such as Xvfb); the other platforms always do.
// Needs a QGuiApplication; asked again on every call.
[[nodiscard]] bool WindowSystemMaximizesWindows();

}  // namespace qev
