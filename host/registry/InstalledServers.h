// The registry of installed servers: every server record in the order records were completed,
// and every editor window kind of all servers. Look-ups ignore case.
//
// One instance serves one program run (the server directory of the program makes it); tests
// make their own. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/registry/ServerRecord.h"

namespace qev {

class IconRegistrar;
class PromptService;
class ResourceStore;

class TInstalledServers {
public:
    // resources: where server resource files are read (nullptr: the program's). prompts:
    // answers the questions of the readers (nullptr: the program's prompt service). icons:
    // takes the icons of the window kinds as records are added (nullptr: none are kept).
    explicit TInstalledServers(ResourceStore* resources = nullptr, PromptService* prompts = nullptr,
                               IconRegistrar* icons = nullptr);
    ~TInstalledServers();
    TInstalledServers(const TInstalledServers&) = delete;
    TInstalledServers& operator=(const TInstalledServers&) = delete;

    // Appends the record (which the registry then owns) and its window kinds. The record named
    // exactly "Client" gets the host program's module as its library.
    TServerRecord* AddServer(std::unique_ptr<TServerRecord> record);

    [[nodiscard]] TServerRecord* FindServer(std::string_view name) const;
    [[nodiscard]] TServerRecord* GetClientRecord() const { return FindServer("Client"); }
    // The first record whose install file has the name part of fileName (trimmed, ignoring case),
    // as the record's InstallFileName stood when it was added.
    [[nodiscard]] TServerRecord* FindByInstallFileName(std::string_view fileName) const;
    // "Server:Process"; without a colon the server is "Client". Split at the first colon.
    [[nodiscard]] TServerProcess* FindProcess(std::string_view processId) const;
    [[nodiscard]] TServerWindowKind* FindWindowKind(std::string_view name) const;

    [[nodiscard]] int ServerCount() const { return static_cast<int>(servers_.size()); }
    [[nodiscard]] TServerRecord* GetServer(int index) const;
    [[nodiscard]] int WindowKindCount() const { return static_cast<int>(kinds_.size()); }
    [[nodiscard]] TServerWindowKind* GetWindowKind(int index) const;

    // Every server's resources in registry order, then the system and user update passes.
    void LoadAllResources();

    [[nodiscard]] ResourceStore& Resources() const { return *resources_; }
    [[nodiscard]] PromptService* Prompts() const { return prompts_; }

    [[nodiscard]] IconRegistrar* Icons() const { return icons_; }

private:
    IconRegistrar* icons_ = nullptr;
    ResourceStore* resources_;
    PromptService* prompts_;
    std::vector<std::unique_ptr<TServerRecord>> servers_;
    std::vector<TServerWindowKind*> kinds_;
    std::unordered_map<std::string, TServerRecord*> byName_;  // upper-cased name, first one added
    std::unordered_map<std::string, TServerWindowKind*> kindsByName_;
    // Upper-cased name part of the install file as it was when the record was added.
    std::unordered_map<std::string, TServerRecord*> byInstallFile_;
};

// Whether the operating system belongs to the NT family: always, here.
inline bool IsWindowsNT() { return true; }

}  // namespace qev
