// A user's entry whose work a server does says why nothing happens when that server is not
// running: it is not installed, or it is installed but could not be started (its library would
// not load or its factory declined). Every entry that sends a process call to a server goes
// through one of these after the call, so the wording is the same wherever the user clicks.
#pragma once

#include <string>

struct IClient;

namespace qev {

// The tail of the sentence ("the help server Quillar is not installed"); empty while the server
// runs, for the host's own processes ("Client") and without a client. role: what the server is
// to the user ("help server").
[[nodiscard]] std::string ServerAbsence(IClient* client, const std::string& role,
                                        const std::string& server);

// Shows "<refusal>: <absence>." in an error box when the server does not run; true when it runs.
bool SayWhyServerIsAbsent(const std::string& refusal, const std::string& role,
                          const std::string& server);

// The same for a new document of the kind: the kind's server is the one asked, and a kind no
// installed server makes says so.
bool SayWhyKindCannotBeMade(const std::string& refusal, const std::string& kind);

// The help server's entries: "Help cannot be shown: the help server Quillar is not installed."
bool SayWhyHelpCannotBeShown();

// An entry of the workspace server, which opens and closes projects and documents.
bool SayWhyWorkspaceIsAbsent(const std::string& refusal);

}  // namespace qev
