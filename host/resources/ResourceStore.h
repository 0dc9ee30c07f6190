// The program's resources: the registry, the reading and writing of resource files, the
// update passes and who is told about them. The server registry loads files through it; the
// window framework listens for passes to rebuild the bars of the trees that changed.
//
//   ResourceStore& store = ProgramResources();
//   store.LoadFile(systemDir + "/QEV.RCS", /*system=*/true);   // a server's own file
//   store.LoadUserFile(userDir + "/QEV.RCS");                   // records wait for a pass
//   store.RunUpdatePasses();                                    // system, then user records
//   ...
//   store.SaveUserFile(userDir + "/QEV.RCS");
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/resources/ResourceRegistry.h"

namespace qev {

class PromptService;

struct ResourceFileLoad {
    // Top-level resources read, in file order.
    std::vector<TServerResource*> resources;
    int errors = 0;
    // The user chose to stop reading at an error.
    bool cancelled = false;
    [[nodiscard]] bool Clean() const { return errors == 0 && !cancelled; }
};

class ResourceStore {
public:
    ResourceStore() = default;
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    ResourceRegistry& Registry() { return registry_; }
    const ResourceRegistry& Registry() const { return registry_; }

    // Reads a resource file (missing: nothing read) as system or user resources. Errors are
    // asked about through prompts (nullptr: the program's prompt service).
    ResourceFileLoad LoadFile(const std::string& path, bool system,
                              PromptService* prompts = nullptr);
    // Reads the user's file as user resources. Its records wait for the next update pass. When
    // the file had errors, SaveUserFile first keeps it as path + ".bak".
    ResourceFileLoad LoadUserFile(const std::string& path, PromptService* prompts = nullptr);

    // What the user's file holds, in the order written: top-level user trees, user launchers
    // (both in registry order), then the user's records in the order they were made.
    [[nodiscard]] std::vector<TServerResource*> UserFileResources() const;
    // Writes UserFileResources to path, atomically. false (error says why) when the file could
    // not be written or a damaged file could not be backed up; the old file then stays.
    [[nodiscard]] bool SaveUserFile(const std::string& path, std::string* error = nullptr);

    // The system pass, then the user pass. Listeners hear of it when anything was applied.
    UpdatePassResult RunUpdatePasses();
    using PassListener = std::function<void(const UpdatePassResult&)>;
    int AddPassListener(PassListener listener);
    void RemovePassListener(int handle);

    // Name part of the resource file that declared the launcher; empty when none.
    [[nodiscard]] std::string LauncherFileName(std::string_view launcherId) const;

    // Frees every resource (program end).
    void FreeAll();

private:
    ResourceRegistry registry_;
    std::map<int, PassListener> listeners_;
    int nextListener_ = 1;
    std::vector<std::string> damagedFiles_;
};

// The program-wide store, made on first use.
ResourceStore& ProgramResources();

}  // namespace qev
