// Idle work on Qt's event loop: a single-shot timer of the application's thread, and the
// application's aboutToQuit for the work still waiting when the program ends.
#pragma once

#include <functional>
#include <memory>

#include "plugins/vault/fs/IdleWork.h"

namespace qev {

// nullptr when there is no application object, or when called on another thread than the
// application's (no event loop of ours would run the work there).
[[nodiscard]] std::unique_ptr<TIdleWork> MakeQtIdleWork(std::function<void()> work);

}  // namespace qev
