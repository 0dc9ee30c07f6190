// The one exception guard of every boundary that no exception may cross: an interface slot of a
// plug-in, a flat export, a call into a server or out of the event loop.
#pragma once

namespace qev {

// body's result, or failure when it throws anything.
template <class R, class F>
R Guarded(R failure, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// For a body that gives nothing back: true when it ran to its end, false when it threw.
template <class F>
bool Guarded(F&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace qev
