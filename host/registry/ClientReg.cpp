/*
 * Brings the installed servers, the user's resources and the allocation file into memory at
 * start-up and writes the user's two files back at the end. Load runs in a fixed order: the two
 * required install files, the other install files of the System folder, the resources, then the
 * allocation file. Save works only after a Load that succeeded, and it frees the resources, so
 * another Save needs another Load. Install files come from the System folder, while the two saved
 * files lie in the user folder.
 */
#include "host/registry/ClientReg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/registry/INSFile.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/RAFFile.h"
#include "host/registry/SystemFiles.h"
#include "host/resources/ResourceStore.h"
#include "platform/files/AtomicFile.h"
#include "rtl/Prompt.h"
#include "rtl/Rt_Util.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

// A folder that is just a separator is kept, so the root does not turn into an empty path.
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

}  // namespace

TClientRegistry::TClientRegistry(TInstalledServers& servers, std::string systemFolder,
                                 std::string userFolder, PromptService* prompts)
    : servers_(servers),
      systemFolder_(WithoutTrailingSlash(std::move(systemFolder))),
      userFolder_(WithoutTrailingSlash(std::move(userFolder))),
      prompts_(prompts) {}

std::string TClientRegistry::GetSystemFolder() const { return systemFolder_ + "/"; }

// Works because the constructor removed trailing separators; otherwise the last part of the path
// would be empty. A folder without a parent part gives the root.
std::string TClientRegistry::GetProgramFolder() const {
    const std::string parent = FolderPartAtEitherSlash(systemFolder_);
    return parent.empty() ? std::string("/") : parent;
}

// An empty userFolder_ means the default, which is looked up on each call.
std::string TClientRegistry::UserFolder() const {
    return userFolder_.empty() ? GetUserMakerDataFolder() : userFolder_;
}

std::string TClientRegistry::GetUserResourceFileName() const { return UserFolder() + "/QEV.RCS"; }

std::string TClientRegistry::GetAllocationFileName() const { return UserFolder() + "/QEV.RAF"; }

// The dot is sought in the name part alone, so "a.b/Tool" still becomes "a.b/Tool.INS", while
// "Tool.x" stays as it is.
std::string TClientRegistry::WithInstallExtension(std::string_view fileName) {
    std::string name(fileName);
    if (NamePartAtEitherSlash(name).find('.') == std::string_view::npos) name += ".INS";
    return name;
}

bool TClientRegistry::IsLoading(std::string_view name) const {
    return std::any_of(loading_.begin(), loading_.end(),
                       [&](const std::string& n) { return SameTextNoCase(n, name); });
}

void TClientRegistry::BeginLoading(const std::string& name) { loading_.push_back(name); }

// Removes the latest entry of that name and no other, so a name begun twice must be ended twice. A
// name that is not there is ignored.
void TClientRegistry::EndLoading(const std::string& name) {
    for (auto it = loading_.rbegin(); it != loading_.rend(); ++it) {
        if (SameTextNoCase(*it, name)) {
            // A reverse iterator's base points one element further on, so it is advanced first to
            // erase the element found. With A, B, A, ending A erases index 2.
            loading_.erase(std::next(it).base());
            return;
        }
    }
}

TServerRecord* TClientRegistry::InstallServer(std::string_view fileName) {
    const std::string name = WithInstallExtension(fileName);
    // Only files of the System folder itself.
    if (!IsPlainFileName(name)) return nullptr;
    const std::string path = FindInFolderIgnoringCase(systemFolder_, name);
    return path.empty() ? nullptr : InstallServerFile(path);
}

// A file that gives no record adds nothing and yields null; otherwise the record's ownership
// passes to servers_.
TServerRecord* TClientRegistry::InstallServerFile(const std::string& path) {
    std::unique_ptr<TServerRecord> record = LoadInstallFile(*this, path);
    return record ? servers_.AddServer(std::move(record)) : nullptr;
}

