// The one place the program learns that the test suite runs it: the suite preloads a small
// library (LD_PRELOAD) that defines QevTestSeamHeadless. Nothing else changes the program's
// behaviour for tests, and a user's program never has the library.
#pragma once

namespace qev {

// True when the preloaded test library asks for a headless run: message boxes keep their
// scripted answers, and the host's dialogs write what they show to stderr and answer at once.
[[nodiscard]] bool TestSeamHeadless();

}  // namespace qev
