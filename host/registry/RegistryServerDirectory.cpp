/*
 * Answers questions about servers by name, looking each one up in the registry this object owns
 * and turning a missing one into an empty string, nullptr or no action. The loader is built on
 * that same registry, so lookups see what it loads. While it lives, a directory may also publish
 * its registry through one file-level pointer, for callers that have no directory at hand.
 */
#include "host/registry/RegistryServerDirectory.h"

#include <cstdio>

#include "host/resources/ResourceStore.h"
#include "host/registry/SystemFiles.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {
TInstalledServers* gCurrent = nullptr;
}  // namespace

TInstalledServers* CurrentInstalledServers() { return gCurrent; }

// The class declares servers_ before loader_, so the registry exists before the loader receives it
// and is destroyed after it. Keep that order.
RegistryServerDirectory::RegistryServerDirectory(std::string systemFolder, std::string userFolder,
                                                 ResourceStore* resources, PromptService* prompts,
                                                 IconRegistrar* icons)
    : servers_(resources, prompts, icons),
      loader_(servers_, std::move(systemFolder), std::move(userFolder), prompts) {
    // The first directory wins: one created while another is published leaves the pointer alone.
    if (!gCurrent) gCurrent = &servers_;
}

RegistryServerDirectory::~RegistryServerDirectory() {
    // Only the directory whose registry is published withdraws it, so destroying a second one does
    // not disturb the first.
    if (gCurrent == &servers_) gCurrent = nullptr;
}

bool RegistryServerDirectory::Load() { return loader_.Load(); }

bool RegistryServerDirectory::Save(std::string& error) {
    if (loader_.Save(&error)) return true;
    // The loader's reason goes into error first and is then prefixed, so "disk full" becomes "The
    // user's resources were not saved: disk full".
    error = "The user's resources were not saved: " + (error.empty() ? "unknown error" : error);
    return false;
}

std::string RegistryServerDirectory::ServerNameForKind(std::string_view kindName) {
    const TServerWindowKind* kind = servers_.FindWindowKind(kindName);
    return kind && kind->Owner() ? kind->Owner()->Name : std::string();
}

std::string RegistryServerDirectory::LibraryPath(std::string_view serverName) {
    const TServerRecord* record = servers_.FindServer(serverName);
    // The test is on the name the record holds, compared with case. The host's record gives an
    // empty path, just like an unknown server.
    return record && record->Name != "Client" ? record->ExePath : std::string();
}

void* RegistryServerDirectory::LibraryHandle(std::string_view serverName) {
    // The host's own module is never handed out as a server library to load or unload.
    const TServerRecord* record = servers_.FindServer(serverName);
    return record && record->Name != "Client" ? record->LibraryHandle : nullptr;
}

void RegistryServerDirectory::SetLibraryHandle(std::string_view serverName, void* handle) {
    TServerRecord* record = servers_.FindServer(serverName);
    // The host's record keeps the handle it has; a call for it or for an unknown server is dropped
    // silently.
    if (record && record->Name != "Client") record->LibraryHandle = handle;
}

std::vector<std::string> RegistryServerDirectory::SystemExtensions() {
    std::vector<std::string> names;
    for (int i = 0; i < servers_.ServerCount(); ++i)
        if (const TServerRecord* r = servers_.GetServer(i); r->SystemExtension)
            names.push_back(r->Name);
    return names;
}

std::string RegistryServerDirectory::EditorDescription(std::string_view serverName) {
    const TServerRecord* record = servers_.FindServer(serverName);
    return record ? record->Description : std::string();
}

std::string RegistryServerDirectory::StartupBitmap(std::string_view serverName) {
    const TServerRecord* record = servers_.FindServer(serverName);
    return record ? record->StartupBitmap : std::string();
}

void RegistryServerDirectory::LoadResourcesAndApplyUpdates(std::string_view serverName) {
    if (TServerRecord* record = servers_.FindServer(serverName))
        record->LoadResourcesAndApplyUpdates();
}

std::string RegistryServerDirectory::ProcessLauncherFileName(std::string_view launcherId) {
    return std::string(NamePartAtEitherSlash(servers_.Resources().LauncherFileName(launcherId)));
}

}  // namespace qev
