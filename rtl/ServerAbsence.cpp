/*
 * Turns a missing server into a sentence for the user by asking the client first for the running
 * module and then for its record. The other functions find the server's name, pass it to that one
 * check and show an error box when the answer is not empty. Each returns true when there is
 * nothing to report, which includes having no client at all, so true alone does not prove that the
 * server runs.
 */
#include "rtl/ServerAbsence.h"

#include "rtl/RT_ClientServerInterface.h"
#include "rtl/TextRules.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

std::string ServerAbsence(IClient* client, const std::string& role, const std::string& server) {
    if (!client || server.empty() || SameTextNoCase(server, "Client")) return {};
    ComPtr<IClient> keep(client);
    ComPtr<IServerModule> module;
    client->GetServerModuleByName(module.put(), server.c_str());
    if (module) return {};
    ComPtr<IServerRecord> record;
    client->GetServerRecordByName(record.put(), server.c_str());
    // A record without a module means installed but not running; neither means not installed.
    return "the " + role + " " + server + (record ? " could not be started" : " is not installed");
}

bool SayWhyServerIsAbsent(const std::string& refusal, const std::string& role,
                          const std::string& server) {
    const std::string absence = ServerAbsence(GetClient(), role, server);
    if (absence.empty()) return true;
    ShowErrorMessage(refusal + ": " + absence + ".");
    return false;
}

bool SayWhyKindCannotBeMade(const std::string& refusal, const std::string& kind) {
    IClient* client = GetClient();
    if (!client) return true;
    ComPtr<IClient> keep(client);
    ComPtr<IServerWindowKind> windowKind;
    client->GetWindowKindByName(windowKind.put(), kind.c_str());
    ComPtr<IServerRecord> record;
    // An unknown kind leaves record empty, so it reaches the same message as a kind whose record
    // is missing or has no name.
    if (windowKind) windowKind->GetServerRecord(record.put());
    const char* server = record ? record->GetName() : nullptr;
    if (!server || !*server) {
        ShowErrorMessage(refusal + ": no installed server makes documents of the kind " + kind +
                         ".");
        return false;
    }
    return SayWhyServerIsAbsent(refusal, "server", server);
}

bool SayWhyHelpCannotBeShown() {
    return SayWhyServerIsAbsent("Help cannot be shown", "help server", "Quillar");
}

bool SayWhyWorkspaceIsAbsent(const std::string& refusal) {
    return SayWhyServerIsAbsent(refusal, "workspace server", "Plenorin");
}

}  // namespace qev
