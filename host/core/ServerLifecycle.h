// The life cycle of every server the client starts, in one place:
//
//   not loaded --start--> loading --module made--> running --stop--> not loaded
//                            \--any failure--> failed (with the reason)
//
// A failed start (the library did not load, has no ServerFactory, the factory threw or made a
// module of another name) stays failed: later starts answer false at once, without loading
// anything again, until the server's library file changes (a new stamp) or the program
// restarts. A factory that declines (gives no module) leaves the server not loaded, so a later
// start asks it again. A start that re-enters itself while loading answers false.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "rtl/TextRules.h"

namespace qev {

enum class ServerState { NotLoaded, Loading, Running, Failed };

class TServerLifecycle {
public:
    [[nodiscard]] ServerState State(std::string_view name) const;
    // Why the last start failed, as the loader or the server said it; empty unless failed.
    [[nodiscard]] std::string FailureReason(std::string_view name) const;

    // Whether a start may go ahead (it then is loading): not loaded, or failed while the library
    // had another stamp. libraryStamp identifies the library file as it is now.
    [[nodiscard]] bool BeginStart(std::string_view name, const std::string& libraryStamp);
    void MarkRunning(std::string_view name);
    void MarkFailed(std::string_view name, std::string reason);
    // Stopped, or a start given up without a verdict: not loaded.
    void MarkNotLoaded(std::string_view name);

private:
    struct Entry {
        ServerState state = ServerState::NotLoaded;
        std::string reason;
        std::string stamp;
    };
    std::map<std::string, Entry, LessNoCase> servers_;
};

}  // namespace qev
