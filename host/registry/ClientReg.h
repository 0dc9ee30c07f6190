// The loader of the server registry: at start-up it reads the install files of the System
// folder, the host's own resources, the user's customisation file QEV.RCS and the resource
// allocation file QEV.RAF; at shut-down it writes QEV.RCS and QEV.RAF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/registry/RAFFile.h"

namespace qev {

class PromptService;
class TInstalledServers;
class TServerRecord;

class TClientRegistry {
public:
    // systemFolder: the System folder beside the program. userFolder: where QEV.RCS and QEV.RAF
    // live; empty for the user folder of the system (made when missing). servers must outlive
    // the loader. prompts answers the readers' questions (nullptr: the program's service).
    TClientRegistry(TInstalledServers& servers, std::string systemFolder,
                    std::string userFolder = {}, PromptService* prompts = nullptr);

    // The whole start-up load. false, after the fatal error box, when QEV.INS or Plenorin.INS
    // is missing or failed, or QEV.INS defines no "DefaultEditor" window kind; the remaining
    // steps are then skipped.
    [[nodiscard]] bool Load();
    // Writes QEV.RCS then QEV.RAF (each atomically), then frees every resource. Only after a
    // Load that succeeded; false (error says why) when a file could not be written.
    bool Save(std::string* error = nullptr);
    [[nodiscard]] bool Loaded() const { return loaded_; }

    // Reads System folder + fileName (".INS" appended when it has no extension, found ignoring
    // case) and adds the record to the registry. nullptr when nothing was installed.
    TServerRecord* InstallServer(std::string_view fileName);

    // The folder with a trailing "/".
    [[nodiscard]] std::string GetSystemFolder() const;
    // The folder holding the System folder; libraries must lie inside it.
    [[nodiscard]] std::string GetProgramFolder() const;
    [[nodiscard]] std::string GetUserResourceFileName() const;
    [[nodiscard]] std::string GetAllocationFileName() const;

    bool LoadMainInstallFile();
    bool LoadSiblingInstallFile();
    void LoadAllInstallFiles();
    void LoadUserResources();
    void LoadAllocationFile();
    bool SaveUserResources(std::string* error = nullptr);
    bool SaveAllocationFile(std::string* error = nullptr);

    [[nodiscard]] TInstalledServers& Servers() const { return servers_; }
    [[nodiscard]] PromptService* Prompts() const { return prompts_; }

    // The install files being read right now (name parts, ignoring case): cuts cycles of
    // Updates entries.
    [[nodiscard]] bool IsLoading(std::string_view name) const;
    // How many install files are being read, one inside the other through "Updates".
    [[nodiscard]] std::size_t LoadingDepth() const { return loading_.size(); }
    void BeginLoading(const std::string& name);
    void EndLoading(const std::string& name);

    // fileName with ".INS" appended when its name part has no extension.
    [[nodiscard]] static std::string WithInstallExtension(std::string_view fileName);

private:
    [[nodiscard]] std::string UserFolder() const;
    // Reads the install file at path (of the System folder) and adds its record.
    TServerRecord* InstallServerFile(const std::string& path);
    bool LoadRequiredFile(const char* fileName, bool needsDefaultEditor);

    TInstalledServers& servers_;
    std::string systemFolder_;
    std::string userFolder_;
    PromptService* prompts_;
    std::vector<std::string> loading_;
    bool loaded_ = false;
    bool allocationFileBroken_ = false;  // kept as a backup before it is written again
    // What QEV.RAF holds for servers that are not installed; written back unchanged.
    std::vector<OtherServerBlock> otherAllocationBlocks_;
};

}  // namespace qev
