// The running program's answers to a start that hands it a file (single-instance control).
#pragma once

#include <string>

namespace qev {

// Free for a hand-over: a document window holds the main-window role and is not modal-blocked,
// no pop-up menu or modal loop (a drag) runs, and the program neither starts nor closes.
[[nodiscard]] bool IsFreeInstance();

// The main document window comes forward (restored when minimised); then the text is opened as
// a file (IInternalClient::OpenFile), which says itself when it cannot.
void OpenHandedOverFile(const std::string& text);

}  // namespace qev
