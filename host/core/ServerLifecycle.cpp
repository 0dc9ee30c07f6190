/*
 * Keeps one entry per server name, found ignoring case, and moves it between states. BeginStart
 * opens an attempt and records the library stamp; the caller then closes it with one of the Mark
 * methods, since an entry left in Loading refuses further starts.
 */
#include "host/core/ServerLifecycle.h"

namespace qev {

ServerState TServerLifecycle::State(std::string_view name) const {
    const auto it = servers_.find(name);
    return it == servers_.end() ? ServerState::NotLoaded : it->second.state;
}

std::string TServerLifecycle::FailureReason(std::string_view name) const {
    const auto it = servers_.find(name);
    return it == servers_.end() || it->second.state != ServerState::Failed ? std::string()
                                                                           : it->second.reason;
}

bool TServerLifecycle::BeginStart(std::string_view name, const std::string& libraryStamp) {
    auto it = servers_.find(name);
    if (it == servers_.end()) it = servers_.emplace(std::string(name), Entry{}).first;
    Entry& e = it->second;
    switch (e.state) {
        case ServerState::Loading:
        case ServerState::Running: return false;
        case ServerState::Failed:
            // After a failure with stamp "a", another start with "a" is refused, while "b" passes
            // and replaces the stored stamp.
            if (libraryStamp == e.stamp) return false;
            break;
        case ServerState::NotLoaded: break;
    }
    e.state = ServerState::Loading;
    e.reason.clear();
    e.stamp = libraryStamp;
    return true;
}

void TServerLifecycle::MarkRunning(std::string_view name) {
    auto it = servers_.find(name);
    // A name that was never begun is ignored, unlike in MarkFailed, which creates the entry.
    if (it != servers_.end()) it->second.state = ServerState::Running;
}

void TServerLifecycle::MarkFailed(std::string_view name, std::string reason) {
    auto it = servers_.find(name);
    if (it == servers_.end()) it = servers_.emplace(std::string(name), Entry{}).first;
    it->second.state = ServerState::Failed;
    it->second.reason = std::move(reason);
}

void TServerLifecycle::MarkNotLoaded(std::string_view name) {
    auto it = servers_.find(name);
    // Resetting the whole entry also drops the stamp and reason, so the same library may be
    // started again.
    if (it != servers_.end()) it->second = Entry{};
}

}  // namespace qev
