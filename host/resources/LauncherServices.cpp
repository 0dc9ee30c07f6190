/*
 * Forwards launcher requests to the program's client object, which is fetched again for each
 * request rather than stored. Messages and state queries go through its messaging interface, the
 * running check and the current view through IClient itself, and the other two look-ups through
 * optional function pointers.
 */
#include "host/resources/LauncherServices.h"

#include "host/resources/ServerResource.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {
// Can be empty, so callers test the result before use.
ComPtr<IClientMessaging> Messaging() { return ComPtr<IClient>(GetClient()).As<IClientMessaging>(); }
}  // namespace

void ClientLauncherServices::SendMessage(const char* process, char* parameters, std::int32_t size,
                                         IInterface* view) {
    if (auto messaging = Messaging()) messaging->SendMessage(process, parameters, size, view);
}

bool ClientLauncherServices::GetProcessState(const char* process, char* parameters,
                                             IInterface* view, Bool32* enabled, Bool32* checked,
                                             Bool32* visible, char* caption, char* image) {
    auto messaging = Messaging();
    if (!messaging) return false;
    messaging->GetProcessState(process, parameters, view, enabled, checked, visible, caption,
                               image);
    return true;
}

bool ClientLauncherServices::IsServerRunning(std::string_view serverName) {
    // Answered before the client is fetched, so this name counts as running even without one.
    if (SameTextNoCase(serverName, "Client")) return true;
    IClient* client = GetClient();
    if (!client || serverName.empty()) return false;
    // Holds the module only until return; the answer is just whether the client filled it in.
    ComPtr<IServerModule> module;
    // The view need not end in NUL, and the client takes a C string.
    const std::string name(serverName);
    client->GetServerModuleByName(module.put(), name.c_str());
    return static_cast<bool>(module);
}

IInterface* ClientLauncherServices::CurrentView() {
    IClient* client = GetClient();
    if (!client) return nullptr;
    ComPtr<IServerDocumentView> view;
    client->GetCurrentView(view.put());
    // The client keeps its current view alive; the launcher only passes it on during the call.
    return view.get();
}

std::string ClientLauncherServices::ProcessSummary(std::string_view processId) {
    return processSummaryHook ? processSummaryHook(processId) : std::string();
}

std::string ClientLauncherServices::StripButtonsFolder(std::string_view image) {
    return stripButtonsFolderHook ? stripButtonsFolderHook(image) : std::string(image);
}

ClientLauncherServices& DefaultLauncherServices() {
    // Built at the first call and shared from then on, so a hook set on it applies to every user
    // of the default.
    static ClientLauncherServices services;
    return services;
}

}  // namespace qev
