// The client object's view of the installed-servers registry and its loader: what the program
// passes to the client as its ServerDirectory.
#pragma once

#include <memory>
#include <string>

#include "host/core/ClientServices.h"
#include "host/registry/ClientReg.h"
#include "host/registry/InstalledServers.h"

namespace qev {

class RegistryServerDirectory final : public ServerDirectory {
public:
    // systemFolder: the System folder beside the program; userFolder: where QEV.RCS and QEV.RAF
    // live (empty: the user folder of the system). resources: nullptr for the program's. icons:
    // the icon library the window kinds' icons go to as the registry loads (nullptr: none).
    explicit RegistryServerDirectory(std::string systemFolder, std::string userFolder = {},
                                     ResourceStore* resources = nullptr,
                                     PromptService* prompts = nullptr,
                                     IconRegistrar* icons = nullptr);
    ~RegistryServerDirectory() override;

    bool Load() override;
    bool Save(std::string& error) override;

    int RecordCount() override { return servers_.ServerCount(); }
    IServerRecord* RecordAt(int index) override { return servers_.GetServer(index); }
    IServerRecord* FindRecord(std::string_view serverName) override {
        return servers_.FindServer(serverName);
    }
    IServerWindowKind* FindWindowKind(std::string_view kindName) override {
        return servers_.FindWindowKind(kindName);
    }
    std::string ServerNameForKind(std::string_view kindName) override;

    std::string LibraryPath(std::string_view serverName) override;
    void* LibraryHandle(std::string_view serverName) override;
    void SetLibraryHandle(std::string_view serverName, void* handle) override;

    std::vector<std::string> SystemExtensions() override;
    std::string EditorDescription(std::string_view serverName) override;
    std::string StartupBitmap(std::string_view serverName) override;
    void LoadResourcesAndApplyUpdates(std::string_view serverName) override;
    std::string ProcessLauncherFileName(std::string_view launcherId) override;

    [[nodiscard]] TInstalledServers& Servers() { return servers_; }
    [[nodiscard]] TClientRegistry& Loader() { return loader_; }

private:
    TInstalledServers servers_;
    TClientRegistry loader_;
};

// The registry of the running program while its directory lives; nullptr otherwise. For the
// window framework and dialogs, which reach the registry from outside the client object.
TInstalledServers* CurrentInstalledServers();

}  // namespace qev
