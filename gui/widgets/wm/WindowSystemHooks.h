// The run-time library's wait cursor and keyboard state, answered by the window system while
// the window manager lives. The busy cursor is one entry on the application's override-cursor
// stack however deeply BeginWaitCursor nests; the keys are those the keyboard holds down at the
// moment of the question, not those of the last key event.
#pragma once

namespace qev {

class TWindowSystemHooks {
public:
    // Installs both hooks; with several owners alive, the first installs and the last removes.
    TWindowSystemHooks();
    // Removes them; a busy cursor still shown is taken off the stack.
    ~TWindowSystemHooks();
    TWindowSystemHooks(const TWindowSystemHooks&) = delete;
    TWindowSystemHooks& operator=(const TWindowSystemHooks&) = delete;
};

}  // namespace qev
