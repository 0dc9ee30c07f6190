// SIGTERM and SIGINT end the program through the ordinary termination path, so shut-down (and
// saving) still runs.
#pragma once

namespace qev {

// Installs the handlers (a self-pipe). Call once, before the application object exists.
void InstallTerminationSignals();
// Watches the pipe from the event loop. Call once the application object exists.
void WatchTerminationSignals();
// A signal arrived (also before the loop ran).
[[nodiscard]] bool TerminationSignalled();

}  // namespace qev
