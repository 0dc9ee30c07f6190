// What one install file declares about its server: texts, flags, processes and window kinds,
// the library, and the server's relations to other servers' resources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/registry/ServerProcess.h"
#include "host/registry/ServerWindowKind.h"
#include "rtl/RT_ClientServerInterface.h"

namespace qev {

class TInstalledServers;

// Read-only to servers through IServerRecord; the installed-servers registry owns it. Not
// reference counted: servers must not use it after the host has shut down.
class TServerRecord final : public TInterfacedObjectNoRef<IServerRecord> {
public:
    TServerRecord();
    ~TServerRecord() override;

    std::string Version, Copyright, Date, HelpAboutInfo;
    bool SupportsDDB = false, SupportsDDB2 = false;
    bool SystemExtension = false;
    std::string Name;
    std::string InstallFileName;  // full path
    std::string ExePath;          // full path of the library; empty when none
    std::string Description;
    std::string StartupBitmap;
    // 0 automatic, 1 default; kept in the resource allocation file.
    std::uint8_t StartupMode = 1;
    std::vector<std::string>
        UpdatedBy;  // servers whose install files declared Updates for this one
    std::vector<std::string> Dependencies;  // ResourceDependency names
    // The loaded library; the host's own module for the record named "Client".
    void* LibraryHandle = nullptr;

    [[nodiscard]] TInstalledServers* Servers() const { return servers_; }
    void SetServers(TInstalledServers* servers) { servers_ = servers; }

    // Added under its name, kept sorted ignoring case. false (and nothing kept) when a process
    // of that name exists; the record owns what it keeps.
    bool AddProcess(std::unique_ptr<TServerProcess> process);
    TServerWindowKind* AddWindowKind(std::unique_ptr<TServerWindowKind> kind);
    [[nodiscard]] int ProcessCount() const { return static_cast<int>(processes_.size()); }
    [[nodiscard]] TServerProcess* Process(int index) const;
    [[nodiscard]] TServerProcess* FindProcess(std::string_view name) const;
    [[nodiscard]] int WindowKindCount() const { return static_cast<int>(kinds_.size()); }
    [[nodiscard]] TServerWindowKind* WindowKind(int index) const;
    // Among its own kinds, ignoring case.
    [[nodiscard]] TServerWindowKind* FindWindowKind(std::string_view name) const;
    // The last own kind whose name equals name exactly.
    [[nodiscard]] TServerWindowKind* FindOwnKindExactly(std::string_view name) const;

    // The name is exactly "Client", or the library file exists.
    [[nodiscard]] bool Available() const;
    [[nodiscard]] bool DocumentWizard() const;
    // The install file with its extension replaced by ".RCS" (found ignoring case).
    [[nodiscard]] std::string ResourceFileName() const;

    [[nodiscard]] bool ResourcesLoaded() const { return resourcesLoaded_; }
    // Once per record: the dependencies' resources, its own file as system resources, then the
    // resources of the servers that update it; then the "_BuiltIn" copies of its kinds' menus
    // and toolbars.
    void LoadResources();
    // LoadResources and the system and user update passes, the first time only.
    void LoadResourcesAndApplyUpdates();
    // Hands the icon of every window kind, in order, to the registry's icon library (with their
    // variants, from the library file; the program's own file for "Client").
    void RegisterIcons();

    // IServerRecord
    const char* GetVersion() override { return Version.c_str(); }
    const char* GetCopyright() override { return Copyright.c_str(); }
    const char* GetDate() override { return Date.c_str(); }
    const char* GetHelpAboutInfo() override { return HelpAboutInfo.c_str(); }
    Bool32 GetSupportsDDB() override { return ToBool32(SupportsDDB); }
    Bool32 GetSupportsDDB2() override { return ToBool32(SupportsDDB2); }
    Bool32 GetSystemExtension() override { return ToBool32(SystemExtension); }
    const char* GetName() override { return Name.c_str(); }
    const char* GetInstallFileName() override { return InstallFileName.c_str(); }
    const char* GetExePath() override { return ExePath.c_str(); }
    const char* GetResourceFileName() override;
    Bool32 IsAvailable() override { return ToBool32(Available()); }
    Bool32 HasDocumentWizard() override { return ToBool32(DocumentWizard()); }
    const char* GetResourceFileName2() override { return GetResourceFileName(); }
    std::int32_t GetWindowKindCount() override { return WindowKindCount(); }
    std::int32_t GetProcessCount() override { return ProcessCount(); }
    void GetProcess(IServerProcess** out, std::int32_t index) override;
    void GetWindowKind(IServerWindowKind** out, std::int32_t index) override;
    void GetWindowKindByName(IServerWindowKind** out, const char* name) override;

private:
    TInstalledServers* servers_ = nullptr;
    std::vector<std::unique_ptr<TServerProcess>> processes_;  // sorted by name, ignoring case
    std::vector<std::unique_ptr<TServerWindowKind>> kinds_;   // declaration order
    bool resourcesLoaded_ = false;
    std::string resourceFileName_;
};

}  // namespace qev