// Checks in turn that the file exists, that it loads and, if asked, that it brought the window
// kind, so each failure has its own message. The text announces termination, but this only returns
// false; ending the program is left to the caller.
bool TClientRegistry::LoadRequiredFile(const char* fileName, bool needsDefaultEditor) {
    auto fatal = [this](const std::string& text) {
        if (prompts_)
            prompts_->MessageBoxEx(text, "Veltrana Error", mtError, mbOK);
        else
            ShowErrorMessage(text);
        return false;
    };
    const std::string name(fileName);
    if (FindInFolderIgnoringCase(systemFolder_, name).empty())
        return fatal("Fatal error: Cannot locate " + name + "! Application will now terminate.");
    if (!InstallServer(name))
        return fatal("Fatal error loading " + name + "! Application will now terminate.");
    if (needsDefaultEditor && !servers_.FindWindowKind("DefaultEditor"))
        return fatal("Fatal error loading " + name +
                     "! Could not find DefaultEditor window kind definition. Application will now "
                     "terminate.");
    return true;
}

bool TClientRegistry::LoadMainInstallFile() { return LoadRequiredFile("QEV.INS", true); }

bool TClientRegistry::LoadSiblingInstallFile() { return LoadRequiredFile("Plenorin.INS", false); }

void TClientRegistry::LoadAllInstallFiles() {
    // The listing gives each name as it stands in the folder: no need to look it up again.
    for (const std::string& name : ListFolderBySuffix(systemFolder_, ".ins"))
        if (IsPlainFileName(name)) (void)InstallServerFile(systemFolder_ + "/" + name);
}

// The resources of "Client" are loaded before the user's file. Without such a server that step is
// left out and the user's file is still read.
void TClientRegistry::LoadUserResources() {
    if (TServerRecord* client = servers_.FindServer("Client"))
        client->LoadResourcesAndApplyUpdates();
    (void)servers_.Resources().LoadUserFile(GetUserResourceFileName(), prompts_);
}

void TClientRegistry::LoadAllocationFile() {
    const std::string path = GetAllocationFileName();
    // Cleared first so that a repeated Load does not keep blocks of the previous one. What the
    // reader collects here is handed back to the writer on saving.
    otherAllocationBlocks_.clear();
    allocationFileBroken_ = !ReadAllocationFile(servers_, path, &otherAllocationBlocks_);
    if (allocationFileBroken_)
        std::fprintf(
            stderr,
            "qev: %s did not read whole; what was read is used, and before it is replaced, a "
            "copy is kept as QEV.RAF.bak\n",
            path.c_str());
}

bool TClientRegistry::Load() {
    // Reset before anything can fail, so a Load that stops at a required file leaves Save refusing
    // to write over the user's files.
    loaded_ = false;
    if (!LoadMainInstallFile() || !LoadSiblingInstallFile()) return false;
    LoadAllInstallFiles();
    LoadUserResources();
    LoadAllocationFile();
    loaded_ = true;
    return true;
}

bool TClientRegistry::SaveUserResources(std::string* error) {
    return servers_.Resources().SaveUserFile(GetUserResourceFileName(), error);
}

bool TClientRegistry::SaveAllocationFile(std::string* error) {
    const std::string path = GetAllocationFileName();
    std::error_code ec;
    if (allocationFileBroken_ && std::filesystem::exists(path, ec)) {
        // Without the copy the damaged file is not replaced. Once copied, the flag is cleared, so
        // a later save does not put the newly written file over the backup.
        if (!BackUpFile(path, ".bak", error)) return false;
        allocationFileBroken_ = false;
    }
    return WriteAllocationFile(servers_, path, error, otherAllocationBlocks_);
}

bool TClientRegistry::Save(std::string* error) {
    // Returns without touching error, so the caller cannot rely on a text in this case.
    if (!loaded_) return false;
    std::string why;
    bool ok = SaveUserResources(&why);
    std::string rafWhy;
    // Tried even if the resources failed, so one bad file does not cost the other. Two reasons are
    // joined as "first; second".
    if (!SaveAllocationFile(&rafWhy)) {
        ok = false;
        why += (why.empty() ? "" : "; ") + rafWhy;
    }
    // Happens after a failed save too, so the caller cannot simply try Save again.
    servers_.Resources().FreeAll();
    loaded_ = false;
    if (error) *error = why;
    return ok;
}

}  // namespace qev
