// Ending the program: our own flag plus QCoreApplication::exit. A request made before the event
// loop runs (a failed start, a close during start-up) is kept, and the program body then skips
// the loop. Never QCoreApplication::quit: windows may veto it.
#pragma once

namespace qev {

// Sets the flag and, when an event loop runs, ends it (nested loops included).
void RequestTermination();
[[nodiscard]] bool TerminationRequested();
// Only for tests.
void ResetTerminationRequest();

}  // namespace qev
