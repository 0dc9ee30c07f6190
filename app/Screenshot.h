// Screenshot support for running without a display: with QEV_SCREENSHOT=<png> set, once the
// first window has been shown and QEV_SCREENSHOT_DELAY_MS (default 2000) have passed, the screen
// is saved to that file and the application is closed through the close-application path; when
// that close is not confirmed within a few seconds, the program is terminated.
#pragma once

namespace qev {

// Does nothing when QEV_SCREENSHOT is unset. Needs the application object.
void ArmScreenshotFromEnvironment();

}  // namespace qev
